"""The ending video's pictures: the player character and Lily walking away from the house at dawn.

blender -b --factory-startup -t 4 -P tools/art/ending_video.py

Renders assets/resources/Video/Ending/000.png .. 006.png (480 x 270, the files
assets/resources/Video/Ending.json lists) with Cycles: the figure models of
assets/models/figures walking down a gravel path towards the camera, the house dark against the
sky behind them and shrinking as they go, the sun coming up over the fields from picture to
picture. Same inputs, same pictures: fixed seeds, and PNGs written without time stamps.
"""
import math
import os
import sys

import bpy
import numpy as np
from mathutils import Vector

if not hasattr(np, "bool") or np.bool is not bool:
    np.bool = bool  # Blender 3.4's glTF importer still names numpy's removed alias.

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from textures import write_png  # noqa: E402

OUT = os.path.join(common.ASSETS, "resources", "Video", "Ending")
W, H = 480, 270
PICTURES = 7


def textured(name, texture_set, tile):
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nt = mat.node_tree
    bsdf = nt.nodes["Principled BSDF"]
    coord = nt.nodes.new("ShaderNodeTexCoord")
    mapping = nt.nodes.new("ShaderNodeMapping")
    mapping.inputs["Scale"].default_value = (1 / tile, 1 / tile, 1 / tile)
    nt.links.new(coord.outputs["Object"], mapping.inputs["Vector"])
    img = nt.nodes.new("ShaderNodeTexImage")
    img.image = bpy.data.images.load(os.path.join(common.TEXTURES, texture_set + "_color.png"))
    nt.links.new(mapping.outputs["Vector"], img.inputs["Vector"])
    nt.links.new(img.outputs["Color"], bsdf.inputs["Base Color"])
    bsdf.inputs["Roughness"].default_value = 1.0
    return mat


def plain(name, colour, rough=0.9, emit=None):
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*colour, 1)
    bsdf.inputs["Roughness"].default_value = rough
    if emit:
        bsdf.inputs["Emission"].default_value = (*emit, 1)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    return mat


def block(name, size, at, mat):
    bpy.ops.mesh.primitive_cube_add(size=1, location=at)
    ob = bpy.context.active_object
    ob.name = name
    ob.scale = size
    ob.data.materials.append(mat)
    return ob


def house(at):
    """The house as it is seen from down the road: a dark two-storey block under a gable roof,
    a chimney, one window still lit."""
    wall, roof = plain("wall", (0.05, 0.045, 0.045)), plain("roof", (0.025, 0.022, 0.025))
    block("house", (9, 7, 5.5), at + Vector((0, 0, 2.75)), wall)
    bpy.ops.mesh.primitive_cone_add(vertices=4, radius1=6.4, depth=3.2, location=at + Vector((0, 0, 7.1)))
    r = bpy.context.active_object
    r.rotation_euler = (0, 0, math.radians(45))
    r.scale = (1.0, 0.8, 1.0)
    r.data.materials.append(roof)
    block("chimney", (0.8, 0.8, 2.2), at + Vector((3.0, 1.0, 8.0)), roof)
    lit = plain("lit", (0.3, 0.2, 0.1), emit=(2.5, 1.5, 0.6))
    block("window", (1.0, 0.05, 1.2), at + Vector((-2.2, -3.52, 3.6)), lit)


class Walker:
    """A figure model walking: its Walk clip shown at a chosen phase at scene frame 0 (the keys are
    slid along so that phase lands there, since both figures share the scene's frame)."""

    def __init__(self, name):
        bpy.ops.import_scene.gltf(filepath=os.path.join(common.MODELS, "figures", name + ".glb"))
        self.rig = next(o for o in bpy.context.selected_objects if o.type == "ARMATURE")
        self.action = next(a for a in bpy.data.actions if a.name == "Walk_" + self.rig.name)
        self.rig.animation_data.action = self.action
        for tr in self.rig.animation_data.nla_tracks:
            tr.mute = True
        self.shift = 0.0

    def place(self, at, phase):
        self.rig.location = at
        lo, hi = self.action.frame_range
        lo, hi = lo - self.shift, hi - self.shift
        delta = -(lo + (hi - lo) * phase) - self.shift
        for fc in self.action.fcurves:
            for kp in fc.keyframe_points:
                kp.co.x += delta
                kp.handle_left.x += delta
                kp.handle_right.x += delta
        self.shift += delta


def main():
    scene = common.reset()
    scene.render.resolution_x, scene.render.resolution_y = W, H
    scene.render.resolution_percentage = 100
    scene.cycles.samples = 48
    scene.cycles.use_denoising = False
    scene.view_settings.view_transform = "Filmic"
    scene.view_settings.look = "Medium High Contrast"
    world = bpy.data.worlds.new("dawn")
    world.use_nodes = True
    scene.world = world
    sky = world.node_tree.nodes.new("ShaderNodeTexSky")
    sky.sky_type = "NISHITA"
    world.node_tree.links.new(sky.outputs["Color"], world.node_tree.nodes["Background"].inputs["Color"])
    bg = world.node_tree.nodes["Background"]

    bpy.ops.mesh.primitive_plane_add(size=400)
    bpy.context.active_object.data.materials.append(textured("grass", "grass", 2.5))
    bpy.ops.mesh.primitive_plane_add(size=1, location=(0, 20, 0.01))
    path = bpy.context.active_object
    path.scale = (2.2, 120, 1)
    bpy.ops.object.transform_apply(scale=True)  # object-space texture coordinates, in metres
    path.data.materials.append(textured("gravel", "gravel", 1.5))
    house(Vector((1.5, 34, 0)))
    for i, (x, y, kind) in enumerate(((-9, 28, 1), (12, 31, 2), (-16, 42, 3), (7, 12, 4), (-6, 6, 2), (14, 2, 1))):
        bpy.ops.import_scene.gltf(filepath=os.path.join(common.MODELS, "outdoor", "Tree%d.glb" % kind))
        for o in bpy.context.selected_objects:
            if o.parent is None:
                o.location = (x, y, 0)
                o.rotation_euler = (0, 0, i * 1.3)

    sun_data = bpy.data.lights.new("sun", "SUN")
    sun = bpy.data.objects.new("sun", sun_data)
    scene.collection.objects.link(sun)
    cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
    cam.data.lens = 40
    scene.collection.objects.link(cam)
    scene.camera = cam

    player, lily = Walker("Player"), Walker("Lily")
    os.makedirs(OUT, exist_ok=True)
    tmp = os.path.join(bpy.app.tempdir or "/tmp", "wm_ending.png")
    for i in range(PICTURES):
        rise = min(1.0, i / 5.0)
        # They come down the path towards us, so the house falls behind them.
        y = 8.0 - 2.2 * i
        player.place(Vector((-0.35, y, 0)), (0.13 + 0.37 * i) % 1.0)
        lily.place(Vector((0.42, y - 0.1, 0)), (0.61 + 0.41 * i) % 1.0)
        # The sun comes up behind them, left of the house: they walk out of its light.
        elevation = math.radians(-2.0 + 5.0 * rise)
        azimuth = math.radians(-28.0)
        sky.sun_elevation = elevation
        sky.sun_rotation = azimuth
        sky.air_density = 1.4
        sky.dust_density = 2.5
        bg.inputs["Strength"].default_value = 0.15 + 0.15 * rise
        sun.rotation_euler = (elevation - math.pi / 2, 0, -azimuth)
        sun_data.energy = 0.3 + 1.5 * rise
        sun_data.color = (1.0, 0.55 + 0.2 * rise, 0.3 + 0.25 * rise)
        cam.location = (1.2, y - 6.5, 1.35)
        look = Vector((0.0, y + 6.0, 1.6)) - cam.location
        cam.rotation_euler = look.to_track_quat("-Z", "Y").to_euler()
        scene.frame_set(0)
        scene.render.filepath = tmp
        bpy.ops.render.render(write_still=True)
        img = bpy.data.images.load(tmp)
        px = np.empty(W * H * 4, np.float32)
        img.pixels.foreach_get(px)
        bpy.data.images.remove(img)
        rgb = px.reshape(H, W, 4)[::-1, :, :3]
        path_out = os.path.join(OUT, "%03d.png" % i)
        write_png(path_out, np.clip(np.round(rgb * 255.0), 0, 255).astype(np.uint8))
        print("wrote", os.path.relpath(path_out, common.ROOT))


main()
