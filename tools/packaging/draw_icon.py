"""The game's icon: the blood key from the game's own model, lit by a warm lamp, on a dark
rounded square; written at the desktop's usual sizes.

blender -b --factory-startup -P tools/packaging/draw_icon.py -- [OUT_DIR] [--preview FILE]

OUT_DIR defaults to packaging/icons/ (one <size>.png per size, committed). --preview also
saves the full-size render. The same Blender gives the same bytes (fixed samples and seed).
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

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MODEL = os.path.join(ROOT, "assets", "models", "items", "BloodKey.glb")
SIZES = (16, 32, 48, 64, 128, 256)
RENDER = 768  # every size divides it: each is an exact area average


def args():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    out, preview = os.path.join(ROOT, "packaging", "icons"), None
    while argv:
        a = argv.pop(0)
        if a == "--preview":
            preview = argv.pop(0)
        else:
            out = a
    return out, preview


def scene_with_key():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.ops.import_scene.gltf(filepath=MODEL)
    meshes = [o for o in bpy.data.objects if o.type == "MESH"]
    pivot = bpy.data.objects.new("pivot", None)
    bpy.context.scene.collection.objects.link(pivot)
    for o in bpy.data.objects:
        if o.parent is None and o is not pivot:
            o.parent = pivot
    bpy.context.view_layer.update()
    # The key lies flat, bow towards +Y: centre it and turn it onto the diagonal, bow up and to
    # the left as seen from above.
    pts = [o.matrix_world @ Vector(c) for o in meshes for c in o.bound_box]
    lo = Vector([min(p[i] for p in pts) for i in range(3)])
    hi = Vector([max(p[i] for p in pts) for i in range(3)])
    for o in pivot.children:
        o.location -= (lo + hi) / 2
    pivot.rotation_euler = (0, 0, math.radians(45))
    bpy.context.view_layer.update()
    pts = [o.matrix_world @ Vector(c) for o in meshes for c in o.bound_box]
    extent = max(max(p.x for p in pts) - min(p.x for p in pts), max(p.y for p in pts) - min(p.y for p in pts))
    return extent


def camera_and_lights(extent):
    scene = bpy.context.scene
    cam = bpy.data.objects.new("camera", bpy.data.cameras.new("camera"))
    cam.data.type = "ORTHO"
    cam.data.ortho_scale = extent / 0.78  # the key fills 78% of the square
    # From above and a little in front (as the hand holds it), +Y up in the picture.
    tilt = math.radians(25)
    cam.location = (0, -10 * math.sin(tilt), 10 * math.cos(tilt))
    cam.rotation_euler = (tilt, 0, 0)
    scene.collection.objects.link(cam)
    scene.camera = cam
    for name, loc, energy, colour, size in (("lamp", (-3, 4, 6), 900, (1.0, 0.72, 0.45), 3.0),
                                            ("rim", (5, -4, 2), 250, (0.55, 0.65, 1.0), 2.0)):
        light = bpy.data.lights.new(name, "AREA")
        light.energy, light.color, light.size = energy, colour, size
        obj = bpy.data.objects.new(name, light)
        obj.location = loc
        obj.rotation_euler = (Vector((0, 0, 0)) - Vector(loc)).to_track_quat("-Z", "Y").to_euler()
        scene.collection.objects.link(obj)
    world = bpy.data.worlds.new("night")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.02, 0.02, 0.03, 1)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 1.0
    scene.world = world


def render(path):
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 128
    scene.cycles.seed = 7
    scene.cycles.use_denoising = False
    scene.render.film_transparent = True
    scene.render.resolution_x = scene.render.resolution_y = RENDER
    scene.render.resolution_percentage = 100
    scene.view_settings.view_transform = "Filmic"
    scene.view_settings.look = "Medium High Contrast"
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGBA"
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)
    image = bpy.data.images.load(path)
    pixels = numpy.empty(RENDER * RENDER * 4, dtype=numpy.float32)
    image.pixels.foreach_get(pixels)
    return pixels.reshape(RENDER, RENDER, 4)  # rows bottom up, sRGB values


def backdrop():
    """A rounded square of night, a dim blue-grey at the centre fading to near black, with an edge."""
    n = RENDER
    y, x = numpy.mgrid[0:n, 0:n].astype(numpy.float32)
    u, v = (x + 0.5) / n * 2 - 1, (y + 0.5) / n * 2 - 1
    r = numpy.sqrt((u + 0.2) ** 2 + (v - 0.25) ** 2)  # lit from the lamp's side
    centre, edge = numpy.array([0.16, 0.17, 0.22]), numpy.array([0.025, 0.025, 0.04])
    t = numpy.clip(r / 1.2, 0, 1)[..., None] ** 1.3
    rgb = centre * (1 - t) + edge * t
    # Rounded corners: the distance outside an inner square of half side 1 - radius.
    margin, radius = 0.03, 0.22
    qx = numpy.maximum(numpy.abs(u) - (1 - margin - radius), 0)
    qy = numpy.maximum(numpy.abs(v) - (1 - margin - radius), 0)
    d = numpy.sqrt(qx * qx + qy * qy) - radius  # < 0 inside
    px = 2.0 / n
    alpha = numpy.clip(0.5 - d / px, 0, 1)
    rim = numpy.clip(1 - numpy.abs(d + 2.5 * px) / (2.5 * px), 0, 1)[..., None]
    rgb = rgb * (1 - 0.5 * rim) + numpy.array([0.32, 0.34, 0.42]) * 0.5 * rim
    return rgb, alpha


def blur(a, k):
    """Box blur, three passes (about a Gaussian), of a 2-D array."""
    for _ in range(3):
        for axis in (0, 1):
            c = numpy.cumsum(numpy.pad(a, [(k + 1, k) if i == axis else (0, 0) for i in range(2)], mode="edge"), axis=axis)
            a = (numpy.take(c, range(2 * k + 1, c.shape[axis]), axis=axis) - numpy.take(c, range(0, c.shape[axis] - 2 * k - 1), axis=axis)) / (2 * k + 1)
    return a


def compose(key):
    rgb, alpha = backdrop()
    ka = key[..., 3]
    # A soft shadow of the key, down and to the right, on the backdrop.
    shadow = blur(numpy.roll(numpy.roll(ka, -15, axis=0), 15, axis=1), 12) * 0.75
    rgb = rgb * (1 - shadow[..., None])
    rgb = key[..., :3] * ka[..., None] + rgb * (1 - ka[..., None])
    return numpy.dstack([rgb * alpha[..., None], alpha])  # premultiplied, for averaging


def save(premultiplied, size, path):
    f = RENDER // size
    small = premultiplied.reshape(size, f, size, f, 4).mean(axis=(1, 3))
    a = small[..., 3:4]
    rgb = numpy.where(a > 0, small[..., :3] / numpy.maximum(a, 1e-6), 0)
    out = numpy.dstack([numpy.clip(rgb, 0, 1), a])
    image = bpy.data.images.new(f"icon{size}", size, size, alpha=True)
    image.pixels.foreach_set(out.astype(numpy.float32).ravel())
    image.filepath_raw = path
    image.file_format = "PNG"
    image.save()


def main():
    out, preview = args()
    os.makedirs(out, exist_ok=True)
    extent = scene_with_key()
    camera_and_lights(extent)
    raw = os.path.join(out, ".render.png")
    key = render(raw)
    os.remove(raw)
    icon = compose(key)
    if preview:
        save(icon, RENDER, preview)
    for size in SIZES:
        save(icon, size, os.path.join(out, f"{size}.png"))
        print(f"icon: {os.path.join(out, f'{size}.png')}")


main()
