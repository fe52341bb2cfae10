"""Renders a room's furniture as the dressing file places it, to look at it.

    blender -b --factory-startup -P tools/art/furniture_preview.py -- Room [Room ...] [--out /tmp] [--samples N]

The room's floor and walls are plain boxes from the house description (the shell's own models
are not needed to judge the furniture), its lamps warm point lights, and the camera stands at
eye height where a player would come in. Writes <out>/furniture_<Room>.png.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy  # noqa: E402
import numpy  # noqa: E402
from mathutils import Euler, Matrix, Vector  # noqa: E402

from common import ASSETS, args, reset  # noqa: E402
import build_gameplay as house  # noqa: E402
from furniture import DRESSING  # noqa: E402

# Blender 3.4's glTF importer still names numpy's removed alias.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

EYE = 1.6
# Camera (x, z) and the point (x, y, z) it looks at, per room, in the game's axes.
CAMERAS = {
    "Hall": ((-8.5, 0.0), (-11.5, 1.0, 4.2)),
    "HallEast": ((0.0, 1.0), (4.0, 1.2, 8.0)),
    "LivingRoom": ((-4.2, 5.6), (-9.0, 0.9, 8.8)),
    "Study": ((1.8, 5.4), (-1.0, 1.0, 9.5)),
    "Kitchen": ((9.2, -0.6), (11.5, 1.0, 4.0)),
    "UtilityRoom": ((15.0, -0.5), (19.5, 1.0, 2.5)),
    "Garage": ((18.5, 5.5), (12.0, 0.9, 9.0)),
    "Corridor": ((-7.5, -1.6), (-11.5, 1.0, -2.6)),
    "MasterBedroom": ((-6.0, -3.5), (-10.5, 0.8, -9.0)),
    "Bathroom": ((-2.0, -3.6), (-3.8, 0.9, -9.0)),
    "LilysRoom": ((0.0, -3.6), (3.5, 0.7, -9.5)),
    "RitualRoom": ((5.5, 11.3), (5.5, 1.6, 14.0)),
    # close looks: (room, camera (x, z), target, eye height over that room's floor)
    "HallGoat": ("Hall", (5.0, 9.9), (3.7, 1.8, 9.6), 1.6 + 0.52),
    "StudyBuck": ("Study", (-1.2, 9.2), (-2.0, 2.7, 10.72), 1.6),
    "StudyShelf": ("Study", (0.3, 6.4), (2.6, 1.0, 6.0), 1.6),
    "LivingTable": ("LivingRoom", (-6.7, 6.9), (-8.0, 1.0, 8.0), 1.6),
    "LivingSofa": ("LivingRoom", (-9.5, 8.2), (-11.5, 0.9, 6.5), 1.5),
    "KitchenCounter": ("Kitchen", (11.0, 2.9), (11.5, 1.1, 4.6), 1.6),
    "KitchenCabinet": ("Kitchen", (9.3, 2.3), (8.7, 0.9, 3.6), 1.5),
    "LilyBed": ("LilysRoom", (2.8, -7.2), (4.5, 0.9, -9.5), 1.4),
    "LilyShelf": ("LilysRoom", (0.6, -8.8), (0.0, 0.9, -10.6), 1.3),
    "Garage": ("Garage", (14.5, 6.0), (12.0, 0.9, 9.0), 1.6),
    "Workbench": ("Garage", (17.2, 8.6), (18.0, 1.1, 10.5), 1.6),
    "Daybed": ("Study", (-1.0, 6.0), (-2.4, 0.6, 7.6), 1.5),
    "Closet": ("MasterBedroom", (-7.5, -6.0), (-5.5, 1.1, -7.0), 1.6),
}
FALLBACK = {"wood_dark": (0.12, 0.07, 0.04), "wood_light": (0.35, 0.24, 0.14), "wood_painted": (0.5, 0.5, 0.45),
            "fabric": (0.35, 0.33, 0.3), "fabric_quilt": (0.4, 0.3, 0.25), "metal": (0.5, 0.5, 0.5),
            "metal_rust": (0.3, 0.18, 0.1), "stone": (0.3, 0.29, 0.27)}


def game_matrix(pos, rot):
    """A game-space transform as a Blender matrix (game (x, y, z) is Blender (-x, -z, y))."""
    r = rot or (0, 0, 0)
    # The game's yaw turns +Z toward +X; in Blender that is a turn of -yaw about Z.
    return Matrix.Translation(Vector((-pos[0], -pos[2], pos[1]))) @ Euler(
        (math.radians(r[0]), math.radians(-r[2]), math.radians(-r[1])), "ZXY").to_matrix().to_4x4()


def index():
    out = {}

    def walk(o, prefix, parent):
        name = o.get("name") or os.path.basename(o.get("prefab", ""))
        path = prefix + name
        m = parent @ game_matrix(o.get("position", (0, 0, 0)), o.get("rotation"))
        out[path] = (o, m)
        for c in o.get("children", []):
            walk(c, path + "/", m)

    for o in house.scene()["objects"]:
        walk(o, "", Matrix.Identity(4))
    return out


def place(model, node, world, offset, rotation=None):
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=os.path.join(ASSETS, model))
    new = [o for o in bpy.data.objects if o not in before]
    for o in new:
        if node and o.name.split(".")[0] != node and o.type == "MESH":
            bpy.data.objects.remove(o)
            continue
        if o.parent is None:
            o.matrix_world = world @ game_matrix(offset, rotation) @ o.matrix_world


def shell(objs, room):
    (x0, x1, z0, z1), top = house.ROOMS[room][0]
    mat = bpy.data.materials.new("preview_wall")
    mat.diffuse_color = (0.35, 0.32, 0.28, 1)
    mat.use_nodes = True
    mat.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.3, 0.27, 0.22, 1)
    for path, (o, m) in objs.items():
        if not (path.startswith("House/Walls/") or path.startswith("House/Floors/")):
            continue
        box = [c for c in o.get("components", []) if c["type"] == "BoxCollider"][0]
        s = box["size"]
        bpy.ops.mesh.primitive_cube_add(size=1)
        ob = bpy.context.object
        ob.scale = (s[0], s[2], s[1])
        ob.matrix_world = m @ Matrix.Diagonal((s[0], s[2], s[1], 1))
        ob.data.materials.append(mat)
    # the ceiling over the room
    bpy.ops.mesh.primitive_plane_add(size=1, location=(-(x0 + x1) / 2, -(z0 + z1) / 2, top + house.WALL_H))
    c = bpy.context.object
    c.scale = (x1 - x0 + 1, z1 - z0 + 1, 1)
    c.data.materials.append(mat)


def fix_materials():
    for mat in bpy.data.materials:
        if not mat.use_nodes:
            continue
        nodes = mat.node_tree.nodes
        bsdf = next((n for n in nodes if n.type == "BSDF_PRINCIPLED"), None)
        for n in list(nodes):
            if n.type == "TEX_IMAGE" and (n.image is None or not os.path.exists(bpy.path.abspath(n.image.filepath))):
                nodes.remove(n)
                if bsdf and mat.name in FALLBACK:
                    bsdf.inputs["Base Color"].default_value = (*FALLBACK[mat.name], 1)


def render(room, out, samples):
    reset()
    scene = bpy.context.scene
    objs = index()
    with open(DRESSING) as f:
        dressing = json.load(f)
    cam_spec = CAMERAS[room]
    eye = EYE
    if isinstance(cam_spec[0], str):
        base_room, cxz, target, eye = cam_spec
        cam_spec = (cxz, target)
    else:
        base_room = "Hall" if room == "HallEast" else room
    prefix = "House/%s/" % base_room
    for path, entry in dressing["dress"].items():
        if path.startswith(prefix) and os.path.exists(os.path.join(ASSETS, entry["model"])):
            place(entry["model"], entry.get("node"), objs[path][1], entry.get("offset", (0, 0, 0)), entry.get("rotation"))
    for a in dressing["add"]:
        if a["parent"].startswith(prefix) or a["parent"] == prefix[:-1]:
            world = objs[a["parent"]][1] @ game_matrix(a.get("position", (0, 0, 0)), a.get("rotation"))
            place(a["model"], a.get("node"), world, a.get("offset", (0, 0, 0)), None)
    shell(objs, base_room)
    fix_materials()
    for path, (o, m) in objs.items():
        light = [c for c in o.get("components", []) if c["type"] == "Light"]
        if path.startswith(prefix) and light and o.get("active", True):
            ld = bpy.data.lights.new(path, "POINT")
            ld.energy = 90 * light[0].get("intensity", 1)
            ld.color = (1.0, 0.72, 0.45)
            ld.shadow_soft_size = 0.05
            lo = bpy.data.objects.new(path, ld)
            scene.collection.objects.link(lo)
            lo.matrix_world = m @ Matrix.Translation((0, 0, -0.12))
    (cx, cz), (tx, ty, tz) = cam_spec
    floor = house.ROOMS[base_room][0][1]
    EYE_ = eye
    cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
    scene.collection.objects.link(cam)
    cam.location = (-cx, -cz, floor + EYE_)
    d = Vector((-tx, -tz, ty)) - cam.location
    cam.rotation_euler = d.to_track_quat("-Z", "Y").to_euler()
    cam.data.lens = 18 if cam_spec is CAMERAS.get(room) else 24
    scene.camera = cam
    # a faint cold bounce, so the corners are dark but not black
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs[0].default_value = (0.02, 0.025, 0.04, 1)
    world.node_tree.nodes["Background"].inputs[1].default_value = 1.0
    scene.world = world
    fill = bpy.data.lights.new("fill", "POINT")
    fill.energy = 25
    fill.color = (0.6, 0.7, 1.0)
    fo = bpy.data.objects.new("fill", fill)
    scene.collection.objects.link(fo)
    fo.location = cam.location + Vector((0, 0, 0.3))
    scene.cycles.samples = samples
    scene.cycles.use_denoising = False
    scene.render.resolution_x, scene.render.resolution_y = 960, 540
    scene.view_settings.view_transform = "Filmic"
    scene.view_settings.exposure = 0.5
    scene.render.filepath = os.path.join(out, "furniture_%s.png" % room)
    bpy.ops.render.render(write_still=True)
    print("rendered", scene.render.filepath)


def main():
    a = args()
    out = a[a.index("--out") + 1] if "--out" in a else "/tmp"
    samples = int(a[a.index("--samples") + 1]) if "--samples" in a else 64
    rooms = [r for i, r in enumerate(a) if not r.startswith("--") and (i == 0 or a[i - 1] not in ("--out", "--samples"))]
    for room in rooms:
        render(room, out, samples)


if __name__ == "__main__":
    main()
