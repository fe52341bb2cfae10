"""The doors, locks and props of the world prefabs: the stone door, the house's front door and
its frame, the ritual lock, the electric box, the hanging lamp, the lightning window, the glass
cabinet and the mirror (each frame and its glass apart, since the glass breaks alone).

blender -b --factory-startup -P tools/art/world_props.py [-- Name ...]

Each model fills the box SIZES gives (the collider of the object it dresses, or its old shapes'
extent where it has none) with its origin at the box's base centre; tools/make_world_prefabs.py
places them with the same boxes.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from parts import ball, box, cyl, lathe, model, slab, tube, washer  # noqa: E402

OUT = os.path.join(common.MODELS, "props")

PROP_MATERIALS = {
    "prop_mortar":  (None, (0.11, 0.1, 0.09, 1), 1.0, 0.0, None),
    "prop_iron":    (None, (0.08, 0.075, 0.07, 1), 0.55, 0.8, None),
    "prop_wax":     (None, (0.42, 0.03, 0.03, 1), 0.35, 0.0, None),
    "prop_cabinet": ("metal", (0.45, 0.55, 0.5, 1), 0.6, 0.4, None),
    "prop_warning": (None, (0.95, 0.75, 0.08, 1), 0.5, 0.0, None),
    "prop_led":     (None, (0.1, 1.0, 0.2, 1), 0.3, 0.0, (0.2, 2.0, 0.4)),
    "prop_cable_red": (None, (0.55, 0.06, 0.05, 1), 0.5, 0.0, None),
    "prop_cable_black": (None, (0.03, 0.03, 0.03, 1), 0.5, 0.0, None),
    "prop_shade":   ("fabric", (0.8, 0.66, 0.42, 1), 1.0, 0.0, None),
    "prop_glass":   (None, (0.7, 0.8, 0.85, 0.2), 0.05, 0.0, None),
    "prop_mirror":  (None, (0.45, 0.5, 0.55, 1), 0.08, 0.0, None),
}
common.MATERIALS.update(PROP_MATERIALS)

# name: (size of the box it fills, in game axes)
SIZES = {
    "StoneDoor": (2.0, 2.2, 0.3),
    "DoorOutDoor": (1.3, 2.2, 0.15),
    "DoorOutDoorFrame": (1.7, 2.4, 0.3),
    "RitualLock": (0.6, 0.5, 0.3),
    "ElectricBox": (0.5, 0.7, 0.2),
    "Lamp": (0.31, 0.78, 0.31),
    "LightningWindow": (0.08, 1.3, 1.5),
    "GlassCabinet": (1.06, 1.32, 0.45),
    "GlassCabinetPane": (0.88, 1.18, 0.02),
    "MirrorFrame": (0.8, 1.0, 0.05),
    "MirrorGlass": (0.7, 0.9, 0.02),
}


def noise(x, y, z):
    """A smooth, fixed bumpiness for rough stone (no random state: same bytes every run)."""
    return (math.sin(x * 13.1 + y * 3.7) * math.sin(y * 11.3 - z * 5.1) + 0.5 * math.sin(x * 29.7 - y * 23.1 + z * 7.0)) / 1.5


def rough_box(size, at, mat, cuts=8, depth=0.012):
    import bmesh
    p = box(size, at, mat)
    bmesh.ops.subdivide_edges(p.bm, edges=p.bm.edges[:], cuts=cuts, use_grid_fill=True)
    cx, cy, cz = at
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2

    def bump(v):
        # Pushed in along the face it lies on, never out, so the box stays inside its bounds.
        d = depth * (0.5 + 0.5 * noise(v.x, v.y, v.z))
        out = v.copy()
        if abs(abs(v.z - cz) - hz) < 1e-5:
            out.z -= math.copysign(d, v.z - cz)
        if abs(abs(v.x - cx) - hx) < 1e-5:
            out.x -= math.copysign(d * 0.5, v.x - cx)
        return out
    return p.warp(bump)


# --- doors and locks -------------------------------------------------------------------------
def stone_door():
    """A rough stone slab; on its face (-Z) a carved circle and star in dried blood."""
    parts = [rough_box((2.0, 2.2, 0.3), (0, 1.1, 0), "stone", cuts=10, depth=0.02)]
    for y in (0.72, 1.46):  # the joints between the slab's three courses
        parts.append(box((1.96, 0.02, 0.004), (0, y, -0.149), "prop_mortar"))
    for x, y0, y1 in ((-0.35, 0.0, 0.72), (0.45, 0.72, 1.46), (-0.2, 1.46, 2.2)):
        parts.append(box((0.02, y1 - y0 - 0.02, 0.004), (x, (y0 + y1) / 2, -0.149), "prop_mortar"))
    c = (0, 1.4)
    parts.append(washer(0.34, 0.3, -0.15, -0.146, "blood", segs=48).turn(90, "x").move(c[0], c[1], 0))
    pts = [(c[0] + 0.3 * math.cos(math.radians(-90 + 72 * k)), c[1] + 0.3 * math.sin(math.radians(-90 + 72 * k))) for k in range(5)]
    for k in range(5):  # an inverted star: each point joined to the second one on
        (x0, y0), (x1, y1) = pts[k], pts[(k + 2) % 5]
        length = math.hypot(x1 - x0, y1 - y0)
        bar = box((length, 0.022, 0.004), ((x0 + x1) / 2, (y0 + y1) / 2, -0.148), "blood")
        parts.append(bar.turn(math.degrees(math.atan2(y1 - y0, x1 - x0)), "z", about=((x0 + x1) / 2, (y0 + y1) / 2, -0.148)))
    return parts


def door_out_door():
    """The house's front door: heavy boards in a frame of stiles and rails, four raised panels, a
    brass knob and keyhole plate on the outside (-Z), iron strap hinges on the hinge side (-X)."""
    w, h = 1.3, 2.2
    parts = [box((w, h, 0.08), (0, h / 2, 0.0), "wood_dark", bevel=0.004),
             box((w, 0.03, 0.02), (0, h / 2, 0.045), "wood_dark")]  # a batten inside
    for x in (-w / 2 + 0.08, w / 2 - 0.08):
        parts.append(box((0.16, h, 0.015), (x, h / 2, -0.0475), "wood_dark", bevel=0.003))
    for y in (0.1, 1.0, h - 0.08):
        parts.append(box((w - 0.32, 0.16 if y < 2 else 0.14, 0.015), (0, y, -0.0475), "wood_dark", bevel=0.003))
    for x in (-0.3, 0.3):
        for y0, y1 in ((0.2, 0.9), (1.1, h - 0.17)):
            parts.append(box((0.44, y1 - y0 - 0.04, 0.01), (x * 0.98, (y0 + y1) / 2, -0.045), "wood_dark", bevel=0.008))
    parts += [cyl(0.012, 0.035, (0.45, 1.0, -0.0575), "brass", axis="z", segs=12),
              ball((0.032, 0.032, 0.022), (0.45, 1.0, -0.078), "brass", segs=20, rings=10),
              washer(0.038, 0.0, -0.055, -0.05, "brass", segs=20) if False else cyl(0.038, 0.006, (0.45, 1.0, -0.058), "brass", axis="z", segs=20),
              box((0.05, 0.12, 0.005), (0.45, 0.88, -0.0575), "brass", bevel=0.002),
              box((0.008, 0.025, 0.002), (0.45, 0.87, -0.0605), "black")]
    for y in (0.3, 1.1, 1.9):
        parts.append(box((0.42, 0.05, 0.006), (-w / 2 + 0.21, y, -0.058), "prop_iron"))
        for x in (-0.6, -0.5, -0.4, -0.3):
            parts.append(ball(0.008, (x, y, -0.062), "prop_iron", segs=8, rings=4))
    return parts


def door_out_door_frame():
    """Stone jambs and a heavy lintel round the front door (centred on the door's width)."""
    return [rough_box((0.2, 2.2, 0.3), (-0.75, 1.1, 0), "stone", cuts=6, depth=0.015),
            rough_box((0.2, 2.2, 0.3), (0.75, 1.1, 0), "stone", cuts=6, depth=0.015),
            rough_box((1.7, 0.2, 0.3), (0, 2.3, 0), "stone", cuts=8, depth=0.015),
            box((0.3, 0.14, 0.02), (0, 2.3, -0.145), "stone", bevel=0.01)]  # the keystone


def ritual_lock():
    """A dark iron lock plate, riveted, its keyhole through a blood-red wax seal (-Z)."""
    parts = [box((0.6, 0.5, 0.24), (0, 0.25, 0.03), "prop_iron", bevel=0.01),
             box((0.56, 0.46, 0.03), (0, 0.25, -0.105), "prop_iron", bevel=0.008)]
    for k in range(12):
        a = 2 * math.pi * k / 12
        parts.append(ball(0.012, (0.24 * max(-1, min(1, 1.5 * math.cos(a))), 0.25 + 0.19 * max(-1, min(1, 1.5 * math.sin(a))), -0.12), "prop_iron", segs=8, rings=4))

    def drips(a):
        return 1 + 0.08 * math.sin(5 * a) + 0.04 * math.sin(11 * a + 1)
    parts.append(lathe([(0.0, -0.015), (0.1, -0.015), (0.104, -0.008), (0.095, 0.012), (0.0, 0.015)], mat="prop_wax", segs=32, axis="z", ripple=drips).move(0, 0.25, -0.135))
    keyhole = [(-0.008, -0.045), (0.008, -0.045), (0.014, -0.005)] + [
        (0.018 * math.cos(math.radians(a)), 0.012 + 0.018 * math.sin(math.radians(a))) for a in range(-30, 211, 20)] + [(-0.014, -0.005)]
    parts.append(slab(keyhole, -0.002, 0.002, "black").turn(90, "x").move(0, 0.25, -0.1485))
    return parts


def electric_box():
    """A painted steel box (door on the front, -Z), a warning sign, a green lamp, and the cables
    out of its bottom that the cutter cuts."""
    parts = [box((0.48, 0.56, 0.17), (0, 0.42, 0.015), "prop_cabinet", bevel=0.008),
             box((0.44, 0.52, 0.015), (0, 0.42, -0.0775), "prop_cabinet", bevel=0.004),
             box((0.03, 0.1, 0.02), (0.19, 0.42, -0.09), "black", bevel=0.004),
             slab([(-0.06, -0.05), (0.06, -0.05), (0.0, 0.055)], -0.001, 0.001, "prop_warning").turn(90, "x").move(0, 0.6, -0.0855),
             slab([(-0.008, 0.03), (0.01, 0.0), (0.0, 0.0), (0.008, -0.035), (-0.01, -0.002), (0.0, -0.002)], -0.001, 0.001, "black").turn(90, "x").move(0, 0.595, -0.087),
             ball((0.02, 0.02, 0.01), (0.15, 0.22, -0.088), "prop_led", segs=12, rings=6),
             box((0.36, 0.04, 0.05), (0, 0.12, 0.0), "prop_iron")]  # the gland plate the cables leave by
    for x in (-0.2, 0.2):
        for y in (0.25, 0.6):
            parts.append(cyl(0.01, 0.04, (x - 0.025 if x < 0 else x + 0.025, y, -0.07), "prop_iron", axis="y", segs=8) if False else
                         box((0.012, 0.06, 0.012), (-0.226 if x < 0 else 0.226, y, -0.07), "prop_iron"))
    for x, mat in ((-0.1, "prop_cable_red"), (0.0, "prop_cable_black"), (0.1, "prop_cable_red")):
        parts.append(tube([(x, 0.11, 0.0), (x, 0.06, -0.01), (x * 1.2, 0.022, -0.04), (x * 1.3, 0.02, 0.0), (x * 1.3, 0.018, 0.08)], 0.018, mat, segs=10))
    return parts


def lamp():
    """A hanging lamp: a fabric shade, its glowing bulb (at the lamp's light) and the cord."""
    shade = lathe([(0.0, 0.17), (0.06, 0.16), (0.155, 0.0), (0.15, -0.005), (0.055, 0.15), (0.0, 0.16)], mat="prop_shade", segs=28)
    return [shade,
            ball(0.055, (0, 0.07, 0), "lamp_glow", segs=16, rings=10),
            cyl(0.018, 0.04, (0, 0.15, 0), "brass", segs=12),
            cyl(0.005, 0.58, (0, 0.46, 0), "black", segs=8),
            cyl(0.04, 0.03, (0, 0.765, 0), "brass", segs=16, top=0.03)]


def lightning_window():
    """A tall window (in the wall's plane, YZ): painted frame, a cross of glazing bars, night panes."""
    return [box((0.02, 1.2, 1.4), (0, 0.65, 0), "night_window"),
            box((0.08, 0.06, 1.5), (0, 0.03, 0), "wood_painted", bevel=0.006),
            box((0.08, 0.06, 1.5), (0, 1.27, 0), "wood_painted", bevel=0.006),
            box((0.08, 1.3, 0.06), (0, 0.65, -0.72), "wood_painted", bevel=0.006),
            box((0.08, 1.3, 0.06), (0, 0.65, 0.72), "wood_painted", bevel=0.006),
            box((0.05, 1.2, 0.04), (0, 0.65, 0), "wood_painted", bevel=0.004),
            box((0.05, 0.04, 1.4), (0, 0.75, 0), "wood_painted", bevel=0.004)]


def glass_cabinet():
    """The cabinet's wooden carcass (its glass front, -Z, is a model of its own)."""
    w, h, d = 1.06, 1.32, 0.45
    parts = [box((w, 0.06, d), (0, h - 0.03, 0), "wood_dark", bevel=0.006),
             box((w - 0.04, 0.06, d - 0.02), (0, 0.03, 0.01), "wood_dark", bevel=0.006),
             box((0.06, h - 0.1, d - 0.01), (-w / 2 + 0.03, h / 2, 0.005), "wood_dark"),
             box((0.06, h - 0.1, d - 0.01), (w / 2 - 0.03, h / 2, 0.005), "wood_dark"),
             box((w - 0.1, h - 0.1, 0.02), (0, h / 2, d / 2 - 0.015), "wood_light"),
             box((w - 0.1, 0.02, d - 0.06), (0, h / 2, 0.02), "wood_dark"),
             box((0.04, h - 0.1, 0.03), (0, h / 2, -d / 2 + 0.015), "wood_dark")]
    for x in (-0.3, -0.1, 0.2):  # a few plates and jars left on the shelves
        parts.append(cyl(0.05, 0.012, (x, h / 2 + 0.016, 0.05), "porcelain", segs=20))
        parts.append(cyl(0.035, 0.12, (x + 0.05, 0.12, 0.08), "glass", segs=14))
    return parts


def glass_cabinet_pane():
    return [box((0.88, 1.18, 0.02), (0, 0.59, 0), "prop_glass")]


def mirror_frame():
    """A gilt frame round the mirror's glass (its opening 0.7 by 0.9), with a wooden back."""
    parts = [box((0.8, 0.05, 0.05), (0, 0.025, 0), "brass", bevel=0.01),
             box((0.8, 0.05, 0.05), (0, 0.975, 0), "brass", bevel=0.01),
             box((0.05, 0.9, 0.05), (-0.375, 0.5, 0), "brass", bevel=0.01),
             box((0.05, 0.9, 0.05), (0.375, 0.5, 0), "brass", bevel=0.01),
             box((0.72, 0.92, 0.012), (0, 0.5, 0.019), "wood_dark")]
    for x in (-0.375, 0.375):
        for y in (0.025, 0.975):
            parts.append(ball((0.03, 0.03, 0.01), (x, y, -0.015), "brass", segs=12, rings=6))
    return parts


def mirror_glass():
    return [box((0.7, 0.9, 0.02), (0, 0.45, 0), "prop_mirror")]


MODELS = {"StoneDoor": stone_door, "DoorOutDoor": door_out_door, "DoorOutDoorFrame": door_out_door_frame,
          "RitualLock": ritual_lock, "ElectricBox": electric_box, "Lamp": lamp, "LightningWindow": lightning_window,
          "GlassCabinet": glass_cabinet, "GlassCabinetPane": glass_cabinet_pane, "MirrorFrame": mirror_frame,
          "MirrorGlass": mirror_glass}


def see_through(mat):
    """Alpha-blended and one layer thick (back faces culled): panes of glass."""
    mat.blend_method = "BLEND"
    mat.show_transparent_back = False
    mat.use_backface_culling = True
    mat.node_tree.nodes["Principled BSDF"].inputs["Alpha"].default_value = mat.diffuse_color[3]


def main():
    names = common.args() or list(MODELS)
    report = {}
    for name in names:
        if name not in MODELS:
            raise SystemExit("props: no model named %s (known: %s)" % (name, ", ".join(MODELS)))
        common.reset()
        ob = model(name, MODELS[name](), SIZES[name], "xyz", report)
        for m in ob.data.materials:
            if m.diffuse_color[3] < 1:
                see_through(m)
        common.export_glb(os.path.join(OUT, name + ".glb"), [ob])
    for name, r in report.items():
        print("%-18s modelled %s stretched %s" % (name, r["size"], r["stretch"]))


main()
