"""The things the player picks up: keys, tools, toys, the lighter and the goat skull's parts.

blender -b --factory-startup -P tools/art/items.py [-- Name ...]

Each model fills its prefab's Model collider (read from assets/resources/Prefabs/Items, so run
tools/make_world_prefabs.py first when a collider changes) with its origin at the collider's
base centre. Items are a touch brighter and more saturated than the rooms, metal glints, toys
are soft and worn. Also writes tools/house/dressing/items.json: each house key's own model and
the goat head's four parts on their pedestal.
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from parts import ball, box, cyl, lathe, model, slab, tube, washer, bounds  # noqa: E402

OUT = os.path.join(common.MODELS, "items")
PREFABS = os.path.join(common.ASSETS, "resources", "Prefabs", "Items")
DRESSING = os.path.join(common.ROOT, "tools", "house", "dressing", "items.json")

# Item-only plain colours (texture set, linear RGBA, roughness, metal, emissive), as MATERIALS.
ITEM_MATERIALS = {
    "item_brass":        (None, (0.95, 0.68, 0.28, 1), 0.28, 1.0, None),
    "item_steel":        (None, (0.82, 0.83, 0.86, 1), 0.28, 1.0, None),
    "item_iron":         (None, (0.2, 0.19, 0.18, 1), 0.5, 0.9, None),
    "item_blood_key":    (None, (0.45, 0.035, 0.03, 1), 0.35, 0.7, None),
    "item_paint_yellow": (None, (0.95, 0.75, 0.15, 1), 0.5, 0.0, None),
    "item_paint_pink":   (None, (0.9, 0.45, 0.58, 1), 0.55, 0.0, None),
    "item_porcelain":    (None, (0.95, 0.94, 0.9, 1), 0.12, 0.0, None),
    "item_porcelain_blue": (None, (0.12, 0.28, 0.72, 1), 0.15, 0.0, None),
    "item_tag_orange":   (None, (0.95, 0.36, 0.05, 1), 0.45, 0.0, None),
    "item_leather_green": (None, (0.1, 0.32, 0.14, 1), 0.55, 0.0, None),
    "item_pages":        (None, (0.92, 0.86, 0.7, 1), 0.9, 0.0, None),
    "item_red_paint":    (None, (0.78, 0.06, 0.04, 1), 0.3, 0.0, None),
    "item_label":        (None, (0.9, 0.86, 0.72, 1), 0.8, 0.0, None),
    "item_rubber":       (None, (0.03, 0.03, 0.03, 1), 0.7, 0.0, None),
    "item_yellow_plastic": (None, (0.95, 0.62, 0.06, 1), 0.35, 0.0, None),
    "item_blue_plastic": (None, (0.08, 0.28, 0.85, 1), 0.2, 0.0, None),
    "item_amber":        (None, (0.95, 0.6, 0.06, 1), 0.2, 0.0, None),
    "item_lacquer":      (None, (0.42, 0.07, 0.05, 1), 0.3, 0.0, None),
    "item_ivory":        (None, (0.92, 0.87, 0.74, 1), 0.4, 0.0, None),
    "item_glass":        (None, (0.75, 0.85, 0.95, 0.22), 0.05, 0.0, None),
    "item_snow":         (None, (0.95, 0.96, 1.0, 1), 0.8, 0.0, None),
    "item_house_paint":  (None, (0.95, 0.82, 0.45, 1), 0.7, 0.0, None),
    "item_roof":         (None, (0.6, 0.1, 0.08, 1), 0.7, 0.0, None),
    "item_fir":          (None, (0.08, 0.3, 0.12, 1), 0.8, 0.0, None),
    "item_doll_skin":    (None, (0.95, 0.8, 0.7, 1), 0.45, 0.0, None),
    "item_doll_dress":   (None, (0.42, 0.56, 0.7, 1), 1.0, 0.0, None),
    "item_doll_apron":   (None, (0.88, 0.85, 0.78, 1), 1.0, 0.0, None),
    "item_doll_hair":    (None, (0.4, 0.2, 0.08, 1), 0.8, 0.0, None),
    "item_doll_eye":     (None, (0.25, 0.5, 0.85, 1), 0.1, 0.0, None),
    "item_stain":        (None, (0.25, 0.18, 0.1, 1), 1.0, 0.0, None),
    "item_lip":          (None, (0.75, 0.15, 0.15, 1), 0.5, 0.0, None),
    "item_plush":        ("fabric", (0.85, 0.72, 0.72, 1), 1.0, 0.0, None),
    "item_plush_light":  ("fabric", (0.95, 0.9, 0.85, 1), 1.0, 0.0, None),
    "item_plush_patch":  ("fabric", (0.45, 0.5, 0.55, 1), 1.0, 0.0, None),
    "item_plush_pink":   (None, (0.95, 0.55, 0.62, 1), 1.0, 0.0, None),
    "item_ribbon":       (None, (0.7, 0.08, 0.1, 1), 0.6, 0.0, None),
    "item_horn":         (None, (0.24, 0.2, 0.16, 1), 0.45, 0.0, None),
    "item_bone":         (None, (0.88, 0.83, 0.7, 1), 0.6, 0.0, None),
    "item_teeth":        (None, (0.8, 0.72, 0.5, 1), 0.5, 0.0, None),
}
common.MATERIALS.update(ITEM_MATERIALS)


def collider(prefab):
    """(centre, size) of the Model child's BoxCollider in an item prefab."""
    path = os.path.join(PREFABS, prefab + ".json")
    with open(path) as f:
        obj = json.load(f)["object"]
    model_obj = obj["children"][0]
    for c in model_obj["components"]:
        if c["type"] == "BoxCollider":
            return c.get("center", [0, 0, 0]), c["size"]
    raise SystemExit("%s: the Model child has no BoxCollider" % path)


# --- keys: lying flat, bow towards -Z, bit towards +Z with its teeth on +X -----------------------
def blade(z0, z1, width, y0=0.0005, y1=0.0035, mat="item_steel", teeth=5):
    """A flat modern key blade from z0 to z1 with cut teeth along +X and a bevelled tip."""
    half = width / 2
    outline = [(-half, z0), (-half, z1 - 0.006), (-half + 0.004, z1), (half - 0.003, z1)]
    step = (z1 - 0.01 - z0) / teeth
    for k in range(teeth):
        z = z1 - 0.008 - k * step
        outline += [(half, z), (half - 0.0035, z - step * 0.5)]
    outline.append((half, z0))
    groove = box((0.0015, 0.0006, z1 - z0 - 0.012), (-half * 0.3, y1 + 0.0002, (z0 + z1) / 2 - 0.003), mat)
    return [slab(outline, y0, y1, mat), groove]


def skeleton_shaft(mat, z0=-0.03, z1=0.072, bit_teeth=2):
    y = 0.003
    out = [cyl(0.0038, z1 - z0, (0, y, (z0 + z1) / 2), mat, axis="z", segs=12),
           cyl(0.0058, 0.005, (0, y, z0 + 0.006), mat, axis="z", segs=12),
           cyl(0.0052, 0.004, (0, y, z0 + 0.026), mat, axis="z", segs=12),
           ball(0.0045, (0, y, z1), mat, segs=10, rings=6)]
    # The bit: a flag with square notches, cut for the lock's wards.
    outline = [(0, z1 - 0.024), (0.022, z1 - 0.024)]
    w = 0.024 / (2 * bit_teeth + 1)
    zc = z1 - 0.024
    for k in range(bit_teeth):
        outline += [(0.022, zc + w), (0.014, zc + w), (0.014, zc + 2 * w), (0.022, zc + 2 * w)]
        zc += 2 * w
    outline += [(0.022, z1), (0, z1)]
    out.append(slab(outline, y - 0.0026, y + 0.0026, mat))
    return out


def key_plain():
    mat = "item_brass"
    bow = washer(0.025, 0.016, 0, 0.006, mat, segs=28, at=(0, 0, -0.057)).scale(1.12, 1, 1, about=(0, 0, -0.057))
    return [bow] + skeleton_shaft(mat)


def key_blood():
    mat = "item_blood_key"
    parts = [washer(0.012, 0.0065, 0, 0.006, mat, segs=20, at=(0, 0, -0.05))]
    for a in (90, 210, 330):  # a trefoil bow, its lobes pointing away from the shaft
        r = math.radians(a)
        parts.append(washer(0.0125, 0.006, 0, 0.006, mat, segs=20, at=(0.016 * math.cos(r), 0, -0.052 - 0.016 * math.sin(r))))
    parts += skeleton_shaft(mat, bit_teeth=3)
    parts.append(ball((0.006, 0.0035, 0.009), (0.004, 0.005, 0.01), "blood", segs=10, rings=6))  # a dried drip
    return parts


def star(outer, inner, points=5, tip=-90):
    out = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = math.radians(tip + 180.0 * k / points)
        out.append((r * math.cos(a), r * math.sin(a)))
    return out


def key_kids():
    """A steel key whose bow is a painted star, as on Lily's door."""
    head = [(x, z - 0.05) for x, z in star(0.03, 0.014)]
    return [slab(head, 0, 0.006, "item_paint_yellow"),
            ball((0.006, 0.0012, 0.006), (0, 0.006, -0.05), "item_paint_pink", segs=12, rings=6),
            box((0.014, 0.004, 0.012), (0, 0.002, -0.021), "item_steel")] + blade(-0.022, 0.076, 0.011)


def key_ring(at):
    return washer(0.008, 0.0062, 0.0, 0.0016, "item_steel", segs=20, at=at)


def modern_key(z_bow):
    """A key with a round bow (its hole towards -Z) and a blade on to z = 0.08."""
    return [washer(0.013, 0.0035, 0.0, 0.004, "item_steel", segs=24, at=(0, 0, z_bow))] + blade(z_bow + 0.01, 0.08, 0.011)


def key_bathroom():
    """Steel, on a white porcelain fob with a blue band."""
    return [ball((0.027, 0.007, 0.02), (0, 0.007, -0.06), "item_porcelain", segs=24, rings=10),
            washer(0.0275, 0.0235, 0.0045, 0.0095, "item_porcelain_blue", segs=32, at=(0, 0, -0.06)).scale(1, 1, 0.74, about=(0, 0, -0.06)),
            washer(0.004, 0.0022, 0.005, 0.0145, "item_brass", segs=12, at=(0, 0, -0.044)),
            key_ring((0, 0.001, -0.036))] + modern_key(-0.018)


def key_garage():
    """Steel, on an orange plastic tag with a dark written strip."""
    c = -0.058
    tag = [(-0.028, c - 0.022), (0.028, c - 0.022), (0.028, c + 0.012), (0.012, c + 0.022), (-0.012, c + 0.022), (-0.028, c + 0.012)]
    return [slab(tag, 0, 0.003, "item_tag_orange"),
            box((0.034, 0.0006, 0.007), (0, 0.0032, c - 0.006), "black"),
            box((0.022, 0.0006, 0.004), (-0.006, 0.0032, c - 0.015), "black"),
            washer(0.0045, 0.0022, 0.0, 0.0036, "item_steel", segs=12, at=(0, 0, c + 0.016)),
            key_ring((0, 0.001, -0.034))] + modern_key(-0.018)


def key_study():
    """Brass, with a small green leather book for its tag."""
    c = -0.06
    return [box((0.05, 0.012, 0.036), (0, 0.006, c), "item_leather_green", bevel=0.0015),
            box((0.046, 0.009, 0.033), (0.003, 0.006, c), "item_pages"),
            box((0.004, 0.0125, 0.036), (-0.024, 0.006, c), "item_brass"),  # the spine's band
            washer(0.004, 0.0022, 0.0, 0.013, "item_brass", segs=12, at=(0, 0, c + 0.021)),
            key_ring((0, 0.001, -0.034))] + [
        washer(0.013, 0.0035, 0.0, 0.004, "item_brass", segs=24, at=(0, 0, -0.018))] + blade(-0.008, 0.08, 0.011, mat="item_brass")


# --- tools ---------------------------------------------------------------------------------
def hammer():
    y = 0.02
    handle = tube([(0, y, z) for z in (-0.19, -0.17, -0.1, 0.0, 0.08, 0.125)], [0.0, 0.017, 0.016, 0.013, 0.011, 0.012], "wood_light", segs=14)
    handle.scale(1.0, 0.82, 1.0, about=(0, y, 0))
    parts = [handle,
             box((0.05, 0.03, 0.03), (0.01, y, 0.13), "item_iron", bevel=0.003),
             cyl(0.0155, 0.03, (0.05, y, 0.13), "item_iron", axis="x", segs=16),
             cyl(0.017, 0.006, (0.068, y, 0.13), "item_steel", axis="x", segs=16)]
    for dy in (-0.0065, 0.0065):
        parts.append(tube([(-0.012, y + dy, 0.13), (-0.035, y + dy, 0.13), (-0.055, y + dy * 1.2, 0.124), (-0.07, y + dy * 1.3, 0.108)],
                          [0.011, 0.009, 0.006, 0.0015], "item_iron", segs=10))
    return parts


def wrench():
    mat = "item_steel"
    return [box((0.015, 0.006, 0.19), (0, 0.005, -0.005), mat, bevel=0.0015),
            box((0.006, 0.0015, 0.15), (0, 0.0085, -0.005), "item_iron"),  # pressed channel
            washer(0.033, 0.0135, 0.001, 0.009, mat, segs=28, start=130, end=410, at=(0, 0, 0.104)),
            washer(0.027, 0.012, 0.001, 0.009, mat, segs=12, at=(0, 0, -0.112))]


def screwdriver():
    def flutes(a):
        return 1 - 0.09 * max(0.0, math.cos(6 * a)) ** 2
    handle = lathe([(0.0, -0.12), (0.016, -0.12), (0.02, -0.114), (0.021, -0.09), (0.019, -0.05), (0.017, -0.03), (0.011, -0.019), (0.0, -0.019)],
                   mat="item_amber", segs=36, axis="z", ripple=flutes)
    return [handle,
            cyl(0.0165, 0.004, (0, 0, -0.1215), "black", axis="z", segs=24),
            cyl(0.018, 0.008, (0, 0, -0.072), "item_red_paint", axis="z", segs=24),
            cyl(0.006, 0.012, (0, 0, -0.014), "item_steel", axis="z", segs=14),
            cyl(0.0035, 0.11, (0, 0, 0.047), "item_steel", axis="z", segs=10),
            box((0.0065, 0.0016, 0.016), (0, 0, 0.11), "item_steel", bevel=0.0005)]


def stick():
    rng = random.Random(6)
    pts, radii = [], []
    for k in range(19):
        z = -0.45 + 0.05 * k
        pts.append((0.006 * math.sin(z * 7.0) + rng.uniform(-0.002, 0.002), 0.025 + 0.004 * math.sin(z * 4.3 + 1), z))
        radii.append(0.019 - 0.005 * (k / 18) + rng.uniform(-0.0015, 0.0015))
    parts = [tube(pts, radii, "bark", segs=12)]
    for i, (dx, dy) in ((5, (1, 0.2)), (12, (-0.7, 0.7))):  # stubs of broken twigs
        x, y, z = pts[i]
        parts.append(tube([(x, y, z), (x + dx * 0.022, y + dy * 0.022, z + 0.012), (x + dx * 0.03, y + dy * 0.03, z + 0.018)],
                          [0.008, 0.006, 0.005], "bark", segs=8))
    for end, r in ((pts[0], radii[0]), (pts[-1], radii[-1])):
        parts.append(cyl(r * 0.85, 0.003, (end[0], end[1], end[2] + (0.0005 if end is pts[-1] else -0.0005)), "wood_light", axis="z", segs=12))
    return parts


def axe():
    y, hx = 0.02, -0.055
    pts = [(hx + 0.005 * math.sin(z * 6), y, z) for z in (-0.3, -0.29, -0.25, -0.15, 0.0, 0.12, 0.22, 0.29)]
    handle = tube(pts, [0.0, 0.021, 0.017, 0.015, 0.014, 0.015, 0.016, 0.016], "wood_light", segs=14)
    handle.scale(1.0, 0.82, 1.0, about=(0, y, 0))

    def zlo(x):
        return 0.226 - 0.056 * ((x + 0.04) / 0.14) ** 1.8

    def zhi(x):
        return 0.266 + 0.04 * ((x + 0.04) / 0.14) ** 1.8

    def blade_piece(x0, x1, mat, n=8):
        xs = [x0 + (x1 - x0) * k / n for k in range(n + 1)]
        outline = [(x, zlo(x)) for x in xs] + [(x, zhi(x)) for x in reversed(xs)]
        p = slab(outline, y - 0.008, y + 0.008, mat)
        # thinner towards the edge
        return p.warp(lambda v: (v.x, y + (v.y - y) * (1 - 0.8 * (v.x + 0.04) / 0.146), v.z))

    edge = blade_piece(0.088, 0.104, "item_steel", 3)
    return [handle,
            box((0.032, 0.036, 0.06), (hx, y, 0.25), "item_iron", bevel=0.003),
            box((0.02, 0.03, 0.045), (hx - 0.024, y, 0.25), "item_iron", bevel=0.003),
            blade_piece(-0.04, 0.088, "item_iron"), edge]


def fire_extinguisher():
    body = lathe([(0.0, 0.0), (0.055, 0.002), (0.064, 0.012), (0.065, 0.03), (0.065, 0.36), (0.062, 0.39), (0.05, 0.41),
                  (0.03, 0.425), (0.018, 0.43), (0.0, 0.432)], mat="item_red_paint", segs=32)
    hose = tube([(0.02, 0.455, 0.0), (0.05, 0.452, 0.0), (0.078, 0.43, 0.0), (0.083, 0.39, 0.0), (0.083, 0.25, 0.0), (0.081, 0.19, 0.0)],
                0.0075, "item_rubber", segs=10)
    return [body, hose,
            cyl(0.0655, 0.15, (0, 0.23, 0), "item_label", segs=32),
            box((0.05, 0.06, 0.002), (0, 0.23, 0.0655), "black"),  # the instructions' panel
            cyl(0.064, 0.014, (0, 0.007, 0), "item_rubber", segs=32),
            cyl(0.016, 0.03, (0, 0.445, 0), "item_brass", segs=16),
            box((0.03, 0.028, 0.05), (0, 0.47, 0.01), "item_iron", bevel=0.003),
            box((0.022, 0.008, 0.09), (0, 0.462, 0.05), "item_iron", bevel=0.002).turn(-12, "x", about=(0, 0.47, 0.01)),
            box((0.022, 0.008, 0.09), (0, 0.498, 0.05), "item_iron", bevel=0.002).turn(10, "x", about=(0, 0.49, 0.01)),
            washer(0.007, 0.005, -0.0015, 0.0015, "item_paint_yellow", segs=12, at=(0, 0, 0)).turn(90, "z").move(0.018, 0.48, 0.02),
            cyl(0.013, 0.008, (0, 0.47, -0.02), "item_steel", axis="z", segs=16),
            cyl(0.0105, 0.002, (0, 0.47, -0.025), "item_label", axis="z", segs=16),
            cyl(0.009, 0.03, (0.081, 0.175, 0), "black", segs=12, top=0.006)]


def cutter_kit():
    parts = [box((0.24, 0.045, 0.14), (0, 0.0225, 0), "item_yellow_plastic", bevel=0.008),
             box((0.236, 0.025, 0.136), (0, 0.058, 0), "item_yellow_plastic", bevel=0.007),
             box((0.238, 0.004, 0.138), (0, 0.046, 0), "item_rubber")]
    for x in (-0.07, 0.07):
        parts.append(box((0.022, 0.02, 0.008), (x, 0.046, 0.069), "item_rubber", bevel=0.002))
        parts.append(box((0.012, 0.008, 0.012), (x * 0.6, 0.073, 0), "item_rubber"))
    parts.append(tube([(-0.042, 0.072, 0), (-0.035, 0.084, 0), (0.0, 0.087, 0), (0.035, 0.084, 0), (0.042, 0.072, 0)], 0.006, "item_rubber", segs=10))
    # A red cutter drawn on the lid: two crossed handles and jaws.
    for s in (-1, 1):
        parts.append(box((0.085, 0.001, 0.008), (-0.045, 0.0705, 0.028 * s), "item_red_paint").turn(18 * s, "y", about=(-0.045, 0.07, 0.028 * s)))
    parts.append(ball((0.018, 0.0012, 0.018), (-0.002, 0.0705, 0.0), "item_red_paint", segs=16, rings=6))
    return parts


def lighter():
    parts = [box((0.038, 0.056, 0.0185), (0, 0.028, 0), "item_blue_plastic", bevel=0.004),
             box((0.034, 0.004, 0.019), (0, 0.057, 0), "item_steel"),
             box((0.012, 0.004, 0.01), (0.007, 0.06, 0), "black"),
             cyl(0.0045, 0.008, (-0.007, 0.0645, 0), "item_iron", axis="z", segs=14),
             cyl(0.0017, 0.006, (0.005, 0.064, 0), "item_steel", segs=8)]
    for z in (-0.0088, 0.0088):  # the hood's two side plates, round the wheel and the nozzle
        parts.append(box((0.036, 0.013, 0.0012), (0, 0.0635, z), "item_steel"))
    return parts


def lighter_flame():
    return [lathe([(0.0, 0.0), (0.0035, 0.003), (0.0052, 0.008), (0.0048, 0.014), (0.003, 0.021), (0.0, 0.031)], mat="flame", segs=12)]


# --- toys ------------------------------------------------------------------------------------
def doll():
    """A worn girl doll: faded blue dress, a stain, one glass eye and one empty socket."""
    parts = []
    for s in (-1, 1):
        parts += [cyl(0.011, 0.09, (0.018 * s, 0.065, 0), "item_doll_skin", segs=12),
                  cyl(0.0118, 0.02, (0.018 * s, 0.03, 0), "item_doll_apron", segs=12),
                  ball((0.014, 0.011, 0.021), (0.018 * s, 0.011, 0.005), "black", segs=14, rings=8),
                  ball(0.017, (0.036 * s, 0.243, 0), "item_doll_dress", segs=14, rings=8),
                  tube([(0.038 * s, 0.24, 0), (0.05 * s, 0.2, 0.008), (0.054 * s, 0.17, 0.016)], 0.0095, "item_doll_skin", segs=10),
                  ball(0.011, (0.055 * s, 0.163, 0.018), "item_doll_skin", segs=12, rings=8),
                  ball(0.016, (0.05 * s, 0.302, -0.012), "item_doll_hair", segs=12, rings=8),  # bunches
                  ball((0.006, 0.009, 0.009), (0.047 * s, 0.318, -0.012), "item_ribbon", segs=10, rings=6)]
    parts += [lathe([(0.0, 0.085), (0.06, 0.085), (0.058, 0.105), (0.045, 0.15), (0.032, 0.19), (0.03, 0.23), (0.034, 0.248), (0.0, 0.256)],
                    mat="item_doll_dress", segs=28),
              lathe([(0.0, 0.1), (0.052, 0.1), (0.042, 0.15), (0.031, 0.2), (0.0, 0.2)], mat="item_doll_apron", segs=24).scale(1, 1, 0.8, about=(0, 0, 0)).move(0, 0, 0.012),
              ball((0.012, 0.015, 0.004), (0.012, 0.13, 0.046), "item_stain", segs=10, rings=6),
              cyl(0.027, 0.008, (0, 0.252, 0), "item_doll_apron", segs=20, top=0.018),
              cyl(0.01, 0.02, (0, 0.262, 0), "item_doll_skin", segs=12),
              ball(0.045, (0, 0.305, 0), "item_doll_skin", segs=24, rings=14),
              ball((0.048, 0.042, 0.046), (0, 0.321, -0.012), "item_doll_hair", segs=24, rings=12),
              ball((0.036, 0.012, 0.016), (0, 0.337, 0.027), "item_doll_hair", segs=16, rings=8),
              ball(0.0075, (-0.016, 0.308, 0.038), "item_doll_eye", segs=12, rings=8),
              ball(0.0035, (-0.016, 0.308, 0.0445), "black", segs=8, rings=6),
              ball(0.0075, (0.016, 0.308, 0.038), "black", segs=12, rings=8),   # the lost eye's socket
              ball((0.007, 0.0035, 0.004), (0, 0.287, 0.042), "item_lip", segs=10, rings=6),
              ball((0.007, 0.005, 0.002), (-0.026, 0.295, 0.035), "item_paint_pink", segs=10, rings=6)]
    return parts


def rabbit_doll():
    """A plush rabbit gone thin with hugging: one ear flops, one button eye hangs low, a patch."""
    parts = [lathe([(0.0, 0.01), (0.045, 0.02), (0.058, 0.06), (0.055, 0.1), (0.042, 0.14), (0.03, 0.16), (0.0, 0.172)], mat="item_plush", segs=24),
             ball((0.036, 0.05, 0.012), (0, 0.085, 0.045), "item_plush_light", segs=16, rings=8),
             slab([(-0.012, -0.012), (0.012, -0.012), (0.012, 0.012), (-0.012, 0.012)], -0.003, 0.003, "item_plush_patch").turn(90, "x").turn(-20, "y").move(-0.038, 0.07, 0.038),
             ball((0.048, 0.044, 0.045), (0, 0.205, 0), "item_plush", segs=24, rings=12),
             ball((0.024, 0.017, 0.014), (0, 0.192, 0.04), "item_plush_light", segs=14, rings=8),
             ball((0.007, 0.005, 0.005), (0, 0.2, 0.053), "item_plush_pink", segs=10, rings=6),
             ball((0.007, 0.007, 0.003), (-0.02, 0.215, 0.041), "black", segs=10, rings=6),
             ball((0.007, 0.007, 0.003), (0.022, 0.2, 0.041), "black", segs=10, rings=6),
             ball((0.01, 0.008, 0.007), (-0.012, 0.163, 0.032), "item_ribbon", segs=10, rings=6),
             ball((0.01, 0.008, 0.007), (0.012, 0.163, 0.032), "item_ribbon", segs=10, rings=6)]
    for s in (-1, 1):
        parts += [ball((0.022, 0.016, 0.03), (0.03 * s, 0.016, 0.026), "item_plush", segs=14, rings=8),
                  tube([(0.04 * s, 0.135, 0), (0.054 * s, 0.11, 0.012), (0.06 * s, 0.085, 0.026)], [0.014, 0.013, 0.011], "item_plush", segs=10),
                  ball(0.012, (0.061 * s, 0.083, 0.027), "item_plush", segs=12, rings=8)]
    upright = [(0.02, 0.235, 0), (0.026, 0.265, -0.002), (0.03, 0.295, -0.004), (0.031, 0.32, -0.004)]
    flopped = [(-0.02, 0.235, 0), (-0.038, 0.27, 0), (-0.06, 0.285, 0.002), (-0.072, 0.27, 0.004)]
    for path in (upright, flopped):
        parts.append(tube(path, [0.013, 0.015, 0.012, 0.0], "item_plush", segs=10).scale(1, 1, 0.45, about=(0, 0, 0)))
        inner = [(x, y, z + 0.003) for x, y, z in path]
        parts.append(tube(inner, [0.007, 0.009, 0.007, 0.0], "item_plush_pink", segs=8).scale(1, 1, 0.45, about=(0, 0, 0)))
    return parts


def music_box():
    parts = [box((0.16, 0.075, 0.12), (0, 0.0455, 0), "item_lacquer", bevel=0.003),
             box((0.162, 0.006, 0.122), (0, 0.081, 0), "item_brass"),
             box((0.164, 0.024, 0.124), (0, 0.096, 0), "item_lacquer", bevel=0.004),
             ball((0.045, 0.0015, 0.032), (0, 0.108, 0), "item_ivory", segs=24, rings=6),
             ball((0.012, 0.002, 0.012), (0, 0.1092, 0), "item_red_paint", segs=12, rings=6),
             cyl(0.003, 0.007, (0.0835, 0.05, 0), "item_brass", axis="x", segs=8),
             box((0.003, 0.02, 0.006), (0.0865, 0.05, 0), "item_brass", bevel=0.001),
             box((0.012, 0.012, 0.004), (0, 0.072, 0.061), "item_brass")]
    for sx in (-1, 1):
        for sz in (-1, 1):
            parts.append(ball(0.006, (0.07 * sx, 0.006, 0.05 * sz), "item_brass", segs=10, rings=6))
            parts.append(box((0.006, 0.1, 0.006), (0.0805 * sx, 0.058, 0.0605 * sz), "item_brass"))
    return parts


def snow_globe():
    rng = random.Random(4)
    parts = [lathe([(0.0, 0.0), (0.07, 0.0), (0.07, 0.008), (0.066, 0.012), (0.06, 0.03), (0.052, 0.036), (0.045, 0.041), (0.0, 0.041)],
                   mat="wood_dark", segs=32),
             box((0.03, 0.01, 0.002), (0, 0.022, 0.0645), "item_brass").turn(-14, "x", about=(0, 0.022, 0.064)),
             ball(0.06, (0, 0.1, 0), "item_glass", segs=32, rings=16),
             ball((0.05, 0.014, 0.05), (0, 0.047, 0), "item_snow", segs=24, rings=8),
             box((0.026, 0.02, 0.022), (0.01, 0.066, -0.006), "item_house_paint"),
             lathe([(0.022, 0.0), (0.0, 0.014)], mat="item_roof", segs=4, smooth=False).turn(45, "y").move(0.01, 0.076, -0.006),
             box((0.006, 0.008, 0.001), (0.01, 0.062, 0.0055), "item_lacquer"),
             lathe([(0.014, 0.0), (0.0, 0.05)], mat="item_fir", segs=10).move(-0.022, 0.056, 0.004),
             cyl(0.003, 0.01, (-0.022, 0.054, 0.004), "wood_dark", segs=6)]
    for _ in range(14):
        while True:
            p = (rng.uniform(-0.045, 0.045), rng.uniform(0.07, 0.145), rng.uniform(-0.045, 0.045))
            if p[0] ** 2 + (p[1] - 0.1) ** 2 + p[2] ** 2 < 0.047 ** 2:
                break
        parts.append(ball(0.0018, p, "item_snow", segs=6, rings=4))
    return parts


# --- the goat skull: its four parts, placed as they sit together on the pedestal -------------
# (GoatHead's local space: y = 0 is the pedestal's top, the snout towards +Z.)
def goat_snout():
    parts = [tube([(0, 0.082, 0.03), (0, 0.074, 0.08), (0, 0.064, 0.13), (0, 0.058, 0.17), (0, 0.056, 0.18)],
                  [0.04, 0.035, 0.028, 0.02, 0.0], "item_bone", segs=14).scale(0.8, 1, 1, about=(0, 0, 0)),
             box((0.036, 0.012, 0.09), (0, 0.04, 0.11), "item_teeth", bevel=0.003),
             ball(0.006, (-0.009, 0.062, 0.171), "black", segs=8, rings=6),
             ball(0.006, (0.009, 0.062, 0.171), "black", segs=8, rings=6)]
    for s in (-1, 1):
        parts.append(tube([(0.03 * s, 0.05, 0.03), (0.023 * s, 0.035, 0.09), (0.015 * s, 0.03, 0.165)], [0.009, 0.008, 0.006], "item_bone", segs=8))
    return parts


def goat_horn(side):
    """The left horn (side -1) or the right (+1): ridged, swept up, back and out."""
    path = [(0.03, 0.135, 0.0), (0.04, 0.18, -0.015), (0.05, 0.22, -0.05), (0.065, 0.245, -0.095), (0.08, 0.25, -0.14), (0.092, 0.235, -0.175)]
    pts, radii = [], []
    n = 24
    for k in range(n + 1):
        t = k / n * (len(path) - 1)
        i = min(int(t), len(path) - 2)
        f = t - i
        a, b = path[i], path[i + 1]
        pts.append((side * (a[0] + (b[0] - a[0]) * f), a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f))
        radii.append((0.018 * (1 - k / n) + 0.002) * (1.08 if k % 2 else 1.0))
    return [tube(pts, radii, "item_horn", segs=12)]


def goat_cranium():
    parts = [ball((0.06, 0.058, 0.07), (0, 0.085, -0.02), "item_bone", segs=24, rings=14),
             ball((0.062, 0.02, 0.032), (0, 0.125, 0.028), "item_bone", segs=20, rings=8),
             cyl(0.03, 0.03, (0, 0.035, -0.035), "item_bone", segs=14),
             cyl(0.021, 0.02, (-0.03, 0.135, 0.0), "item_bone", segs=12),
             cyl(0.021, 0.02, (0.03, 0.135, 0.0), "item_bone", segs=12)]
    for s in (-1, 1):
        parts.append(ball(0.016, (0.04 * s, 0.103, 0.035), "black", segs=12, rings=8))
    return parts


GOAT_PARTS = {1: goat_snout, 2: lambda: goat_horn(-1), 3: lambda: goat_horn(1), 4: goat_cranium}
KEYS = {"Key": key_plain, "BloodKey": key_blood, "KidsRoomKey": key_kids, "StudyKey": key_study,
        "BathroomKey": key_bathroom, "GarageKey": key_garage}
# The house's keys are instances of Prefabs/Items/Key; each takes its own model there.
HOUSE_KEYS = {"KidsRoomKey": "Items/KidsRoomKey", "GarageKey": "Items/GarageKey",
              "StudyKey": "House/MasterBedroom/StudyKey", "BathroomKey": "House/Bathroom/BathroomKey"}
PEDESTAL = "House/Hall/GoatHeadPedestal/GoatHead"

# name: (builder, prefab whose Model collider it fills, axes stretched to fill it exactly)
MODELS = {name: (fn, "Key" if name in HOUSE_KEYS else name, "xz") for name, fn in KEYS.items()}
MODELS.update({
    "Hammer": (hammer, "Hammer", "xz"), "Wrench": (wrench, "Wrench", "xz"), "Screwdriver": (screwdriver, "Screwdriver", "xyz"),
    "Stick": (stick, "Stick", "xyz"), "Axe": (axe, "Axe", "xz"), "FireExtinguisher": (fire_extinguisher, "FireExtinguisher", "xyz"),
    "CutterKit": (cutter_kit, "CutterKit", "xyz"), "Lighter": (lighter, "Lighter", "xyz"),
    "Doll": (doll, "Doll", "xyz"), "RabbitDoll": (rabbit_doll, "RabbitDoll", "xyz"), "MusicBox": (music_box, "MusicBox", "xyz"),
    "SnowGlobe": (snow_globe, "SnowGlobe", "xyz"),
})
for _i, _fn in GOAT_PARTS.items():
    MODELS["GoatHeadPart%d" % _i] = (_fn, "GoatHeadPart%d" % _i, "")
MODELS["LighterFlame"] = (lighter_flame, None, "")


def glass(mat):
    """Alpha-blended, one layer: the snow globe's dome."""
    mat.blend_method = "BLEND"
    mat.show_transparent_back = False
    mat.use_backface_culling = True
    mat.node_tree.nodes["Principled BSDF"].inputs["Alpha"].default_value = mat.diffuse_color[3]


def build(name, report):
    fn, prefab, stretch = MODELS[name]
    common.reset()
    parts_list = fn()
    size = None
    if prefab:
        _, size = collider(prefab)
    elif not stretch:
        lo, hi = bounds(parts_list)
        size = list(hi - lo)
    ob = model(name, parts_list, size, stretch, report)
    for m in ob.data.materials:
        if m.diffuse_color[3] < 1:
            glass(m)
    common.export_glb(os.path.join(OUT, name + ".glb"), [ob])


def goat_assembly():
    """Where each part's origin sits on the pedestal: (base centre, size) in GoatHead's space."""
    out = {}
    for i, fn in GOAT_PARTS.items():
        lo, hi = bounds(fn())
        out[i] = ([(lo.x + hi.x) / 2, lo.y, (lo.z + hi.z) / 2], list(hi - lo))
    return out


def r3(v):
    return [round(float(x), 4) + 0.0 for x in v]


def write_dressing():
    import build_gameplay
    scene = build_gameplay.scene()
    index = {}

    def walk(objs, prefix):
        for o in objs:
            p = prefix + (o.get("name") or os.path.basename(o.get("prefab", "")))
            index[p] = o
            walk(o.get("children", []), p + "/")
    walk(scene["objects"], "")
    dress = {}
    for i, (base, _) in goat_assembly().items():
        path = "%s/Part%d" % (PEDESTAL, i)
        if path not in index:
            raise SystemExit("items: no %s in the house" % path)
        pos = index[path].get("position", [0, 0, 0])
        dress[path] = {"model": "models/items/GoatHeadPart%d.glb" % i, "offset": r3([b - p for b, p in zip(base, pos)])}
    overrides = {path: {"Model": {"MeshRenderer": {"model": "models/items/%s.glb" % name}}} for name, path in HOUSE_KEYS.items()}
    os.makedirs(os.path.dirname(DRESSING), exist_ok=True)
    with open(DRESSING, "w") as f:
        json.dump({"dress": dress, "overrides": overrides}, f, indent=1, sort_keys=True)
        f.write("\n")
    print("wrote", os.path.relpath(DRESSING, common.ROOT))


def main():
    names = common.args() or list(MODELS)
    report = {}
    for name in names:
        if name not in MODELS:
            raise SystemExit("items: no model named %s (known: %s)" % (name, ", ".join(MODELS)))
        build(name, report)
    for name, r in report.items():
        print("%-18s modelled %s stretched %s" % (name, r["size"], r["stretch"]))
    if not common.args():
        common.reset()
        write_dressing()


main()
