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
            p.box((0.03 if a in (0, 180) else 0.01, 0.09, 0.01 if a in (0, 180) else 0.03), (x, h * 0.62, z), "black")
    return [p]


def goat_mount(o):
    """The iron stand the head's parts are set on: a plate on the pedestal, two uprights and a
    yoke behind, a spike for the skull. Fills the head's reach (its collider)."""
    c, s = o.box
    m = Part("GoatHeadMount")
    # model y 0 is the collider's bottom, 5 cm below the pedestal top
    y0 = -(c[1] - s[1] / 2)
    m.box((0.5, 0.025, 0.5), (0, y0 + 0.0125, 0), "metal_rust", 0.006)
    m.tube([(math.cos(math.radians(a)) * 0.18, y0 + 0.026, math.sin(math.radians(a)) * 0.18) for a in range(0, 361, 15)],
           0.006, "blood", 4)
    for sx in (-1, 1):
        m.tube([(sx * 0.22, y0 + 0.02, -0.2), (sx * 0.22, y0 + 0.45, -0.2), (sx * 0.2, y0 + 0.6, -0.16),
                (sx * 0.1, y0 + 0.66, -0.13), (0, y0 + 0.67, -0.13)], 0.012, "metal_rust", 6)
        m.cyl(0.008, (sx * 0.22, y0 + 0.3, -0.2), (sx * 0.06, y0 + 0.2, -0.1), "metal_rust", 5)
    m.cyl(0.012, (0, y0 + 0.02, 0), (0, y0 + 0.16, 0), "metal_rust", 6, r1=0.003)
    return [m]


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


# --- the study's buck ------------------------------------------------------------------------
def buck(o):
    """The mounted buck on the north wall, holding the rabbit doll. The Grip (its forelegs, curled
    round the doll) fills the grip's collider; the Head (plaque, neck, head and antlers) rises
    above it. Object space: the doll at the origin, the wall at z = +0.18, the room to -z."""
    c, s = o.box
    y0 = c[1] - s[1] / 2  # model y 0 is the grip's bottom
    g, h = Part("Grip"), Part("Head")
    fur, dark = "leather", "black"
    for sx in (-1, 1):
        pts = [(sx * 0.1, 0.2, 0.09), (sx * 0.12, 0.1, 0.03), (sx * 0.12, -0.02, -0.04), (sx * 0.1, -0.12, -0.09),
               (sx * 0.06, -0.17, -0.1)]
        g.tube([(x, y - y0, z) for x, y, z in pts], 0.03, fur, 8, radii=[0.035, 0.03, 0.027, 0.024, 0.022])
        g.sphere(0.03, (sx * 0.045, -0.18 - y0, -0.1), dark, 8, 5, (0.8, 1.0, 1.3))
    # head: a plaque on the wall, the chest and neck out of it, the head bowed over the doll;
    # the ceiling is only 0.7 m over the doll, so the antlers spread out sideways
    wall = 0.18
    from furniture_kit import panel
    shield = [(-0.22, -0.02), (0.22, -0.02), (0.27, 0.3), (0.18, 0.56), (0.0, 0.62), (-0.18, 0.56), (-0.27, 0.3)]
    panel(h, [(x, y - y0) for x, y in shield], wall - 0.035, wall, "wood_dark", "xy")
    h.sphere(0.15, (0, 0.27 - y0, 0.06), fur, 14, 10, (1.0, 0.95, 0.6))  # chest
    h.lathe([(0.1, 0.0), (0.085, 0.1), (0.075, 0.17)], (0, 0.33 - y0, 0.08), fur, 12, axis=(0, 0.25, -1))
    hc = (0, 0.43 - y0, -0.12)
    h.sphere(0.085, hc, fur, 14, 10, (0.85, 0.9, 1.1))
    h.lathe([(0.065, 0.0), (0.055, 0.08), (0.04, 0.15), (0.0, 0.17)], (0, hc[1] - 0.01, hc[2] - 0.04), fur, 12,
            axis=(0, -0.7, -1), scale=(0.8, 1.0))
    h.sphere(0.02, (0, hc[1] - 0.13, hc[2] - 0.14), dark, 8, 5)
    for sx in (-1, 1):
        h.sphere(0.016, (sx * 0.06, hc[1] + 0.01, hc[2] - 0.06), dark, 8, 5)
        h.lathe([(0.028, 0.0), (0.032, 0.045), (0.0, 0.11)], (sx * 0.07, hc[1] + 0.05, hc[2] + 0.02), fur, 8,
                axis=(sx * 1.0, 0.25, 0.3), scale=(1.0, 0.4))
        base = (sx * 0.04, hc[1] + 0.07, hc[2])
        beam = [base, (sx * 0.13, base[1] + 0.07, base[2] + 0.01), (sx * 0.24, base[1] + 0.13, base[2] - 0.02),
                (sx * 0.34, base[1] + 0.16, base[2] - 0.08), (sx * 0.4, base[1] + 0.17, base[2] - 0.16)]
        h.tube(beam, 0.014, "bone", 6, radii=[0.018, 0.015, 0.012, 0.009, 0.004])
        for i, up in ((1, 0.09), (2, 0.1), (3, 0.07)):
            p = beam[i]
            h.tube([p, (p[0] + sx * 0.01, p[1] + up * 0.6, p[2] - 0.04), (p[0] + sx * 0.02, p[1] + up, p[2] - 0.07)], 0.007,
                   "bone", 5, radii=[0.009, 0.006, 0.003])
    return [g, h]


# --- the master bedroom's picture ----------------------------------------------------------------
def picture(o):
    """A gilt-framed portrait of a woman on the west wall (front to +x), dark with age."""
    d, hh, w = o.size
    p = Part("Picture")
    f = Faced(p, "+x")
    fw = 0.07
    for (x0, x1, y0, y1) in ((-w / 2, w / 2, 0, fw), (-w / 2, w / 2, hh - fw, hh), (-w / 2, -w / 2 + fw, fw, hh - fw),
                             (w / 2 - fw, w / 2, fw, hh - fw)):
        f.slab(x0, x1, y0, y1, -d / 2, d / 2 - 0.01, "brass", 0.012)
    f.slab(-w / 2 + fw, w / 2 - fw, fw, hh - fw, -d / 2, -d / 2 + 0.02, "leather")
    from furniture_kit import panel
    z = -d / 2 + 0.02
    # the sitter: shoulders in an ivory gown, a pale face, dark hair falling round it
    sh = [(-0.28, fw), (0.28, fw), (0.24, 0.3), (0.12, 0.38), (-0.12, 0.38), (-0.24, 0.3)]
    hair = [(math.cos(math.radians(a)) * 0.13, 0.5 + math.sin(math.radians(a)) * 0.17) for a in range(0, 360, 30)]
    hair = [(x, max(y, 0.3)) for x, y in hair]
    face = [(math.cos(math.radians(a)) * 0.075, 0.5 + math.sin(math.radians(a)) * 0.1) for a in range(0, 360, 30)]
    for outline, mat, dz in ((sh, "linen", 0.002), (hair, "black", 0.003), (face, "bone", 0.004)):
        pts = [f._pt((u, v, 0)) for u, v in outline]
        panel(p, [(q[2], q[1]) for q in pts], f._pt((0, 0, z))[0], f._pt((0, 0, z + dz))[0], mat, "zy")
    return [p]


def screw(o):
    """The screw the picture hangs from (head to +x, into the wall behind)."""
    s = Part("Screw")
    h = o.size[1]
    s.cyl(0.016, (-0.012, h / 2, 0), (0.004, h / 2, 0), "steel", 10)
    s.cyl(0.004, (-0.02, h / 2, 0), (-0.012, h / 2, 0), "steel", 5)
    s.box((0.004, 0.004, 0.02), (0.005, h / 2, 0), "black")
    return [s]


# --- glass ---------------------------------------------------------------------------------------
def shards(name, o, mat, plane, seed, centre=(0.1, 0.15)):
    """A pane as jagged shards starred from one point of impact, hairline gaps between them, so
    it reads as cracked and falls as pieces. Origin at the pane's bottom centre."""
    from furniture_kit import panel
    sx, sy, sz = o.shapes[0]["size"]
    if plane == "xy":
        w, t = sx, sz
    else:
        w, t = sz, sx
    hgt = sy
    rng = random.Random(seed)
    p = Part(name)
    cx, cy = centre[0] * w, hgt / 2 + centre[1] * hgt
    rays = sorted(rng.uniform(0, 360) for _ in range(9))
    rect = [(-w / 2, 0), (w / 2, 0), (w / 2, hgt), (-w / 2, hgt)]

    def hit(a):
        dx, dy = math.cos(math.radians(a)), math.sin(math.radians(a))
        ts = []
        for bound, comp, d in ((-w / 2, cx, dx), (w / 2, cx, dx)):
            if abs(d) > 1e-9:
                ts.append((bound - comp) / d)
        for bound, comp, d in ((0, cy, dy), (hgt, cy, dy)):
            if abs(d) > 1e-9:
                ts.append((bound - comp) / d)
        t_ = min(x for x in ts if x > 0)
        return (cx + dx * t_, cy + dy * t_)

    def corner_angle(q):
        return math.degrees(math.atan2(q[1] - cy, q[0] - cx)) % 360

    ring_r = min(w, hgt) * 0.22
    for i, a0 in enumerate(rays):
        a1 = rays[(i + 1) % len(rays)] + (360 if i + 1 == len(rays) else 0)
        corners = sorted((corner_angle(q) + (360 if corner_angle(q) < a0 else 0), q) for q in rect)
        mid = [q for ang, q in corners if a0 < ang < a1]
        outer = [hit(a0)] + mid + [hit(a1)]
        inner = [(cx + math.cos(math.radians(a)) * ring_r, cy + math.sin(math.radians(a)) * ring_r) for a in (a1, a0)]
        for pts in ([(cx, cy), inner[1], inner[0]], outer + inner):
            mx = sum(q[0] for q in pts) / len(pts)
            my = sum(q[1] for q in pts) / len(pts)
            shrunk = [(mx + (q[0] - mx) * 0.985 - 0.0, my + (q[1] - my) * 0.985) for q in pts]
            shrunk = [(min(max(u, -w / 2 + 0.002), w / 2 - 0.002), min(max(v, 0.002), hgt - 0.002)) for u, v in shrunk]
            panel(p, shrunk, -t / 2, t / 2, mat, plane)
    return [p]


def mirror_frame():
    """The frame round the bathroom mirror (front to +x), in the mirror's own space with its
    origin at the glass's bottom centre."""
    f = Part("MirrorFrame")
    w, h = 0.7, 0.8
    fw = 0.05
    for (z0, z1, y0, y1) in ((-w / 2 - fw, w / 2 + fw, -fw, 0), (-w / 2 - fw, w / 2 + fw, h, h + fw),
                             (-w / 2 - fw, -w / 2, 0, h), (w / 2, w / 2 + fw, 0, h)):
        f.slab(-0.04, 0.03, y0, y1, z0, z1, "wood_painted", 0.01)
    f.slab(-0.04, -0.025, 0, h, -w / 2, w / 2, "black")
    f.slab(-0.04, 0.1, -fw - 0.02, -fw, -w / 2, w / 2, "porcelain", 0.005)
    f.lathe([(0.0, 0), (0.025, 0), (0.028, 0.09), (0.02, 0.1), (0.0, 0.1)], (0.05, -fw, 0.2), "glass", 10)
    return [f]


# --- the electric box ----------------------------------------------------------------------------
def electric_box(o):
    """The fuse box on the utility room's north wall (front to -z), a pilot lamp and a lever; its
    cables leave from the top (the Cables node runs them up the wall and under the ceiling)."""
    w, h, d = o.size
    b = Part("ElectricBox")
    f = Faced(b, "-z")
    f.slab(-w / 2, w / 2, -h / 2, h / 2 - 0.05, -d / 2, d / 2 - 0.03, "metal", 0.01)
    f.box((w - 0.04, h - 0.1, 0.02), (0, -0.03, d / 2 - 0.02), "metal", 0.006)
    f.box((w - 0.2, 0.18, 0.005), (0, 0.2, d / 2 - 0.008), "glass")
    f.sphere(0.018, (0.2, 0.3, d / 2 - 0.01), "flame", 8, 5)
    f.box((0.14, 0.1, 0.004), (-0.16, -0.2, d / 2 - 0.008), "paper")
    f.box((0.02, 0.02, 0.004), (-0.16, -0.2, d / 2 - 0.005), "black", 0, rot=(0, 0, 45))
    f.box((0.04, 0.12, 0.04), (w / 2 - 0.06, -0.1, d / 2), "black", 0.01)
    f.cyl(0.012, (w / 2 - 0.06, -0.06, d / 2 + 0.02), (w / 2 - 0.06, 0.03, d / 2 + 0.03), "steel", 6)
    for x in (-0.18, -0.06, 0.06, 0.18):
        f.cyl(0.02, (x, h / 2 - 0.05, -0.02), (x, h / 2, -0.02), "black", 8)
    return [b]


def electric_cables(o):
    """The box's cables: four black runs up the wall and along under the ceiling into the
    garage's side (origin at the box's top, wall at z = +0.1)."""
    c = Part("Cables")
    h = o.size[1]
    ceiling = 3.0 - 1.5 - h / 2 - 0.08
    for i, x in enumerate((-0.18, -0.06, 0.06, 0.18)):
        z = 0.02 + 0.015 * i
        pts = [(x, 0.0, 0.02), (x, 0.1, 0.03 + 0.01 * i), (x * 0.4, 0.35, z + 0.03), (x * 0.3, ceiling - 0.1 - 0.03 * i, z + 0.03),
               (0.2, ceiling - 0.03 * i, z + 0.03), (1.4, ceiling - 0.03 * i + 0.02, z + 0.03)]
        c.tube(pts, 0.012, "black", 6)
    for y in (0.5, 0.9):
        c.box((0.1, 0.02, 0.03), (0.0, y, 0.07), "metal", 0.004)
    return [c]


# --- the ritual room -------------------------------------------------------------------------------
def cage(o):
    """Lily's cage: an iron frame, bars all round, a door on the front (-z) with the lock's hasp."""
    c_, s = o.box
    w, h, d = s
    c = Part("LilyCage")
    iron = "metal_rust"
    for y in (0.03, h - 0.03, h * 0.55):
        ring = [(-w / 2, y, -d / 2), (w / 2, y, -d / 2), (w / 2, y, d / 2), (-w / 2, y, d / 2), (-w / 2, y, -d / 2)]
        c.tube(ring, 0.025 if y != h * 0.55 else 0.015, iron, 4)
    c.slab(-w / 2, w / 2, h - 0.03, h, -d / 2, d / 2, iron)
    c.slab(-w / 2, w / 2, 0, 0.03, -d / 2, d / 2, "wood_dark")
    n = 12
    for i in range(n + 1):
        t = -w / 2 + w * i / n
        for (x, z) in ((t, -d / 2), (t, d / 2), (-w / 2, t), (w / 2, t)):
            c.cyl(0.011, (x, 0.03, z), (x, h - 0.03, z), iron, 5)
    # a door frame on the front, its hinges and the hasp the lock closes
    c.tube([(-0.3, 0.05, -d / 2 - 0.02), (-0.3, 1.5, -d / 2 - 0.02), (0.3, 1.5, -d / 2 - 0.02), (0.3, 0.05, -d / 2 - 0.02)],
           0.02, iron, 4)
    for y in (0.3, 1.3):
        c.cyl(0.025, (-0.32, y - 0.05, -d / 2 - 0.02), (-0.32, y + 0.05, -d / 2 - 0.02), iron, 8)
    # a thin blanket and a tin bowl on the floor inside
    c.box((0.6, 0.02, 0.5), (0.15, 0.04, 0.25), "fabric_quilt", 0.008, rot=(0, 12, 0))
    c.lathe([(0.0, 0.03), (0.08, 0.03), (0.1, 0.07), (0.095, 0.07), (0.075, 0.035), (0.0, 0.035)], (-0.35, 0, -0.2),
            "metal", 12)
    return [c]


def ritual_lock(o):
    """The lock on the cage's door (front to -z): an iron plate marked in blood, a heavy padlock
    with a keyhole hanging from it."""
    w, h, d = o.size
    k = Part("RitualLock")
    f = Faced(k, "-z")
    f.slab(-w / 2, w / 2, 0, h, -d / 2, -d / 2 + 0.02, "metal_rust", 0.005)
    for i in range(6):
        a = math.radians(i * 60 + 15)
        f.box((0.012, 0.1, 0.002), (math.cos(a) * 0.09, h / 2 + math.sin(a) * 0.09, -d / 2 + 0.021), "blood", 0,
              rot=(0, 0, i * 60 + 15))
    f.lathe([(0.04, 0.0), (0.04, 0.012), (0.0, 0.013)], (0, h / 2, -d / 2 + 0.02), "metal_rust", 12, axis=(0, 0, 1))
    f.tube([(-0.045, h / 2 - 0.02, -d / 2 + 0.05), (-0.045, h / 2 + 0.05, -d / 2 + 0.05), (0.0, h / 2 + 0.085, -d / 2 + 0.05),
            (0.045, h / 2 + 0.05, -d / 2 + 0.05), (0.045, h / 2 - 0.02, -d / 2 + 0.05)], 0.012, "steel", 6)
    f.slab(-0.075, 0.075, 0.01, h / 2 - 0.02, -d / 2 + 0.03, d / 2, "metal_rust", 0.01)
    f.box((0.015, 0.04, 0.004), (0, 0.08, d / 2), "black")
    f.lathe([(0.012, 0.0), (0.012, 0.004)], (0, 0.105, d / 2 - 0.002), "black", 8, axis=(0, 0, 1))
    return [k]


def ritual_glow(drop):
    """An iron ring of candle stubs hung on chains under the ritual room's ceiling (origin at the
    ceiling); the room's red light is at its middle."""
    g = Part("RitualGlow")
    y = -drop
    ring = [(math.cos(math.radians(a)) * 0.35, y, math.sin(math.radians(a)) * 0.35) for a in range(0, 361, 20)]
    g.tube(ring, 0.015, "metal_rust", 5)
    for i in range(3):
        a = math.radians(i * 120 + 30)
        g.cyl(0.006, (math.cos(a) * 0.35, y, math.sin(a) * 0.35), (0, -0.02, 0), "metal_rust", 4)
    g.lathe([(0.05, 0), (0.05, -0.02), (0.0, -0.02)], (0, 0, 0), "metal_rust", 10)
    rng = random.Random(66)
    for i in range(8):
        a = math.radians(i * 45 + 10)
        x, z = math.cos(a) * 0.35, math.sin(a) * 0.35
        hh = rng.uniform(0.04, 0.11)
        g.lathe([(0.03, y + 0.01), (0.03, y + 0.015)], (x, 0, z), "metal_rust", 8)
        g.lathe([(0.022, y + 0.015), (0.022, y + 0.015 + hh), (0.0, y + 0.02 + hh)], (x, 0, z), "wax", 8)
        g.lathe([(0.0, y + 0.02 + hh), (0.007, y + 0.03 + hh), (0.0, y + 0.06 + hh)], (x, 0, z), "flame", 6)
    return [g]


def candle_stubs():
    """Clusters of candle stubs on the ritual room's floor, along its walls and by the cage
    (origin at the middle of the room's floor)."""
    g = Part("RitualCandles")
    rng = random.Random(77)
    clusters = [(-2.1, 1.8), (2.1, 1.8), (-2.1, -0.9), (2.1, -0.9), (-0.9, 1.9), (0.9, 1.9), (-1.2, 0.2), (1.2, 0.2)]
    for cx, cz in clusters:
        for k in range(rng.randint(4, 7)):
            x, z = cx + rng.uniform(-0.18, 0.18), cz + rng.uniform(-0.15, 0.15)
            r = rng.uniform(0.015, 0.03)
            hh = rng.uniform(0.02, 0.12)
            g.lathe([(r * 1.6, 0), (r * 1.3, 0.006), (r, 0.01), (r, hh), (0.0, hh + 0.004)], (x, 0, z), "wax", 7)
            if rng.random() < 0.55:
                g.lathe([(0.0, hh), (0.006, hh + 0.012), (0.0, hh + 0.04)], (x, 0, z), "flame", 5)
    return [g]
