"""Contact sheets of a figure model, to look at what tools/art/figures.py made.

blender -b --factory-startup -t 4 -P tools/art/figure_preview.py -- OUTDIR Name [views|face|clips|CLIP ...]

Imports assets/models/figures/<Name>.glb (what the game reads) and renders with Cycles:
`views` the rest stance (the first frame of Idle) from the front, the side and three-quarters,
in neutral light and in the house's dim warm lamp light, to OUTDIR/<Name>_views.png; `face` the
head and a hand up close to OUTDIR/<Name>_face.png; `clips`
(or named clips) six frames of each clip over a floor grid, to OUTDIR/<Name>_<Clip>.png.
Cells are joined with ImageMagick's montage.
"""
import math
import os
import subprocess
import sys

import bpy
import numpy
from mathutils import Vector

if not hasattr(numpy, "bool") or numpy.bool is not bool:
    numpy.bool = bool  # Blender 3.4's glTF importer still names numpy's removed alias.

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402


def setup(name):
    scene = common.reset()
    scene.cycles.samples = 24
    scene.cycles.use_denoising = False
    scene.render.resolution_x, scene.render.resolution_y = 360, 480
    scene.render.film_transparent = False
    scene.view_settings.view_transform = "Filmic"
    bpy.ops.import_scene.gltf(filepath=os.path.join(common.MODELS, "figures", name + ".glb"))
    rig = next(o for o in scene.objects if o.type == "ARMATURE")
    mesh = next(o for o in scene.objects if o.type == "MESH")
    bpy.ops.mesh.primitive_plane_add(size=8)
    floor = bpy.context.active_object
    fm = bpy.data.materials.new("floor")
    fm.use_nodes = True
    nt = fm.node_tree
    checker = nt.nodes.new("ShaderNodeTexChecker")
    checker.inputs["Scale"].default_value = 16
    checker.inputs["Color1"].default_value = (0.16, 0.14, 0.12, 1)
    checker.inputs["Color2"].default_value = (0.1, 0.09, 0.08, 1)
    nt.links.new(checker.outputs["Color"], nt.nodes["Principled BSDF"].inputs["Base Color"])
    floor.data.materials.append(fm)
    cam_data = bpy.data.cameras.new("cam")
    cam = bpy.data.objects.new("cam", cam_data)
    scene.collection.objects.link(cam)
    scene.camera = cam
    return scene, rig, mesh


def lights(scene, mode):
    for o in [o for o in scene.objects if o.type == "LIGHT"]:
        bpy.data.objects.remove(o)
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    bg = world.node_tree.nodes["Background"]
    scene.world = world

    def light(kind, loc, energy, colour, size=0.3):
        d = bpy.data.lights.new(kind, kind)
        d.energy, d.color = energy, colour
        if kind != "SUN":
            d.shadow_soft_size = size
        o = bpy.data.objects.new(kind, d)
        o.location = loc
        scene.collection.objects.link(o)
        return o

    if mode == "neutral":
        bg.inputs["Color"].default_value = (0.25, 0.25, 0.25, 1)
        bg.inputs["Strength"].default_value = 0.6
        s = light("SUN", (0, 0, 5), 3.0, (1, 1, 1))
        s.rotation_euler = (math.radians(40), 0, math.radians(-30))
    else:
        # The house at night: a warm lamp to one side, a faint cold bounce everywhere else.
        bg.inputs["Color"].default_value = (0.02, 0.025, 0.04, 1)
        bg.inputs["Strength"].default_value = 0.3
        light("POINT", (-1.4, -1.6, 1.9), 70.0, (1.0, 0.62, 0.32), 0.15)


def aim(cam, target, azimuth, dist, height):
    a = math.radians(azimuth)
    cam.location = target + Vector((math.sin(a) * dist, -math.cos(a) * dist, height))
    d = target - cam.location
    cam.rotation_euler = d.to_track_quat("-Z", "Y").to_euler()


def pose(rig, clip, t):
    act = bpy.data.actions.get(clip) or next(a for a in bpy.data.actions if a.name.startswith(clip))
    if rig.animation_data is None:
        rig.animation_data_create()
    for tr in rig.animation_data.nla_tracks:
        tr.mute = True
    rig.animation_data.action = act
    lo, hi = act.frame_range
    frame = lo + (hi - lo) * t
    bpy.context.scene.frame_set(int(math.floor(frame)), subframe=frame - math.floor(frame))


def render(path):
    bpy.context.scene.render.filepath = path
    bpy.ops.render.render(write_still=True)


def montage(cells, out, cols, labels=None):
    args = ["montage"]
    for i, c in enumerate(cells):
        if labels:
            args += ["-label", labels[i]]
        args.append(c)
    args += ["-tile", "%dx" % cols, "-geometry", "+2+2", "-background", "#202020", "-fill", "white", out]
    subprocess.run(args, check=True)
    print("wrote", out)


def main():
    a = common.args()
    out, name, what = a[0], a[1], a[2:] or ["views"]
    os.makedirs(os.path.join(out, "cells"), exist_ok=True)
    scene, rig, mesh = setup(name)
    height = max((mesh.matrix_world @ v.co).z for v in mesh.data.vertices)
    target = Vector((0, 0, height * 0.55))
    dist = height * 2.3
    if what == ["views"]:
        pose(rig, "Idle", 0.0)
        cells, labels = [], []
        for mode in ("neutral", "warm"):
            lights(scene, mode)
            for az, label in ((0, "front"), (90, "side"), (35, "3/4"), (150, "back 3/4")):
                aim(scene.camera, target, az, dist, height * 0.15)
                path = os.path.join(out, "cells", "%s_%s_%d.png" % (name, mode, az))
                render(path)
                cells.append(path)
                labels.append("%s %s" % (label, mode))
        # The face up close.
        for mode in ("neutral", "warm"):
            lights(scene, mode)
            head = rig.matrix_world @ rig.pose.bones["Head"].head + Vector((0, -0.05, 0.08))
            aim(scene.camera, head, 20, height * 0.45, 0.0)
            path = os.path.join(out, "cells", "%s_%s_face.png" % (name, mode))
            render(path)
            cells.append(path)
            labels.append("face %s" % mode)
        montage(cells, os.path.join(out, "%s_views.png" % name), 5, labels)
        return
    if what == ["face"]:
        pose(rig, "Idle", 0.0)
        scene.render.resolution_x, scene.render.resolution_y = 480, 480
        cells = []
        head = rig.matrix_world @ rig.pose.bones["Head"].head + Vector((0, -0.02, 0.1))
        hand = rig.matrix_world @ rig.pose.bones["Hand.L"].tail
        scene.camera.data.lens = 70
        for mode in ("neutral", "warm"):
            lights(scene, mode)
            for target, az, dist in ((head, 0, 0.7), (head, 30, 0.7), (head, 75, 0.7), (hand, 60, 0.8)):
                aim(scene.camera, target, az, dist, 0.0)
                path = os.path.join(out, "cells", "%s_face_%s_%d_%d.png" % (name, mode, az, len(cells)))
                render(path)
                cells.append(path)
        montage(cells, os.path.join(out, "%s_face.png" % name), 4)
        return
    clips = [a.name for a in bpy.data.actions] if what == ["clips"] else what
    lights(scene, "neutral")
    scene.render.resolution_x, scene.render.resolution_y = 240, 320
    for clip in clips:
        cells, labels = [], []
        for az in (0, 90):
            aim(scene.camera, target, az, dist, height * 0.15)
            for k in range(6):
                t = k / 6
                pose(rig, clip, t)
                path = os.path.join(out, "cells", "%s_%s_%d_%d.png" % (name, clip, az, k))
                render(path)
                cells.append(path)
                labels.append("%s %.2f" % (clip.split("_" + rig.name)[0], t))
        short = clip[:-len(rig.name) - 1] if clip.endswith("_" + rig.name) else clip
        montage(cells, os.path.join(out, "%s_%s.png" % (name, short)), 6, labels)


main()
