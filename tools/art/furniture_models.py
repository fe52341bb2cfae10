"""The house's furniture, built in model space (game axes, metres, origin at the base centre on
the floor). Each builder returns its nodes as furniture_kit Parts; sizes come from the object's
collider (`o.size`), so the model fills what the player bumps into. Front is +Z unless a builder
turns it (`face`): furniture against a wall faces into its room.
"""
import math
import random

from furniture_kit import Part, arc

WOOD, DARK, LIGHT, PAINT = "wood_dark", "wood_dark", "wood_light", "wood_painted"


class Faced:
    """Writes a part in a frame turned to face `face` ("+z", "-z", "+x", "-x"): builders draw
    with their front at +z and this turns every point (sizes are given front-relative)."""

    TURN = {"+z": 0, "-z": 180, "+x": 90, "-x": -90}

    def __init__(self, part, face="+z"):
        self.p = part
        self.deg = self.TURN[face]

    def _pt(self, p):
        a = math.radians(self.deg)
        c, s = round(math.cos(a)), round(math.sin(a))
        return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)

    def _size(self, s):
        return (s[2], s[1], s[0]) if self.deg in (90, -90) else tuple(s)

    def box(self, size, center, mat, bevel=0.0, rot=None, top=None):
        r = None
        if rot:
            r = (rot[0], rot[1] + self.deg, rot[2])
            return self.p.box(size, self._pt(center), mat, bevel, r, top)
        if top and self.deg in (90, -90):
            top = (top[1], top[0])
        return self.p.box(self._size(size), self._pt(center), mat, bevel, None, top)

    def slab(self, x0, x1, y0, y1, z0, z1, mat, bevel=0.0):
        return self.box((x1 - x0, y1 - y0, z1 - z0), ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), mat, bevel)

    def cyl(self, r, p0, p1, mat, segs=12, smooth=True, r1=None):
        return self.p.cyl(r, self._pt(p0), self._pt(p1), mat, segs, smooth, r1)

    def sphere(self, r, c, mat, segs=12, rings=8, scale=(1, 1, 1)):
        sc = self._size(scale)
        return self.p.sphere(r, self._pt(c), mat, segs, rings, sc)

    def tube(self, pts, r, mat, segs=6, radii=None):
        return self.p.tube([self._pt(q) for q in pts], r, mat, segs, radii)

    def lathe(self, profile, center, mat, segs=16, axis=(0, 1, 0), scale=(1, 1)):
        return self.p.lathe(profile, self._pt(center), mat, segs, self._pt(axis), True, scale)


def knob(f, x, y, z, mat="brass", r=0.015):
    f.sphere(r, (x, y, z + r * 0.6), mat, 8, 5)


def books(f, x0, x1, y, depth, z_back, rng, hmax=0.3, lean_end=True, mats=None):
    """A row of books standing on a shelf at height y, spines to +z, from x0 to x1."""
    mats = mats or ["leather", "linen", "fabric", "black", "paper", "leather", "fabric_quilt"]
    x = x0
    while x < x1 - 0.03:
        t = rng.uniform(0.02, 0.055)
        h = rng.uniform(0.55, 1.0) * hmax
        d = depth * rng.uniform(0.75, 0.95)
        if rng.random() < 0.08 and x + 0.12 < x1:  # a gap
            x += rng.uniform(0.04, 0.1)
            continue
        if x + t > x1:
            break
        f.box((t, h, d), (x + t / 2, y + h / 2, z_back + d / 2), rng.choice(mats))
        x += t + 0.002
    if lean_end and x < x1 - 0.15:
        h = hmax * 0.8
        f.box((0.03, h, depth * 0.85), (x + 0.02 + h * 0.25, y + h / 2 - 0.02, z_back + depth * 0.45), "leather",
              0.003, rot=(0, 0, -25))


# --- tables --------------------------------------------------------------------------------------
def table(name, w, d, h):
    """A 1960s table: a top over an apron with a drawer, tapered legs. Two nodes: the Top fills
    the top's box (the upper 0.36 m), the Legs run from there to the floor."""
    rng = random.Random(name)
    top, legs = Part("Top"), Part("Legs")
    cut = h - 0.36
    t = 0.035
    mat = LIGHT if name == "KitchenTable" else DARK
    top.box((w, t, d), (0, h - t / 2, 0), mat, 0.008)
    inset = 0.05
    ah = 0.11
    top.slab(-w / 2 + inset, w / 2 - inset, h - t - ah, h - t, -d / 2 + inset, d / 2 - inset, mat)
    leg = 0.055
    lx, lz = w / 2 - inset - leg / 2 + 0.005, d / 2 - inset - leg / 2 + 0.005
    for sx in (-1, 1):
        for sz in (-1, 1):
            x, z = sx * lx, sz * lz
            top.box((leg, h - t - cut, leg), (x, (cut + h - t) / 2, z), mat)
            legs.box((leg * 0.62, cut, leg * 0.62), (x, cut / 2, z), mat, top=(leg, leg))
            legs.box((leg * 0.66, 0.02, leg * 0.66), (x, 0.01, z), "brass")  # ferrule
    # a drawer in the apron's front (and back for the kitchen table)
    if name != "KitchenTable":
        dw = min(0.45, w * 0.45)
        top.box((dw, ah - 0.025, 0.012), (0, h - t - ah / 2, -d / 2 + inset - 0.004), mat, 0.003)
        knob(top, 0, h - t - ah / 2, -d / 2 + inset - 0.03, "brass", 0.012)
    # a shelf low between the nightstand's legs
    if name == "BedroomNightstand":
        legs.slab(-lx, lx, 0.12, 0.14, -lz, lz, mat)
    return [top, legs]


def ouija_table(o):
    """The round table: a top and apron (the Top node, the top's 0.1 m box) over a turned pedestal
    on three splayed feet (the Pedestal node)."""
    w = o.size[0]
    top_y = o.world[1] + o.size[1] / 2 - 0.54
    t = Part("Top")
    r = w / 2
    t.lathe([(r - 0.01, top_y - 0.04), (r, top_y - 0.03), (r, top_y - 0.008), (r - 0.008, top_y)], (0, 0, 0),
            DARK, 40)
    t.lathe([(r - 0.06, top_y - o.size[1]), (r - 0.06, top_y - 0.04)], (0, 0, 0), DARK, 32)
    p = Part("Pedestal")
    ph = top_y - o.size[1]
    p.lathe([(0.07, 0.12), (0.1, 0.16), (0.06, 0.22), (0.055, ph * 0.5), (0.09, ph * 0.62), (0.05, ph * 0.72),
             (0.06, ph * 0.9), (0.12, ph)], (0, 0, 0), DARK, 16)
    for i in range(3):
        a = math.radians(90 + i * 120)
        c, s = math.cos(a), math.sin(a)
        pts = [(c * 0.06, 0.2, s * 0.06), (c * 0.2, 0.12, s * 0.2), (c * 0.34, 0.03, s * 0.34), (c * 0.38, 0.015, s * 0.38)]
        p.tube(pts, 0.03, DARK, 6, radii=[0.04, 0.032, 0.024, 0.02])
    return [t, p]


# --- chairs (the four round the Ouija table are mismatched on purpose) -------------------------
SEAT = 0.52


def chair_ladder(o):
    c = Part("ChairNorth")
    hw, hd = 0.23, 0.22
    for sx in (-1, 1):
        c.cyl(0.02, (sx * hw, 0, hd), (sx * hw, SEAT - 0.03, hd), LIGHT, 10)
        c.cyl(0.022, (sx * hw, 0, -hd), (sx * hw, 1.06, -hd - 0.04), LIGHT, 10)
        c.sphere(0.024, (sx * hw, 1.07, -hd - 0.04), LIGHT, 8, 5)
        c.cyl(0.012, (sx * hw, 0.15, -hd), (sx * hw, 0.15, hd), LIGHT, 6)
    for y in (0.12, 0.2):
        c.cyl(0.012, (-hw, y, hd if y < 0.15 else -hd), (hw, y, hd if y < 0.15 else -hd), LIGHT, 6)
    # rush seat
    c.box((2 * hw + 0.02, 0.04, 2 * hd + 0.03), (0, SEAT - 0.02, 0), "fabric", 0.012)
    for y in (0.68, 0.82, 0.96):
        c.box((2 * hw - 0.02, 0.06, 0.018), (0, y, -hd - 0.03 * (y - 0.5)), LIGHT, 0.005, rot=(-4, 0, 0))
    return [c]


def chair_spindle(o):
    c = Part("ChairSouth")
    c.box((0.48, 0.045, 0.44), (0, SEAT - 0.022, 0.01), DARK, 0.015)
    for sx in (-1, 1):
        for sz in (-1, 1):
            c.cyl(0.018, (sx * 0.18, SEAT - 0.045, sz * 0.16), (sx * 0.24, 0, sz * 0.24), DARK, 8, r1=0.014)
    c.cyl(0.01, (-0.21, 0.18, 0.2), (0.21, 0.18, 0.2), DARK, 6)
    c.cyl(0.01, (-0.21, 0.18, -0.2), (0.21, 0.18, -0.2), DARK, 6)
    bow = [(math.cos(math.radians(a)) * 0.21, 0.72 + math.sin(math.radians(a)) * 0.3, -0.19) for a in range(0, 181, 15)]
    bow = [(x, y, z) for x, y, z in bow]
    bow.insert(0, (0.21, SEAT, -0.19))
    bow.append((-0.21, SEAT, -0.19))
    c.tube(bow, 0.016, DARK, 6)
    for i in range(5):
        x = -0.12 + 0.06 * i
        ytop = 0.72 + math.sqrt(max(0.0, 0.21 ** 2 - x * x)) * 0.3 / 0.21
        c.cyl(0.008, (x, SEAT, -0.18), (x, ytop - 0.01, -0.19), DARK, 6)
    return [c]


def chair_upholstered(o):
    c = Part("ChairEast")
    hw, hd = 0.24, 0.23
    for sx in (-1, 1):
        c.box((0.04, SEAT - 0.08, 0.04), (sx * (hw - 0.02), (SEAT - 0.08) / 2, hd - 0.02), WOOD, 0.004, top=(0.045, 0.045))
        c.box((0.04, 1.0, 0.04), (sx * (hw - 0.02), 0.5, -hd + 0.02), WOOD, 0.004)
    c.slab(-hw, hw, SEAT - 0.1, SEAT - 0.06, -hd, hd, WOOD)
    c.box((2 * hw + 0.01, 0.07, 2 * hd + 0.01), (0, SEAT - 0.035, 0.005), "linen", 0.025)
    c.box((2 * hw - 0.06, 0.34, 0.04), (0, 0.8, -hd + 0.02), "linen", 0.015)
    c.slab(-hw, hw, 0.96, 1.02, -hd, -hd + 0.04, WOOD, 0.01)
    c.slab(-hw, hw, 0.12, 0.15, -0.01, 0.01, WOOD)
    return [c]


def chair_bentwood(o):
    c = Part("ChairWest")
    c.lathe([(0.0, SEAT - 0.03), (0.21, SEAT - 0.03), (0.215, SEAT - 0.01), (0.21, SEAT), (0.0, SEAT)], (0, 0, 0.02),
            DARK, 20)
    for sx, sz in ((-1, 1), (1, 1)):
        c.tube([(sx * 0.15, SEAT - 0.03, sz * 0.16), (sx * 0.2, 0.25, sz * 0.2), (sx * 0.23, 0, sz * 0.23)], 0.015, DARK, 6)
    # the back legs run on up into the bent back loop
    for sx in (-1, 1):
        c.tube([(sx * 0.22, 0, -0.22), (sx * 0.18, SEAT - 0.02, -0.17), (sx * 0.17, 0.75, -0.21), (sx * 0.14, 0.92, -0.24),
                (sx * 0.05, 0.98, -0.25), (0, 0.985, -0.25)], 0.015, DARK, 6)
    ring = [(math.cos(math.radians(a)) * 0.2, 0.22, 0.02 + math.sin(math.radians(a)) * 0.2) for a in range(0, 361, 30)]
    c.tube(ring, 0.01, DARK, 6)
    inner = [(math.cos(math.radians(a)) * 0.12, 0.62 + math.sin(math.radians(a)) * 0.18, -0.2) for a in range(-10, 191, 20)]
    c.tube(inner, 0.01, DARK, 6)
    return [c]


# --- the living room ----------------------------------------------------------------------------
def sofa(o):
    """Seat (the box: frame, cushions) and Back (back cushions and arms, above the box)."""
    w, h, d = o.size
    s, b = Part("Seat"), Part("Back")
    red = "fabric_red"
    s.slab(-w / 2, w / 2, 0.1, 0.3, -d / 2, d / 2, red, 0.03)
    for sx in (-1, 1):
        for sz in (-1, 1):
            s.box((0.05, 0.1, 0.05), (sx * (w / 2 - 0.08), 0.05, sz * (d / 2 - 0.08)), DARK, top=(0.06, 0.06))
    cw = (w - 0.36) / 3
    for i in range(3):
        x = -w / 2 + 0.18 + cw * (i + 0.5)
        s.box((cw - 0.01, h - 0.3, d - 0.3), (x, (0.3 + h) / 2, 0.1), red, 0.04)
    for sx in (-1, 1):
        b.box((0.18, 0.35, d), (sx * (w / 2 - 0.09), 0.47, 0), red, 0.05)
        b.box((0.2, 0.06, d + 0.02), (sx * (w / 2 - 0.09), 0.66, 0), red, 0.03)
    b.box((w - 0.04, 0.55, 0.2), (0, 0.55, -d / 2 + 0.1), red, 0.05)
    for i in range(3):
        x = -w / 2 + 0.18 + cw * (i + 0.5)
        b.box((cw - 0.02, 0.34, 0.14), (x, 0.56, -d / 2 + 0.24), red, 0.05, rot=(-10, 0, 0))
    # a cushion thrown in the corner
    b.box((0.36, 0.34, 0.12), (w / 2 - 0.36, 0.6, -d / 2 + 0.32), "fabric_quilt", 0.05, rot=(-15, 20, 8))
    return [s, b]


def bookcase(o):
    """A tall bookcase against the east wall: front to -x."""
    d, h, w = o.size  # depth along x, width along z
    c = Part("Bookcase")
    f = Faced(c, "-x")
    rng = random.Random(7)
    t = 0.03
    f.slab(-w / 2, -w / 2 + t, 0, h, -d / 2, d / 2, DARK)
    f.slab(w / 2 - t, w / 2, 0, h, -d / 2, d / 2, DARK)
    f.slab(-w / 2, w / 2, h - 0.04, h, -d / 2, d / 2 + 0.01, DARK, 0.01)
    f.slab(-w / 2 + t, w / 2 - t, 0, 0.08, -d / 2 + 0.02, d / 2 - 0.02, DARK)
    f.slab(-w / 2 + t, w / 2 - t, 0.08, h - 0.04, -d / 2, -d / 2 + 0.015, DARK)
    shelves = [0.08, 0.45, 0.82, 1.19, 1.56]
    for y in shelves[1:]:
        f.slab(-w / 2 + t, w / 2 - t, y - 0.022, y, -d / 2 + 0.015, d / 2 - 0.01, DARK)
    for i, y in enumerate(shelves):
        ytop = shelves[i + 1] - 0.022 if i + 1 < len(shelves) else h - 0.04
        books(f, -w / 2 + t + 0.01, w / 2 - t - 0.01 - (0.35 if i == 2 else 0), y, d - 0.06, -d / 2 + 0.02, rng,
              hmax=min(0.32, ytop - y - 0.02))
    # a candlestick and a small box on the third shelf's free end
    f.lathe([(0.04, 0), (0.04, 0.01), (0.012, 0.02), (0.01, 0.16), (0.025, 0.17), (0.02, 0.18)], (w / 2 - 0.2, 0.82, 0),
            "brass", 10)
    f.box((0.12, 0.07, 0.1), (w / 2 - 0.1, 0.82 + 0.035, 0), "leather", 0.01)
    return [c]


def closet_table(o):
    """The low cupboard in the living room's corner (front to -z): two doors over a plinth."""
    w, h, d = o.size
    c = Part("ClosetTable")
    f = Faced(c, "-z")
    f.slab(-w / 2, w / 2, h - 0.03, h, -d / 2 - 0.015, d / 2 + 0.015, DARK, 0.008)
    f.slab(-w / 2 + 0.01, w / 2 - 0.01, 0.07, h - 0.03, -d / 2 + 0.01, d / 2 - 0.02, DARK)
    f.slab(-w / 2 + 0.03, w / 2 - 0.03, 0.0, 0.07, -d / 2 + 0.03, d / 2 - 0.05, "black")
    for sx in (-1, 1):
        f.box((w / 2 - 0.03, h - 0.16, 0.02), (sx * (w / 4 - 0.002), (0.07 + h - 0.03) / 2, d / 2 - 0.01), DARK, 0.006)
        f.box((w / 2 - 0.11, h - 0.26, 0.01), (sx * (w / 4 - 0.002), (0.07 + h - 0.03) / 2, d / 2 + 0.003), DARK, 0.004)
        knob(f, sx * 0.05, h * 0.55, d / 2, "brass")
    return [c]


def coat_rack(o):
    w, h, d = o.size
    c = Part("CoatRack")
    c.lathe([(0.03, 0.05), (0.022, 0.1), (0.02, h - 0.15), (0.028, h - 0.12), (0.02, h - 0.06), (0.03, h - 0.03),
             (0.0, h)], (0, 0, 0), DARK, 10)
    for i in range(3):
        a = math.radians(30 + i * 120)
        ca, sa = math.cos(a), math.sin(a)
        c.tube([(ca * 0.02, 0.12, sa * 0.02), (ca * 0.09, 0.06, sa * 0.09), (ca * 0.14, 0.01, sa * 0.14)], 0.015, DARK, 6)
    for i in range(4):
        a = math.radians(i * 90 + 45)
        ca, sa = math.cos(a), math.sin(a)
        y = h - 0.2
        c.tube([(ca * 0.02, y, sa * 0.02), (ca * 0.09, y + 0.05, sa * 0.09), (ca * 0.12, y + 0.1, sa * 0.12),
                (ca * 0.125, y + 0.13, sa * 0.125)], 0.009, "brass", 5)
    # a felt hat on one hook, a long scarf on another
    c.lathe([(0.0, h - 0.1), (0.12, h - 0.1), (0.12, h - 0.085), (0.085, h - 0.08), (0.08, h - 0.02), (0.0, h - 0.01)],
            (0.05, 0, 0.05), "black", 14)
    a = math.radians(225)
    sx, sz = math.cos(a) * 0.11, math.sin(a) * 0.11
    c.box((0.09, 0.8, 0.012), (sx, h - 0.58, sz), "fabric_quilt", 0.004, rot=(4, 45, 0))
    return [c]
