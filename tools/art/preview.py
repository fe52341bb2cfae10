"""A contact sheet of models on a dark table under a warm lamp, to look at what a script made.

blender -b --factory-startup -P tools/art/preview.py -- OUT.png [--cols N] [--real] MODEL.glb [+MODEL.glb@x,y,z] ...

Each model gets a cell of the sheet, seen from the front (Blender -Y) and a little above; by
default each is scaled to fill its cell, with --real they keep their sizes (as in the hand).
Texture sets not baked yet are shown in a flat stand-in colour.
"""
import math
import os
import sys

import bpy
import numpy
from mathutils import Vector

# Blender 3.4's glTF importer still names numpy's removed bool alias.
if not hasattr(numpy, "bool") or numpy.bool is not bool:
    numpy.bool = bool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

STAND_IN = {"wood_light": (0.45, 0.3, 0.16), "wood_dark": (0.2, 0.11, 0.06), "wood_floor": (0.3, 0.18, 0.1),
            "wood_painted": (0.6, 0.58, 0.5), "bark": (0.22, 0.15, 0.09), "fabric": (0.7, 0.7, 0.7),
            "stone": (0.35, 0.34, 0.32), "metal": (0.6, 0.6, 0.62), "metal_rust": (0.35, 0.2, 0.1), "concrete": (0.45, 0.45, 0.43)}


def stand_ins(mat):
    """Textures the importer could not find: multiply the material's colour by a stand-in."""
    if not mat.use_nodes:
        return
    nodes = mat.node_tree.nodes
    bsdf = next((n for n in nodes if n.type == "BSDF_PRINCIPLED"), None)
    if bsdf is None:
        return
    for n in list(nodes):
        if n.type == "TEX_IMAGE" and (n.image is None or not n.image.has_data):
            name = os.path.basename(n.image.filepath if n.image else "")
            texture_set = name.rsplit("_", 1)[0]
            for link in list(n.outputs[0].links) + list(n.outputs[1].links):
                mat.node_tree.links.remove(link)
            if name.endswith("_color.png"):
                base = Vector(bsdf.inputs["Base Color"].default_value[:3])
                tint = STAND_IN.get(texture_set, (0.5, 0.5, 0.5))
                bsdf.inputs["Base Color"].default_value = (base.x * tint[0], base.y * tint[1], base.z * tint[2], 1)


def main():
    a = common.args()
    out, a = a[0], a[1:]
    cols, real, view = 5, False, "top"
    files = []
    i = 0
    while i < len(a):
        if a[i] in ("--cols", "--view"):
            if a[i] == "--cols":
                cols = int(a[i + 1])
            else:
                view = a[i + 1]
            i += 2
            continue
        if a[i] == "--real":
            real = True
        else:
            files.append(a[i])
        i += 1
    scene = common.reset()
    cell = 1.0
    biggest = 0.0
    placed = []
    cells = []
    for f in files:  # "+MODEL.glb@x,y,z" joins the cell before, its origin at that game point
        path, _, at = f.lstrip("+").partition("@")
        offset = common.G(*map(float, at.split(","))) if at else Vector((0, 0, 0))
        if f.startswith("+") and cells:
            cells[-1].append((path, offset))
        else:
            cells.append([(path, offset)])
    rows = (len(cells) + cols - 1) // cols
    for k, cell_files in enumerate(cells):
        root = bpy.data.objects.new("cell%d" % k, None)
        scene.collection.objects.link(root)
        new = []
        for path, offset in cell_files:
            before = set(bpy.data.objects)
            bpy.ops.import_scene.gltf(filepath=os.path.abspath(path))
            added = [o for o in bpy.data.objects if o not in before]
            for o in added:
                if o.parent is None:
                    o.parent = root
                    o.location = o.location + offset
            new += added
        bpy.context.view_layer.update()
        lo = Vector((1e9, 1e9, 1e9))
        hi = -lo
        for o in new:
            if o.type == "MESH":
                for c in o.bound_box:
                    w = o.matrix_world @ Vector(c)
                    lo = Vector(map(min, lo, w))
                    hi = Vector(map(max, hi, w))
        ext = max(hi - lo)
        biggest = max(biggest, ext)
        placed.append((root, lo, hi, ext))
        for o in new:
            for slot in getattr(o, "material_slots", []):
                if slot.material:
                    stand_ins(slot.material)
    for k, (root, lo, hi, ext) in enumerate(placed):
        s = cell * 0.8 / (biggest if real else ext)
        root.scale = (s, s, s)
        cx, cy = (k % cols) * cell, -(k // cols) * cell
        centre = (lo + hi) / 2
        root.location = (cx - centre.x * s, cy - centre.y * s, -lo.z * s)
    w, h = cols * cell, rows * cell
    bpy.ops.mesh.primitive_plane_add(size=1, location=((cols - 1) * cell / 2, -(rows - 1) * cell / 2, 0))
    table = bpy.context.active_object
    table.scale = (w * 3, h * 3, 1)
    wood = bpy.data.materials.new("table")
    wood.use_nodes = True
    wood.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.05, 0.03, 0.02, 1)
    wood.node_tree.nodes["Principled BSDF"].inputs["Roughness"].default_value = 0.6
    table.data.materials.append(wood)
    centre = Vector(((cols - 1) * cell / 2, -(rows - 1) * cell / 2, 0))
    lamp = bpy.data.lights.new("lamp", "AREA")
    lamp.energy = 25.0 * max(w, h) ** 2
    lamp.color = (1.0, 0.72, 0.45)
    lamp.size = max(w, h) * 0.5
    lo_ = bpy.data.objects.new("lamp", lamp)
    lo_.location = centre + Vector((-w * 0.3, -h * 0.8, max(w, h) * 0.9))
    lo_.rotation_euler = (math.radians(40), 0, math.radians(-20))
    scene.collection.objects.link(lo_)
    fill = bpy.data.lights.new("moon", "SUN")
    fill.energy = 0.6
    fill.color = (0.6, 0.7, 1.0)
    fo = bpy.data.objects.new("moon", fill)
    fo.rotation_euler = (math.radians(50), 0, math.radians(140))
    scene.collection.objects.link(fo)
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.03, 0.028, 0.03, 1)
    scene.world = world
    cam = bpy.data.cameras.new("cam")
    cam.type = "ORTHO"
    cam.ortho_scale = max(w, h * 1.25) * 1.02
    co = bpy.data.objects.new("cam", cam)
    # top: from above and in front; front / back: from the game's +Z / -Z side; side: from +X.
    if view == "top":
        co.location = centre + Vector((0, -4.5, 7.8))
        co.rotation_euler = (math.radians(30), 0, 0)
    else:
        turn = {"front": 0, "back": 180, "side": -90}[view]
        for k, (root, lo, hi, ext) in enumerate(placed):
            # Each cell turned about its own centre so its chosen side faces the camera.
            root.rotation_euler = (0, 0, math.radians(turn))
            cx, cy = (k % cols) * cell, -(k // cols) * cell
            s = cell * 0.8 / (biggest if real else ext)
            c = (lo + hi) / 2 * s
            r = math.radians(turn)
            root.location = (cx - (c.x * math.cos(r) - c.y * math.sin(r)), cy - (c.x * math.sin(r) + c.y * math.cos(r)), -lo.z * s)
        # The cells stand in a wall of rows: row k raised instead of set back.
        for k, (root, lo, hi, ext) in enumerate(placed):
            root.location.z += (rows - 1 - k // cols) * cell
            root.location.y += (k // cols) * cell
        centre = Vector(((cols - 1) * cell / 2, 0, rows * cell / 2))
        co.location = centre + Vector((0, -12, 0))
        co.rotation_euler = (math.radians(90), 0, 0)
        lo_.location = centre + Vector((-w * 0.3, -h * 2.5, h))
        lo_.rotation_euler = (math.radians(70), 0, math.radians(-15))
        table.location = (centre.x, 0.6, 0)
        table.rotation_euler = (math.radians(90), 0, 0)
        table.location = (centre.x, 0.5, centre.z)
    scene.collection.objects.link(co)
    scene.camera = co
    scene.render.resolution_x = 320 * cols
    scene.render.resolution_y = int(scene.render.resolution_x * min(1.0, h * 1.02 / w))
    scene.cycles.samples = 48
    scene.cycles.use_denoising = False
    scene.render.filepath = os.path.abspath(out)
    bpy.ops.render.render(write_still=True)


main()
