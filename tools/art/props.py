"""The house's puzzle props and lights: the goat head and its pedestal, the Ouija board and its
candles, lamps. Model space as in furniture_models.py (game axes, origin at the base centre);
a hanging lamp's origin is its ceiling mount, the model hanging below it.
"""
import math
import random

from furniture_kit import Part
from furniture_models import Faced


# --- the goat head -------------------------------------------------------------------------------
def pedestal(o):
    w, h, d = o.size
    p = Part("GoatHeadPedestal")
    p.box((w, 0.12, d), (0, 0.06, 0), "stone", 0.02)
    p.box((w - 0.06, 0.05, d - 0.06), (0, 0.145, 0), "stone", 0.01)
    p.box((w - 0.16, h - 0.3, d - 0.16), (0, 0.17 + (h - 0.3) / 2, 0), "stone", 0.015, top=(w - 0.2, d - 0.2))
    p.box((w - 0.08, 0.04, d - 0.08), (0, h - 0.11, 0), "stone", 0.01)
    p.box((w, 0.08, d), (0, h - 0.04, 0), "stone", 0.02)
    # a carved band of notches round the shaft
    for i in range(4):
        for k in range(-2, 3):
            a = i * 90
            x, z = (k * 0.07, (d - 0.18) / 2 + 0.004) if a in (0, 180) else ((w - 0.18) / 2 + 0.004, k * 0.07)
            if a >= 180:
                x, z = -x, -z
            p.box((0.03 if a in (0, 180) else 0.01, 0.09, 0.01 if a in (0, 180) else 0.03), (x, h * 0.62, z), "blood")
    return [p]


def goat_mount(o):
    """The iron stand the head's parts are set on: a plate on the pedestal, two uprights and a
    yoke behind, a spike for the skull. Fills the head's reach (its collider)."""
    c, s = o.box
    m = Part("GoatHeadMount")
    # model y 0 is the collider's bottom, 5 cm below the pedestal top
    y0 = -(c[1] - s[1] / 2)
    m.box((0.5, 0.025, 0.5), (0, y0 + 0.0125, 0), "metal_rust", 0.006)
    m.lathe([(0.18, y0 + 0.025), (0.18, y0 + 0.03), (0.0, y0 + 0.03)], (0, 0, 0), "blood", 20)
    for sx in (-1, 1):
        m.tube([(sx * 0.22, y0 + 0.02, -0.2), (sx * 0.22, y0 + 0.45, -0.2), (sx * 0.2, y0 + 0.6, -0.16),
                (sx * 0.1, y0 + 0.66, -0.13), (0, y0 + 0.67, -0.13)], 0.012, "metal_rust", 6)
        m.cyl(0.008, (sx * 0.22, y0 + 0.3, -0.2), (sx * 0.06, y0 + 0.2, -0.1), "metal_rust", 5)
    m.cyl(0.012, (0, y0 + 0.02, 0), (0, y0 + 0.16, 0), "metal_rust", 6, r1=0.003)
    return [m]


def goat_part(name, o):
    """One placed part of the goat's head, in its own object's space (origin at the base of its
    shape's box)."""
    sx, sy, sz = o.shapes[0]["size"]
    p = Part(name)
    if name == "GoatSkull":
        p.sphere(0.14, (0, 0.15, -0.01), "bone", 16, 10, (1.0, 0.95, 1.05))
        p.sphere(0.1, (0, 0.23, 0.05), "bone", 12, 8, (1.2, 0.6, 1.0))  # brow
        for x in (-1, 1):
            p.sphere(0.045, (x * 0.075, 0.15, 0.11), "black", 10, 6)
            p.sphere(0.035, (x * 0.13, 0.2, -0.02), "bone", 8, 5, (0.6, 1.4, 1.0))  # ears' roots
        p.box((0.16, 0.08, 0.1), (0, 0.04, 0.09), "bone", 0.02)
    elif name == "GoatSnout":
        p.lathe([(0.085, 0.0), (0.08, 0.06), (0.065, 0.14), (0.045, 0.2), (0.0, 0.22)], (0, 0.09, -0.11), "bone", 12,
                axis=(0, -0.25, 1), scale=(1.0, 0.8))
        for x in (-1, 1):
            p.sphere(0.012, (x * 0.02, 0.08, 0.1), "black", 6, 4)
        for i in range(6):
            x = -0.05 + 0.02 * i
            p.box((0.012, 0.02, 0.012), (x, 0.03, 0.06 - abs(x) * 0.6), "bone")
        p.box((0.12, 0.02, 0.16), (0, 0.01, -0.02), "bone", 0.006)
    else:
        side = -1 if name == "GoatHornLeft" else 1
        pts, radii = [], []
        for i in range(9):
            t = i / 8
            a = math.radians(-10 + 150 * t)
            pts.append((side * (0.01 + 0.05 * t), 0.02 + math.sin(a) * 0.14 + 0.1 * t, -math.cos(a) * 0.05 + 0.05 - 0.14 * t))
            radii.append(0.03 * (1 - t) + 0.004)
        p.tube(pts, 0.03, "bone", 8, radii)
        for i in range(1, 7):
            k = i / 8
            x, y, z = pts[i]
            p.lathe([(radii[i] * 1.12, -0.004), (radii[i] * 1.12, 0.004)], (x, y, z), "bone", 8,
                    axis=(pts[i + 1][0] - pts[i - 1][0], pts[i + 1][1] - pts[i - 1][1], pts[i + 1][2] - pts[i - 1][2]))
            del k
    return [p]


# --- the Ouija table -----------------------------------------------------------------------------
def ouija_board(o):
    """The board (pale letters in two arcs, numbers, sun and moon, yes and no) and a planchette."""
    sx, sy, sz = o.shapes[0]["size"]
    b = Part("Board")
    b.box((sx, sy, sz), (0, sy / 2, 0), "wood_light", 0.006)
    top = sy
    rng = random.Random(3)
    # letters: two arcs of little pale marks, each mark a few strokes
    for row, (radius, n) in enumerate(((0.34, 13), (0.27, 13))):
        for i in range(n):
            a = math.radians(150 - 120 * i / (n - 1))
            x, z = math.cos(a) * radius, math.sin(a) * radius * 0.72 - 0.12
            strokes = rng.randint(2, 3)
            for k in range(strokes):
                if rng.random() < 0.5:
                    b.box((0.006, 0.002, 0.035), (x + (k - 1) * 0.012, top + 0.001, z), "bone")
                else:
                    b.box((0.028, 0.002, 0.006), (x, top + 0.001, z + (k - 1) * 0.014), "bone")
    for i in range(10):
        x = -0.27 + 0.06 * i
        b.box((0.01, 0.002, 0.03), (x, top + 0.001, -0.2), "bone")
        b.box((0.022, 0.002, 0.006), (x + 0.006, top + 0.001, -0.186), "bone")
    b.lathe([(0.045, top), (0.045, top + 0.002)], (-0.36, 0, 0.22), "bone", 14)
    b.lathe([(0.04, top), (0.04, top + 0.002)], (0.36, 0, 0.22), "bone", 14)
    b.lathe([(0.034, top + 0.0005), (0.034, top + 0.0025)], (0.375, 0, 0.235), "wood_light", 14)
    for x in (-0.33, 0.33):
        b.box((0.1, 0.002, 0.035), (x, top + 0.001, 0.06), "bone")
    b.box((0.3, 0.002, 0.03), (0, top + 0.001, -0.25), "bone")
    p = Part("Planchette")
    pts = [(0, 0.09), (0.05, 0.05), (0.065, -0.02), (0.04, -0.06), (0, -0.065), (-0.04, -0.06), (-0.065, -0.02),
           (-0.05, 0.05)]
    p.prism(pts, 0.004, 0.016, "wood_dark", 0.003)
    for x, z in ((0.04, -0.045), (-0.04, -0.045), (0, 0.07)):
        p.cyl(0.007, (x, 0, z), (x, 0.006, z), "brass", 6)
    p.lathe([(0.02, 0.016), (0.02, 0.019)], (0, 0, 0.01), "glass", 12)
    return [b, p]


def candle_wax(*_):
    """A candle in a brass dish with a drip or two; origin at the dish's base."""
    c = Part("CandleWax")
    c.lathe([(0.0, 0.0), (0.06, 0.0), (0.065, 0.012), (0.05, 0.014), (0.018, 0.016), (0.0, 0.016)], (0, 0, 0), "brass", 16)
    c.lathe([(0.032, 0.014), (0.034, 0.03), (0.034, 0.22), (0.03, 0.245), (0.022, 0.255), (0.0, 0.255)], (0, 0, 0),
            "wax", 12)
    for a, y, l in ((30, 0.2, 0.07), (160, 0.23, 0.12), (260, 0.18, 0.04)):
        r = math.radians(a)
        x, z = math.cos(r) * 0.034, math.sin(r) * 0.034
        c.tube([(x, y, z), (x * 1.05, y - l * 0.5, z * 1.05), (x * 1.02, y - l, z * 1.02)], 0.007, "wax", 5,
               radii=[0.008, 0.007, 0.005])
    c.cyl(0.002, (0, 0.25, 0), (0, 0.275, 0), "black", 4)
    return [c]


def candle_flame(*_):
    f = Part("CandleFlame")
    f.lathe([(0.0, 0.0), (0.009, 0.008), (0.012, 0.02), (0.009, 0.04), (0.004, 0.058), (0.0, 0.07)], (0, 0, 0), "flame",
            10)
    return [f]


# --- lamps ------------------------------------------------------------------------------------
def _cord(p, drop, rose_mat="plaster"):
    p.lathe([(0.05, -0.02), (0.055, -0.005), (0.05, 0.0), (0.0, 0.0)], (0, 0, 0), "wood_painted", 14)
    p.cyl(0.004, (0, -0.02, 0), (0, -drop, 0), "black", 4)


def _bulb(p, y):
    p.cyl(0.014, (0, y + 0.05, 0), (0, y + 0.02, 0), "brass", 8)
    p.sphere(0.03, (0, y, 0), "lamp_glow", 10, 6, (1, 1.2, 1))


def pendant_lamp(*_):
    """A fabric drum shade on a long cord over the Ouija table; the bulb sits at the lamp's
    object (1.0 m below the ceiling), origin at the ceiling."""
    drop = 0.99
    p = Part("PendantLamp")
    _cord(p, drop - 0.05)
    _bulb(p, -drop)
    p.lathe([(0.17, -drop - 0.1), (0.17, -drop - 0.098), (0.155, -drop + 0.06), (0.155, -drop + 0.062)], (0, 0, 0),
            "linen", 20)
    p.lathe([(0.158, -drop - 0.1), (0.158, -drop + 0.06)], (0, 0, 0), "linen", 20)  # inner face (opaque shell)
    for i in range(3):
        a = math.radians(i * 120)
        p.cyl(0.002, (0, -drop + 0.05, 0), (math.cos(a) * 0.155, -drop + 0.06, math.sin(a) * 0.155), "brass", 3)
    return [p]


def ceiling_lamp(kind, drop):
    """A ceiling lamp of the given kind whose bulb is `drop` below the ceiling; origin at the
    ceiling mount."""
    p = Part("CeilingLamp" + kind.capitalize())
    y = -drop
    if kind == "flush":
        p.lathe([(0.16, 0.0), (0.16, -0.01), (0.0, -0.01)], (0, 0, 0), "brass", 20)
        p.lathe([(0.14, -0.01), (0.13, -0.05), (0.09, -0.09), (0.0, -0.105)], (0, 0, 0), "lamp_glow", 20)
        return [p]
    _cord(p, drop - 0.04)
    if kind == "shade":  # a pleated fabric cone
        _bulb(p, y)
        n = 24
        prof = [(0.1, y + 0.1), (0.24, y - 0.1)]
        p.lathe([(r, h) for r, h in prof], (0, 0, 0), "linen", n)
        p.lathe([(0.235, y - 0.1), (0.095, y + 0.1)], (0, 0, 0), "linen", n)
        p.lathe([(0.1, y + 0.1), (0.1, y + 0.11)], (0, 0, 0), "brass", n)
    elif kind == "enamel":  # a white enamelled dish
        _bulb(p, y)
        p.lathe([(0.03, y + 0.12), (0.05, y + 0.09), (0.2, y - 0.02), (0.26, y - 0.06)], (0, 0, 0), "porcelain", 20)
        p.lathe([(0.255, y - 0.06), (0.195, y - 0.025), (0.045, y + 0.085)], (0, 0, 0), "porcelain", 20)
        p.lathe([(0.04, y + 0.12), (0.035, y + 0.16)], (0, 0, 0), "metal", 10)
    elif kind == "cage":  # a bulb in a wire cage
        _bulb(p, y)
        for i in range(6):
            a = math.radians(i * 60)
            c, s = math.cos(a), math.sin(a)
            p.tube([(c * 0.03, y + 0.06, s * 0.03), (c * 0.07, y + 0.02, s * 0.07), (c * 0.07, y - 0.05, s * 0.07),
                    (0, y - 0.08, 0)], 0.003, "metal", 3)
        p.cyl(0.03, (0, y + 0.06, 0), (0, y + 0.1, 0), "metal", 10)
    elif kind == "globe":  # an opal glass globe
        p.lathe([(0.06, y + 0.16), (0.06, y + 0.12)], (0, 0, 0), "brass", 12)
        p.sphere(0.13, (0, y, 0), "lamp_glow", 16, 10)
    elif kind == "lantern":  # a child's paper star lantern
        p.sphere(0.15, (0, y, 0), "lamp_glow", 8, 6)
        for i in range(5):
            a = math.radians(i * 72)
            p.cyl(0.05, (math.cos(a) * 0.08, y, math.sin(a) * 0.08), (math.cos(a) * 0.22, y, math.sin(a) * 0.22),
                  "paper", 4, r1=0.0)
    return [p]
