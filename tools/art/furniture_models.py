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


# --- beds ------------------------------------------------------------------------------------------
def _quilt(part, hx, hz0, hz1, y, drop, mat, rng, nx=9, nz=10, bump=0.012):
    """A quilt lying over a mattress top at height y from z hz0 to hz1, its sides hanging `drop`."""
    rows = []
    for j in range(nz + 1):
        z = hz0 + (hz1 - hz0) * j / nz
        row = [(-hx - 0.03, y - drop, z), (-hx - 0.015, y - 0.03, z)]
        for i in range(nx + 1):
            x = -hx + 2 * hx * i / nx
            row.append((x, y + rng.uniform(0, bump) + (0.01 if 0 < i < nx else 0), z))
        row += [(hx + 0.015, y - 0.03, z), (hx + 0.03, y - drop, z)]
        rows.append(row)
    part.quad_strip(rows, mat, thickness=0.025)


def bed(o, kind="Bed"):
    """A bed: the Mattress node fills the object's box (mattress, sheet, quilt, pillows), the
    Frame node (legs, rails, head and foot boards) runs from the floor past it. Head to -z."""
    w, h, d = o.size
    floor_to_centre = o.world[1] - 0.54
    y0, y1 = floor_to_centre - h / 2, floor_to_centre + h / 2
    rng = random.Random(kind)
    lily = kind == "LilyBed"
    m, fr = Part("Mattress"), Part("Frame")
    wood = PAINT if lily else DARK
    m.slab(-w / 2 + 0.02, w / 2 - 0.02, y0, y0 + 0.05, -d / 2 + 0.02, d / 2 - 0.02, wood)
    m.box((w - 0.06, y1 - y0 - 0.12, d - 0.06), (0, (y0 + 0.05 + y1 - 0.07) / 2, 0), "linen", 0.04)
    top = y1 - 0.07
    _quilt(m, w / 2 - 0.03, -d / 2 + 0.55 * (0.8 if lily else 1), d / 2 - 0.01, top + 0.02, 0.16, "wallpaper_pastel" if lily else "fabric_quilt", rng)
    # the sheet turned down over the quilt's top edge
    m.box((w - 0.02, 0.03, 0.14), (0, top + 0.045, -d / 2 + 0.5 * (0.8 if lily else 1)), "linen", 0.012, rot=(6, 0, 0))
    pillows = [0.0] if lily else [-w / 4 + 0.01, w / 4 - 0.01]
    for i, x in enumerate(pillows):
        pw = min(0.62, w * 0.7 if lily else w / 2 - 0.06)
        m.box((pw, 0.09, 0.36), (x, top + 0.045, -d / 2 + 0.26), "linen", 0.04, rot=(-5, rng.uniform(-6, 6), 0))
    # frame: legs, side rails, head- and footboards
    leg = 0.07
    for sx in (-1, 1):
        for sz in (-1, 1):
            x, z = sx * (w / 2 - 0.01), sz * (d / 2 + 0.02)
            fr.box((leg, y0 + 0.06, leg), (x, (y0 + 0.06) / 2, z), wood, 0.01, top=(leg * 1.1, leg * 1.1))
        fr.slab(sx * (w / 2 + 0.02) - 0.025, sx * (w / 2 + 0.02) + 0.025, y0 - 0.04, y0 + 0.08, -d / 2, d / 2, wood, 0.008)
    hb_top = y1 + (0.45 if lily else 0.65)
    fb_top = y1 + (0.25 if lily else 0.15)
    for z, ytop in ((-d / 2 - 0.02, hb_top), (d / 2 + 0.02, fb_top)):
        fr.slab(-w / 2 - 0.03, w / 2 + 0.03, y0 - 0.05, ytop - 0.06, z - 0.025, z + 0.025, wood, 0.008)
        for sx in (-1, 1):
            fr.box((0.07, ytop + 0.02, 0.07), (sx * (w / 2 + 0.02), (ytop + 0.02) / 2, z), wood, 0.01)
            knob(fr, sx * (w / 2 + 0.02), ytop + 0.02, z - 0.015, wood if not lily else "porcelain", 0.035)
        # a curved top rail
        pts = [(x, ytop - 0.04 + 0.06 * math.cos(x / (w / 2 + 0.05) * math.pi / 2), z) for x in
               [(-w / 2 - 0.02) + (w + 0.04) * i / 8 for i in range(9)]]
        fr.tube(pts, 0.03, wood, 6)
    if lily:
        # a painted star on the headboard
        star = []
        for i in range(10):
            r = 0.11 if i % 2 == 0 else 0.045
            a = math.radians(90 + 36 * i)
            star.append((math.cos(a) * r, hb_top - 0.25 + math.sin(a) * r))
        from furniture_kit import panel
        panel(fr, star, -d / 2 + 0.005, -d / 2 + 0.012, "paper", "xy")
    return [m, fr]


def daybed(o):
    """The study's daybed along the west wall: Mattress (the box) and Frame (legs, ends, back)."""
    w, h, d = o.size
    y0 = o.world[1] - 0.54 - h / 2
    y1 = y0 + h
    m, fr = Part("Mattress"), Part("Frame")
    m.slab(-w / 2 + 0.02, w / 2 - 0.02, y0, y0 + 0.05, -d / 2 + 0.02, d / 2 - 0.02, DARK)
    m.box((w - 0.06, h - 0.13, d - 0.06), (0, y0 + 0.05 + (h - 0.13) / 2, 0), "leather", 0.04)
    rng = random.Random(11)
    _quilt(m, w / 2 - 0.04, -d / 2 + 0.1, 0.3, y0 + h - 0.08, 0.1, "fabric_quilt", rng, 7, 6, 0.02)
    m.box((w * 0.7, 0.1, 0.34), (0.02, y1 - 0.055, d / 2 - 0.25), "linen", 0.045, rot=(0, 8, 0))
    for sx in (-1, 1):
        for sz in (-1, 1):
            fr.lathe([(0.035, 0), (0.025, 0.05), (0.03, y0 - 0.02), (0.04, y0 + 0.02)],
                     (sx * (w / 2 - 0.04), 0, sz * (d / 2 + 0.01)), DARK, 8)
    for sz in (-1, 1):
        z = sz * (d / 2 + 0.02)
        fr.slab(-w / 2, w / 2, y0 - 0.02, y1 + 0.2, z - 0.025, z + 0.025, DARK, 0.01)
        fr.tube([(-w / 2, y1 + 0.22, z), (0, y1 + 0.3, z), (w / 2, y1 + 0.22, z)], 0.035, DARK, 8)
    fr.slab(-w / 2 - 0.01, -w / 2 + 0.03, y0, y1 + 0.3, -d / 2, d / 2, DARK, 0.01)  # the back, along the wall
    return [m, fr]


# --- storage -------------------------------------------------------------------------------------------
def _front_dims(o, face):
    sx, sy, sz = o.size
    return (sz, sy, sx) if face in ("+x", "-x") else (sx, sy, sz)


def chest_of_drawers(o, name, face, rows, mat=DARK, handle="brass", plinth=0.08, feet=False):
    """A chest of drawers facing `face`, drawers in `rows` (a list of how many drawers each row
    has, top first)."""
    w, h, d = _front_dims(o, face)
    c = Part(name)
    f = Faced(c, face)
    f.slab(-w / 2, w / 2, h - 0.03, h, -d / 2, d / 2 + 0.015, mat, 0.008)
    f.slab(-w / 2 + 0.01, w / 2 - 0.01, plinth, h - 0.03, -d / 2, d / 2 - 0.02, mat)
    if feet:
        for sx in (-1, 1):
            for sz in (-1, 1):
                f.box((0.06, plinth, 0.06), (sx * (w / 2 - 0.05), plinth / 2, sz * (d / 2 - 0.05)), mat, 0.01,
                      top=(0.05, 0.05))
    else:
        f.slab(-w / 2 + 0.02, w / 2 - 0.02, 0, plinth, -d / 2 + 0.02, d / 2 - 0.04, mat, 0.005)
    rh = (h - 0.03 - plinth - 0.02) / len(rows)
    for r, n in enumerate(rows):
        yc = h - 0.03 - 0.01 - rh * (r + 0.5)
        dw = (w - 0.04) / n
        for i in range(n):
            xc = -w / 2 + 0.02 + dw * (i + 0.5)
            f.box((dw - 0.012, rh - 0.012, 0.02), (xc, yc, d / 2 - 0.01), mat, 0.005)
            if handle == "porcelain":
                knob(f, xc, yc, d / 2, "porcelain", 0.018)
            else:
                for k in ((-1, 1) if dw > 0.45 else (0,)):
                    f.box((0.06, 0.012, 0.012), (xc + k * dw * 0.25, yc, d / 2 + 0.012), handle, 0.003)
    return c, f, (w, h, d)


def dresser(o):
    c, f, (w, h, d) = chest_of_drawers(o, "Dresser", "+z", [2, 1, 1], DARK, "brass", 0.08, feet=True)
    # a lace runner, a hairbrush, a scent bottle; the middle left for the music box
    f.slab(-w / 2 + 0.08, w / 2 - 0.08, h, h + 0.004, -d / 2 + 0.1, d / 2 - 0.1, "linen")
    f.box((0.05, 0.025, 0.2), (-w / 2 + 0.22, h + 0.016, 0.0), "wood_dark", 0.01, rot=(0, 20, 0))
    f.lathe([(0.03, 0), (0.035, 0.05), (0.02, 0.08), (0.008, 0.09), (0.012, 0.11), (0.0, 0.115)],
            (w / 2 - 0.2, h, -0.05), "glass", 10)
    f.lathe([(0.025, 0), (0.028, 0.03), (0.0, 0.035)], (w / 2 - 0.3, h, 0.08), "porcelain", 10)
    return [c]


def lily_drawer(o):
    c, f, (w, h, d) = chest_of_drawers(o, "LilyDrawer", "-x", [1, 1, 1], PAINT, "porcelain", 0.06, feet=True)
    # stickers on the fronts: little paper stars
    from furniture_kit import panel
    rng = random.Random(5)
    for i in range(4):
        u, v = rng.uniform(-w / 2 + 0.08, w / 2 - 0.08), rng.uniform(0.15, h - 0.1)
        star = []
        for k in range(10):
            r = 0.03 if k % 2 == 0 else 0.012
            a = math.radians(90 + 36 * k + rng.uniform(-5, 5))
            star.append((u + math.cos(a) * r, v + math.sin(a) * r))
        pts = [f._pt((x, y, 0)) for x, y in star]
        # the front plane is at z = d/2 in the faced frame: x in the world
        panel(c, [(p[2], p[1]) for p in pts], -(d / 2 + 0.003), -(d / 2), "paper", "zy")
    return [c]


def closet(o):
    """The bedroom's wardrobe against the east wall (front to -x); its right door stands ajar
    on the dark inside."""
    w, h, d = _front_dims(o, "-x")
    c = Part("Closet")
    f = Faced(c, "-x")
    f.slab(-w / 2, w / 2, h - 0.1, h, -d / 2 - 0.02, d / 2 + 0.03, DARK, 0.015)
    f.slab(-w / 2 + 0.04, w / 2 - 0.04, h - 0.14, h - 0.1, -d / 2, d / 2 + 0.01, DARK)
    f.slab(-w / 2, -w / 2 + 0.03, 0.1, h - 0.14, -d / 2, d / 2, DARK)
    f.slab(w / 2 - 0.03, w / 2, 0.1, h - 0.14, -d / 2, d / 2, DARK)
    f.slab(-w / 2 + 0.03, w / 2 - 0.03, 0.1, h - 0.14, -d / 2, -d / 2 + 0.02, DARK)
    f.slab(-w / 2 + 0.03, w / 2 - 0.03, 0.1, 0.35, -d / 2, d / 2, DARK)
    f.slab(-w / 2 + 0.03, w / 2 - 0.03, 0.35, h - 0.14, -d / 2 + 0.02, d / 2 - 0.06, "black")
    for sx in (-1, 1):
        for sz in (-1, 1):
            f.box((0.08, 0.1, 0.08), (sx * (w / 2 - 0.06), 0.05, sz * (d / 2 - 0.06)), DARK, 0.01, top=(0.07, 0.07))
    # a drawer under the doors
    f.box((w - 0.1, 0.2, 0.02), (0, 0.225, d / 2 + 0.005), DARK, 0.006)
    for x in (-0.3, 0.3):
        f.box((0.1, 0.014, 0.014), (x, 0.225, d / 2 + 0.02), "brass", 0.003)
    dh = h - 0.14 - 0.37
    yc = 0.36 + dh / 2
    dw = (w - 0.07) / 2
    # left door shut; right door open a hand's width on its hinge at the right edge
    for side in (-1, 1):
        xc = side * dw / 2
        ang = -6 if side == 1 else 0  # swung out into the room, a hand's width
        hinge = (w / 2 - 0.035, d / 2)
        fd = f
        # the door as a panel turned about its hinge
        for (sx_, sy_, sz_, cx_, cy_, cz_, mat) in ((dw - 0.008, dh, 0.025, xc, yc, d / 2 - 0.0125, DARK),
                                                   (dw - 0.12, dh * 0.38, 0.012, xc, yc + dh * 0.24, d / 2 + 0.005, DARK),
                                                   (dw - 0.12, dh * 0.38, 0.012, xc, yc - dh * 0.22, d / 2 + 0.005, DARK)):
            if ang:
                # rotate the centre about the hinge in the faced frame
                rx, rz = cx_ - hinge[0], cz_ - hinge[1]
                a = math.radians(ang)
                ncx = hinge[0] + rx * math.cos(a) - rz * math.sin(a)
                ncz = hinge[1] + rx * math.sin(a) + rz * math.cos(a)
                fd.box((sx_, sy_, sz_), (ncx, cy_, ncz), mat, 0.005, rot=(0, -ang, 0))
            else:
                fd.box((sx_, sy_, sz_), (cx_, cy_, cz_), mat, 0.005)
        kx = xc - side * (dw / 2 - 0.06)
        kz = d / 2 + 0.01
        if ang:
            rx, rz = kx - hinge[0], kz - hinge[1]
            a = math.radians(ang)
            kx, kz = hinge[0] + rx * math.cos(a) - rz * math.sin(a), hinge[1] + rx * math.sin(a) + rz * math.cos(a)
        fd.box((0.015, 0.12, 0.015), (kx, yc, kz + 0.01), "brass", 0.004)
    return [c]


def _shelf_unit(o, name, face, shelves, mat, thick=0.025, back=True, top_overhang=0.0):
    w, h, d = _front_dims(o, face)
    c = Part(name)
    f = Faced(c, face)
    f.slab(-w / 2, -w / 2 + thick, 0, h, -d / 2, d / 2, mat)
    f.slab(w / 2 - thick, w / 2, 0, h, -d / 2, d / 2, mat)
    f.slab(-w / 2 - top_overhang, w / 2 + top_overhang, h - thick, h, -d / 2, d / 2 + top_overhang, mat, 0.006)
    if back:
        f.slab(-w / 2 + thick, w / 2 - thick, 0, h - thick, -d / 2, -d / 2 + 0.012, mat)
    for y in shelves:
        f.slab(-w / 2 + thick, w / 2 - thick, y - thick, y, -d / 2 + 0.012, d / 2 - 0.01, mat)
    return c, f, (w, h, d)


def study_shelf(o):
    c, f, (w, h, d) = _shelf_unit(o, "StudyShelf", "-x", [0.06, 0.4, 0.75], DARK, 0.025, True, 0.01)
    rng = random.Random(21)
    for i, y in enumerate((0.06, 0.4, 0.75)):
        books(f, -w / 2 + 0.03, w / 2 - 0.03 - (0.3 if i == 1 else 0), y, d - 0.12, -d / 2 + 0.02, rng,
              hmax=0.3 if i < 2 else 0.28)
    # a globe on the middle shelf's free end
    f.lathe([(0.05, 0), (0.02, 0.02), (0.012, 0.05)], (w / 2 - 0.17, 0.4, 0), "brass", 10)
    f.sphere(0.1, (w / 2 - 0.17, 0.4 + 0.15, 0), "paper", 14, 8)
    return [c]


def toy_shelf(o):
    """Lily's low shelf (front to +z): cubbies of blocks, picture books, a ball, a wooden car."""
    c, f, (w, h, d) = _shelf_unit(o, "ToyShelf", "+z", [0.05, 0.45], PAINT, 0.025, True, 0.015)
    for x in (-w / 6, w / 6):
        f.slab(x - 0.0125, x + 0.0125, 0.05, h - 0.025, -d / 2 + 0.012, d / 2 - 0.01, PAINT)
    rng = random.Random(9)
    # bottom row: blocks, a ball, a wooden pull-along car
    for i in range(6):
        s = 0.07
        f.box((s, s, s), (-w / 2 + 0.08 + (i % 3) * 0.075, 0.05 + s / 2 + (i // 3) * s, 0.0 + rng.uniform(-0.05, 0.05)),
              rng.choice(["wood_light", "wood_painted", "paper"]), 0.006, rot=(0, rng.uniform(-20, 20), 0))
    f.sphere(0.09, (0, 0.05 + 0.09, 0.02), "fabric_quilt", 12, 8)
    f.box((0.22, 0.07, 0.1), (w / 3, 0.05 + 0.06, 0.02), "wood_light", 0.02)
    f.box((0.1, 0.06, 0.09), (w / 3 - 0.03, 0.05 + 0.12, 0.02), "wood_painted", 0.015)
    for sx in (-1, 1):
        for sz in (-1, 1):
            f.cyl(0.03, (w / 3 + sx * 0.07, 0.08, 0.02 + sz * 0.055), (w / 3 + sx * 0.07, 0.08, 0.02 + sz * 0.065),
                  "black", 10)
    # top row: picture books, a stacking-ring toy, a spinning top
    books(f, -w / 2 + 0.03, -w / 6 - 0.02, 0.45, d - 0.15, -d / 2 + 0.03, rng, hmax=0.3,
          mats=["paper", "wood_painted", "fabric_quilt", "linen"])
    f.lathe([(0.06, 0), (0.06, 0.02)], (0, 0.45, 0), "wood_light", 14)
    for i, r in enumerate((0.055, 0.048, 0.04, 0.032, 0.025)):
        f.lathe([(r, 0.02 + i * 0.03), (r + 0.008, 0.035 + i * 0.03), (r, 0.05 + i * 0.03)], (0, 0.45, 0),
                rng.choice(["wood_painted", "paper", "fabric_quilt"]), 12)
    f.cyl(0.008, (0, 0.45, 0), (0, 0.45 + 0.2, 0), "wood_light", 6)
    f.lathe([(0.0, 0), (0.05, 0.05), (0.06, 0.07), (0.0, 0.09), (0.01, 0.11)], (w / 3, 0.45, 0), "wood_painted", 12)
    return [c]


# --- the kitchen ---------------------------------------------------------------------------------
def counter(o, floor_y):
    """The kitchen run along the north wall (front to -z): painted cupboards, a tiled top, the
    sink, a stove, dishes left out. Origin on the floor; the plinth runs on below it to the
    bottom of the counter's box (which starts under the floor)."""
    w, h, d = o.size
    c = Part("Counter")
    f = Faced(c, "-z")
    bottom = -(floor_y)  # the box's bottom below the floor
    top = h - floor_y
    from furniture_kit import rounded_rect, loft
    f.slab(-w / 2 + 0.02, w / 2 - 0.02, bottom, 0.1, -d / 2 + 0.02, d / 2 - 0.07, "black")
    f.slab(-w / 2, w / 2, 0.1, top - 0.04, -d / 2, d / 2 - 0.02, PAINT)
    sink_x = 0.5
    hx0, hx1, hz = sink_x - 0.33, sink_x + 0.33, 0.19  # the hole the basin is let into
    f.slab(-w / 2, hx0, top - 0.04, top, -d / 2, d / 2 + 0.01, "tiles_white")
    f.slab(hx1, w / 2, top - 0.04, top, -d / 2, d / 2 + 0.01, "tiles_white")
    f.slab(hx0, hx1, top - 0.04, top, hz, d / 2 + 0.01, "tiles_white")
    f.slab(hx0, hx1, top - 0.04, top, -d / 2, -hz, "tiles_white")
    f.slab(-w / 2, w / 2, top - 0.045, top - 0.005, d / 2 + 0.01, d / 2 + 0.025, "wood_dark", 0.004)
    stove_x0, stove_x1 = -1.7, -1.05  # the faced frame's x runs east to west
    # cupboard doors along the front, leaving the stove's bay
    bays = [(-2.8, -2.2), (-2.2, -1.7), (-1.05, -0.45), (-0.45, 0.15), (0.15, 0.85), (0.85, 1.45), (1.45, 2.1),
            (2.1, 2.8)]
    for x0, x1 in bays:
        f.box((x1 - x0 - 0.01, top - 0.04 - 0.12 - 0.01, 0.02), ((x0 + x1) / 2, (0.11 + top - 0.05) / 2, d / 2 - 0.01),
              PAINT, 0.006)
        f.box((0.012, 0.1, 0.015), (x1 - 0.06, top - 0.16, d / 2 + 0.006), "steel", 0.003)
    # the sink: a steel basin let into the top, a tap at the back
    # one closed steel piece: the rim over the tiles and the bowl let down into the cupboard
    basin = [rounded_rect(sink_x, 0.0, 0.35, 0.21, top - 0.17, 28, 12), rounded_rect(sink_x, 0.0, 0.35, 0.21, top + 0.003, 28, 12),
             rounded_rect(sink_x, 0.0, 0.3, 0.17, top + 0.003, 28, 8), rounded_rect(sink_x, 0.0, 0.29, 0.16, top - 0.02, 28, 8),
             rounded_rect(sink_x, 0.0, 0.27, 0.14, top - 0.16, 28, 6)]
    loft(c, [[f._pt(p) for p in r] for r in basin], "steel", True, True)
    f.lathe([(0.025, top - 0.158), (0.025, top - 0.155), (0.0, top - 0.155)], (sink_x, 0, 0.0), "black", 10)
    f.lathe([(0.03, top), (0.02, top + 0.02), (0.012, top + 0.1)], (sink_x, 0, -d / 2 + 0.06), "steel", 10)
    f.tube([(sink_x, top + 0.1, -d / 2 + 0.06), (sink_x, top + 0.12, -d / 2 + 0.12), (sink_x, top + 0.08, -d / 2 + 0.2)],
           0.012, "steel", 6)
    for k in (-1, 1):
        f.lathe([(0.02, top), (0.02, top + 0.06), (0.03, top + 0.07), (0.0, top + 0.08)],
                (sink_x + k * 0.1, 0, -d / 2 + 0.07), "porcelain", 8)
    # the stove: white enamel, an oven door with a dark window, four rings and a pot
    sw = stove_x1 - stove_x0
    scx = (stove_x0 + stove_x1) / 2
    f.slab(stove_x0, stove_x1, 0.02, top - 0.005, -d / 2 + 0.03, d / 2 + 0.02, "porcelain", 0.01)
    f.box((sw - 0.08, 0.4, 0.02), (scx, 0.32, d / 2 + 0.03), "porcelain", 0.01)
    f.box((sw - 0.22, 0.18, 0.01), (scx, 0.34, d / 2 + 0.042), "glass")
    f.cyl(0.01, (stove_x0 + 0.08, 0.56, d / 2 + 0.06), (stove_x1 - 0.08, 0.56, d / 2 + 0.06), "steel", 6)
    for i in range(4):
        f.cyl(0.018, (stove_x0 + 0.1 + i * (sw - 0.2) / 3, top - 0.07, d / 2 + 0.02),
              (stove_x0 + 0.1 + i * (sw - 0.2) / 3, top - 0.07, d / 2 + 0.045), "black", 10)
    for dx in (-0.14, 0.14):
        for dz in (-0.14, 0.14):
            f.lathe([(0.09, top), (0.09, top + 0.01), (0.0, top + 0.012)], (scx + dx, 0, dz), "black", 14)
    f.lathe([(0.0, top + 0.012), (0.1, top + 0.012), (0.105, top + 0.12), (0.098, top + 0.12), (0.095, top + 0.03),
             (0.0, top + 0.03)], (scx + 0.14, 0, 0.14), "metal_rust", 16)
    f.cyl(0.01, (scx + 0.24, top + 0.11, 0.14), (scx + 0.4, top + 0.12, 0.14), "black", 6)
    # dishes left out: a rack of plates by the sink, a stack, cups, a bottle
    for i in range(5):
        f.box((0.01, 0.13, 0.13), (sink_x + 0.45 + i * 0.03, top + 0.07, -0.02), "porcelain", 0.004, rot=(0, 0, -8))
    f.slab(sink_x + 0.42, sink_x + 0.6, top, top + 0.02, -0.14, 0.1, "steel")
    for i in range(4):
        f.lathe([(0.1, top + i * 0.018), (0.11, top + 0.014 + i * 0.018), (0.0, top + 0.016 + i * 0.018)],
                (1.95, 0, 0.05), "porcelain", 16)
    for x, z in ((2.25, -0.15), (2.35, 0.08)):
        f.lathe([(0.0, top), (0.035, top), (0.04, top + 0.08), (0.036, top + 0.08), (0.032, top + 0.01),
                 (0.0, top + 0.01)], (x, 0, z), "porcelain", 12)
    f.lathe([(0.045, top), (0.045, top + 0.1), (0.03, top + 0.11), (0.03, top + 0.125), (0.0, top + 0.125)], (2.55, 0, 0.15),
            "glass", 10)
    return [c]


def drawer_case(o):
    """The small cutlery chest on the counter that the kitchen drawer slides out of: origin on
    the counter top, in the drawer's own space (front to -z)."""
    c = Part("DrawerCase")
    f = Faced(c, "-z")
    # in the faced frame the drawer's front is at z = +0.05 and the case runs back from there
    f.slab(-0.34, 0.34, 0.0, 0.2, -0.5, -0.05, "wood_dark", 0.006)
    f.slab(-0.36, 0.36, 0.2, 0.225, -0.52, -0.03, "wood_dark", 0.006)
    return [c]


def drawer(o, name, front, depth, mat=DARK, knob_mat="brass"):
    """A drawer: its front panel facing +z at the object's front and a box behind it."""
    w, h, t = front
    c = Part(name)
    c.box((w, h, t), (0, h / 2, 0), mat, 0.005)
    knob(c, 0, h / 2, t / 2, knob_mat, 0.014)
    inner = w - 0.06
    c.slab(-inner / 2, inner / 2, 0.02, 0.03, -depth, -t / 2, mat)
    for sx in (-1, 1):
        c.slab(sx * inner / 2 - 0.006, sx * inner / 2 + 0.006, 0.02, h - 0.04, -depth, -t / 2, mat)
    c.slab(-inner / 2, inner / 2, 0.02, h - 0.04, -depth, -depth + 0.012, mat)
    return [c]


def kitchen_drawer(o):
    """The counter's drawer (front to -z): a shallow tray of cutlery behind its front."""
    w, h, d = o.size
    c = Part("KitchenDrawer")
    f = Faced(c, "-z")
    f.box((w, h, 0.025), (0, h / 2, d / 2 - 0.0125), DARK, 0.005)
    f.box((0.12, 0.02, 0.02), (0, h / 2, d / 2 + 0.01), "brass", 0.004)
    f.slab(-w / 2 + 0.03, w / 2 - 0.03, 0.02, 0.03, -d / 2, d / 2 - 0.025, DARK)
    for sx in (-1, 1):
        f.slab(sx * (w / 2 - 0.03) - 0.006, sx * (w / 2 - 0.03) + 0.006, 0.02, h - 0.03, -d / 2, d / 2 - 0.025, DARK)
    return [c]


def cabinet_multi(o):
    """The kitchen's drawer cabinet (front to +z): a hollow carcass, its three drawers apart."""
    w, h, d = o.size
    c = Part("CabinetMulti")
    t = 0.02
    c.slab(-w / 2, -w / 2 + t, 0, h, -d / 2, d / 2, DARK)
    c.slab(w / 2 - t, w / 2, 0, h, -d / 2, d / 2, DARK)
    c.slab(-w / 2 - 0.01, w / 2 + 0.01, h - 0.03, h, -d / 2, d / 2 + 0.01, DARK, 0.008)
    c.slab(-w / 2 + t, w / 2 - t, 0, 0.1, -d / 2 + 0.02, d / 2 - 0.03, "black")
    c.slab(-w / 2 + t, w / 2 - t, 0.1, 0.12, -d / 2, d / 2, DARK)
    c.slab(-w / 2 + t, w / 2 - t, 0.1, h - 0.03, -d / 2, -d / 2 + 0.012, DARK)
    for y in (0.4, 0.7):  # rails between the drawers
        c.slab(-w / 2 + t, w / 2 - t, y - 0.01, y + 0.01, d / 2 - 0.05, d / 2, DARK)
    return [c]


def glass_cabinet(o):
    """The wall cabinet over the counter (front to -z): the Back fills its collider (the back
    board); the Body (sides, top, bottom, a shelf, the glazed door's frame) reaches forward."""
    w, h, d = o.size
    b, body = Part("Back"), Part("Body")
    b.box((w, h, d), (0, 0, 0), DARK, 0.006)
    depth = 0.5
    t = 0.03
    for sx in (-1, 1):
        body.slab(sx * w / 2 - t, sx * w / 2 + t, -h / 2, h / 2, -depth, -d / 2, DARK)
    body.slab(-w / 2 - 0.04, w / 2 + 0.04, h / 2 - 0.01, h / 2 + 0.05, -depth - 0.05, d / 2, DARK, 0.01)
    body.slab(-w / 2, w / 2, -h / 2, -h / 2 + 0.03, -depth, -d / 2, DARK)
    body.slab(-w / 2 + t, w / 2 - t, 0.0, 0.02, -depth + 0.03, -d / 2, DARK)
    # the door's frame round the glass (the glass is its own object at z = -0.5)
    gz = -depth
    body.slab(-w / 2, -0.45, -h / 2, h / 2, gz - 0.03, gz + 0.015, DARK)
    body.slab(0.45, w / 2, -h / 2, h / 2, gz - 0.03, gz + 0.015, DARK)
    body.slab(-0.45, 0.45, 0.6, h / 2, gz - 0.03, gz + 0.015, DARK)
    body.slab(-0.45, 0.45, -h / 2, -0.6, gz - 0.03, gz + 0.015, DARK)
    knob(body, -0.47, 0.0, gz - 0.03, "brass")
    body.box((0.015, 0.05, 0.015), (0.5, 0.45, gz + 0.005), "brass")
    body.box((0.015, 0.05, 0.015), (0.5, -0.45, gz + 0.005), "brass")
    # jars on the shelf
    rng = random.Random(4)
    for i in range(4):
        x = -0.35 + i * 0.22
        hj = rng.uniform(0.12, 0.2)
        body.lathe([(0.05, 0.02), (0.05, 0.02 + hj), (0.035, 0.03 + hj), (0.035, 0.05 + hj), (0.0, 0.05 + hj)],
                   (x, 0, -0.25), "glass" if i % 2 else "porcelain", 12)
    return [b, body]


def dishes(o):
    """Plates and a cup left at the kitchen table's corners (origin on its top)."""
    c = Part("TableDishes")
    w, d = o.size[0], o.size[2]
    for x, z in ((-w / 2 + 0.2, -d / 2 + 0.18), (w / 2 - 0.2, d / 2 - 0.18)):
        c.lathe([(0.0, 0.0), (0.1, 0.0), (0.125, 0.018), (0.118, 0.02), (0.09, 0.006), (0.0, 0.006)], (x, 0, z),
                "porcelain", 18)
    c.lathe([(0.0, 0.0), (0.035, 0.0), (0.04, 0.08), (0.036, 0.08), (0.032, 0.01), (0.0, 0.01)],
            (w / 2 - 0.3, 0, -d / 2 + 0.15), "porcelain", 12)
    c.tube([(w / 2 - 0.26, 0.065, -d / 2 + 0.15), (w / 2 - 0.235, 0.045, -d / 2 + 0.15), (w / 2 - 0.26, 0.025, -d / 2 + 0.15)],
           0.006, "porcelain", 5)
    c.box((0.02, 0.002, 0.16), (w / 2 - 0.06, 0.002, d / 2 - 0.18), "steel")
    return [c]


# --- the utility room and the garage ---------------------------------------------------------------
def utility_shelf(o, floor_y):
    """Steel shelving against the east wall (front to -x), tins and boxes on it. Origin on the
    floor; its uprights run on below it to the bottom of the shelf's box."""
    w, h, d = _front_dims(o, "-x")
    c = Part("UtilityShelf")
    f = Faced(c, "-x")
    bottom, top = -floor_y, h - floor_y
    for sx in (-1, 1):
        for sz in (-1, 1):
            f.slab(sx * w / 2 - (0.035 if sx > 0 else 0), sx * w / 2 + (0.035 if sx < 0 else 0), bottom, top,
                   sz * d / 2 - (0.035 if sz > 0 else 0), sz * d / 2 + (0.035 if sz < 0 else 0), "metal")
    levels = [0.08, 0.42, 0.72, top]
    for y in levels:
        f.slab(-w / 2 + 0.005, w / 2 - 0.005, y - 0.02, y, -d / 2 + 0.005, d / 2 - 0.005, "metal_rust")
    rng = random.Random(13)
    for i, y in enumerate(levels[:-1]):
        x = -w / 2 + 0.08
        while x < w / 2 - 0.15:
            kind = rng.random()
            if kind < 0.45:
                r = rng.uniform(0.06, 0.1)
                hh = rng.uniform(0.1, 0.2)
                f.lathe([(0.0, 0), (r, 0), (r, hh), (r * 0.92, hh + 0.01), (0.0, hh + 0.01)],
                        (x + r, y, rng.uniform(-0.15, 0.15)), rng.choice(["metal", "metal_rust"]), 14)
                x += 2 * r + 0.03
            elif kind < 0.8:
                bw, bh, bd = rng.uniform(0.15, 0.3), rng.uniform(0.1, 0.22), rng.uniform(0.25, 0.5)
                f.box((bw, bh, bd), (x + bw / 2, y + bh / 2, rng.uniform(-0.1, 0.1)), "paper", 0.005,
                      rot=(0, rng.uniform(-8, 8), 0))
                x += bw + 0.03
            else:
                f.lathe([(0.0, 0), (0.04, 0), (0.04, 0.18), (0.015, 0.23), (0.015, 0.26), (0.0, 0.26)],
                        (x + 0.04, y, 0.1), "glass", 10)
                x += 0.12
    # the top: two small tins at its ends, the middle free
    for x in (-w / 2 + 0.1, w / 2 - 0.12):
        f.lathe([(0.0, 0), (0.06, 0), (0.06, 0.1), (0.0, 0.1)], (x, top, 0.0), "metal_rust", 12)
    return [c]


def washing_machine(o):
    """A front-loading washing machine in white enamel (front to -x)."""
    w, h, d = _front_dims(o, "-x")
    c = Part("WashingMachine")
    f = Faced(c, "-x")
    f.slab(-w / 2 + 0.01, w / 2 - 0.01, 0.03, h, -d / 2, d / 2 - 0.02, "porcelain", 0.03)
    for sx in (-1, 1):
        for sz in (-1, 1):
            f.cyl(0.025, (sx * (w / 2 - 0.08), 0, sz * (d / 2 - 0.1)), (sx * (w / 2 - 0.08), 0.04, sz * (d / 2 - 0.1)),
                  "black", 8)
    f.slab(-w / 2 + 0.02, w / 2 - 0.02, h - 0.16, h - 0.02, d / 2 - 0.02, d / 2 - 0.005, "steel")
    for i in range(3):
        f.cyl(0.025, (-0.22 + i * 0.12, h - 0.09, d / 2 - 0.005), (-0.22 + i * 0.12, h - 0.09, d / 2 + 0.02), "black", 12)
    f.box((0.12, 0.05, 0.01), (0.2, h - 0.09, d / 2), "black", 0.005)
    yc = 0.42
    f.lathe([(0.21, 0), (0.23, 0.01), (0.23, 0.035), (0.19, 0.045), (0.16, 0.04)], (0, yc, d / 2 - 0.02), "steel", 24,
            axis=(0, 0, 1))
    f.lathe([(0.16, 0.0), (0.155, 0.035), (0.0, 0.05)], (0, yc, d / 2 - 0.02), "glass", 24, axis=(0, 0, 1))
    f.box((0.03, 0.08, 0.03), (0.22, yc, d / 2 + 0.02), "steel", 0.008)
    f.slab(-w / 2 + 0.06, w / 2 - 0.06, 0.06, 0.1, d / 2 - 0.02, d / 2 - 0.008, "steel")
    # a box of washing powder on the lid
    f.box((0.2, 0.12, 0.08), (-0.18, h + 0.06, -0.05), "paper", 0.005, rot=(0, 12, 0))
    return [c]


def boiler():
    """A gas boiler on the east wall over the washing machine (front to -x), its flue and the
    pipes that run from it along the wall under the ceiling and down to the floor. Origin at
    the boiler's base centre; the wall is 0.2 m behind it (+x)."""
    c = Part("Boiler")
    f = Faced(c, "-x")
    w, h, d = 0.5, 0.75, 0.34
    # faced frame: front to +z, the wall at z = -0.2
    f.slab(-w / 2, w / 2, 0, h, -0.2, -0.2 + d, "porcelain", 0.02)
    f.slab(-w / 2 + 0.03, w / 2 - 0.03, h - 0.22, h - 0.04, -0.2 + d, -0.2 + d + 0.01, "steel")
    f.lathe([(0.055, 0), (0.055, 0.015), (0.0, 0.016)], (-0.1, h - 0.13, -0.2 + d + 0.008), "paper", 16, axis=(0, 0, 1))
    f.box((0.004, 0.045, 0.004), (-0.1 + 0.012, h - 0.13 + 0.012, -0.2 + d + 0.027), "black", 0, rot=(0, 0, 30))
    f.box((0.08, 0.05, 0.01), (0.1, h - 0.13, -0.2 + d + 0.012), "glass")
    f.sphere(0.012, (0.1, h - 0.13, -0.2 + d + 0.016), "flame", 6, 4)
    # pipes: two down from the bottom to the floor, one up from the top and along the wall
    floor = -1.2  # the boiler's base is 1.2 m over the floor
    for x in (-0.15, -0.05, 0.05, 0.15):
        z = -0.2 + 0.06
        f.tube([(x, 0.0, -0.05), (x, -0.06, -0.05), (x, -0.1, z), (x, floor + 0.02, z)], 0.016, "brass", 8)
    f.cyl(0.05, (0, h, -0.1), (0, h + 0.2, -0.1), "metal", 12)
    f.tube([(0, h + 0.2, -0.1), (0, 1.72, -0.1), (0, 1.74, -0.14)], 0.05, "metal", 12)
    for k, y in enumerate((1.58, 1.66)):
        pts = [(-0.15 + 0.3 * k, h, -0.12), (-0.15 + 0.3 * k, y, -0.14), (-0.3, y, -0.14 - 0.0), (-3.4, y, -0.14)]
        f.tube(pts, 0.018, "brass", 8)
        for x in (-0.8, -1.6, -2.4, -3.2):
            f.box((0.03, 0.05, 0.05), (x, y, -0.17), "metal", 0.005)
    return [c]


def car(o):
    """The family's car, parked nose to +z: a rounded body, cabin glass, chrome, wheels."""
    w, h, d = o.size
    from furniture_kit import panel
    c = Part("Car")
    bw = w - 0.2
    half = d / 2
    side = [(-half + 0.02, 0.34), (-half, 0.5), (-half + 0.03, 0.78), (-half + 0.5, 0.86), (half - 0.9, 0.86),
            (half - 0.1, 0.8), (half, 0.7), (half - 0.02, 0.36),
            (half - 0.65, 0.3), (half - 0.72, 0.5), (half - 1.15, 0.62), (half - 1.55, 0.5), (half - 1.62, 0.3),
            (-half + 1.62, 0.3), (-half + 1.55, 0.5), (-half + 1.15, 0.62), (-half + 0.72, 0.5), (-half + 0.65, 0.3)]
    panel(c, side, -bw / 2, bw / 2, "car_paint", "zy")
    cab = [(-half + 0.65, 0.86), (-half + 1.05, h - 0.02), (half - 1.85, h), (half - 1.25, 0.86)]
    panel(c, cab, -bw / 2 + 0.12, bw / 2 - 0.12, "car_paint", "zy")
    c.slab(-bw / 2 + 0.1, bw / 2 - 0.1, h - 0.03, h, -half + 1.05, half - 1.85, "car_paint", 0.01)
    # glass: side windows, windscreen, rear window
    for sx in (-1, 1):
        win = [(-half + 0.78, 0.9), (-half + 1.08, h - 0.07), (half - 1.88, h - 0.06), (half - 1.38, 0.9)]
        x0 = sx * (bw / 2 - 0.12)
        panel(c, win, x0 - 0.006, x0 + 0.006, "glass", "zy")
        panel(c, [(z, y) for z, y in [(-0.1, 0.9), (-0.1, h - 0.07), (0.0, h - 0.07), (0.0, 0.9)]],
              x0 - 0.012, x0 + 0.012, "car_paint", "zy")
    ang_f = math.degrees(math.atan2(half - 1.25 - (half - 1.85), h - 0.86))
    c.box((bw - 0.3, 0.58, 0.01), (0, (0.86 + h) / 2, (half - 1.25 + half - 1.85) / 2 + 0.012), "glass", 0,
          rot=(-ang_f, 0, 0))
    ang_r = math.degrees(math.atan2((-half + 1.05) - (-half + 0.65), h - 0.86))
    c.box((bw - 0.35, 0.56, 0.01), (0, (0.86 + h) / 2, (-half + 0.65 - half + 1.05) / 2 - 0.012), "glass", 0,
          rot=(ang_r, 0, 0))
    # wheels
    for sx in (-1, 1):
        for zc in (half - 1.13, -half + 1.13):
            x = sx * (bw / 2 - 0.06)
            c.cyl(0.31, (x - 0.1, 0.31, zc), (x + 0.1, 0.31, zc), "black", 18)
            c.cyl(0.16, (x + sx * 0.1, 0.31, zc), (x + sx * 0.115, 0.31, zc), "steel", 14)
    # bumpers, lights, grille, mirrors, plate
    for zc, s in ((half + 0.02, 1), (-half - 0.02, -1)):
        c.box((bw + 0.04, 0.09, 0.07), (0, 0.4, zc - s * 0.02), "steel", 0.03)
    c.slab(-0.45, 0.45, 0.5, 0.68, half - 0.02, half + 0.005, "black")
    for sx in (-1, 1):
        c.cyl(0.085, (sx * 0.65, 0.6, half - 0.06), (sx * 0.65, 0.6, half + 0.0), "steel", 16)
        c.cyl(0.07, (sx * 0.65, 0.6, half), (sx * 0.65, 0.6, half + 0.01), "glass", 16)
        c.box((0.2, 0.1, 0.02), (sx * 0.65, 0.66, -half + 0.03), "blood", 0.01)
        c.box((0.1, 0.06, 0.05), (sx * (w / 2 - 0.05), 0.95, half - 1.3), "steel", 0.01)
        c.cyl(0.01, (sx * (bw / 2), 0.92, half - 1.3), (sx * (w / 2 - 0.08), 0.94, half - 1.3), "steel", 5)
    c.slab(-0.25, 0.25, 0.46, 0.58, -half - 0.01, -half + 0.01, "paper")
    c.slab(-0.14, 0.14, 0.86, 0.92, half - 1.0, half - 0.7, "steel")
    return [c]


def workbench(o):
    """The garage workbench against the north wall (front to -z): a thick top, a vice, a tin of
    screws, rags, offcuts; the middle of the top is left free."""
    w, h, d = o.size
    c = Part("Workbench")
    f = Faced(c, "-z")
    f.slab(-w / 2, w / 2, h - 0.06, h, -d / 2, d / 2, "wood_light", 0.008)
    for sx in (-1, 1):
        for sz in (-1, 1):
            f.box((0.08, h - 0.06, 0.08), (sx * (w / 2 - 0.07), (h - 0.06) / 2, sz * (d / 2 - 0.07)), "wood_light")
    f.slab(-w / 2 + 0.03, w / 2 - 0.03, 0.15, 0.18, -d / 2 + 0.03, d / 2 - 0.03, "wood_light")
    f.slab(-w / 2 + 0.03, w / 2 - 0.03, h - 0.16, h - 0.06, d / 2 - 0.06, d / 2 - 0.03, "wood_light")
    # a vice on the right end
    vx = w / 2 - 0.25
    f.slab(vx - 0.1, vx + 0.1, h, h + 0.1, d / 2 - 0.2, d / 2 - 0.05, "metal_rust", 0.01)
    f.slab(vx - 0.1, vx + 0.1, h - 0.02, h + 0.1, d / 2 + 0.0, d / 2 + 0.05, "metal_rust", 0.01)
    f.cyl(0.012, (vx, h + 0.03, d / 2 - 0.1), (vx, h + 0.03, d / 2 + 0.1), "steel", 8)
    f.cyl(0.008, (vx - 0.1, h + 0.03, d / 2 + 0.09), (vx + 0.1, h + 0.03, d / 2 + 0.09), "steel", 6)
    # things left on it
    f.lathe([(0.0, 0), (0.07, 0), (0.07, 0.09), (0.0, 0.09)], (-w / 2 + 0.25, h, -0.1), "metal_rust", 14)
    f.box((0.3, 0.03, 0.2), (-w / 2 + 0.5, h + 0.015, 0.15), "fabric", 0.01, rot=(0, 25, 0))
    for i in range(3):
        f.box((0.5 - i * 0.1, 0.03, 0.08), (-0.7 + i * 0.05, 0.18 + 0.015 + i * 0.03, 0.05 - i * 0.07), "wood_light")
    f.lathe([(0.0, 0), (0.12, 0), (0.12, 0.2), (0.0, 0.2)], (w / 2 - 0.4, 0.18, -0.1), "metal", 14)
    return [c]


def pegboard():
    """The board of tools on the wall over the workbench (origin at its bottom centre, against
    the wall behind it at +z): painted outlines and a saw, a square and spanners on hooks."""
    c = Part("Pegboard")
    w, h = 1.8, 0.8
    c.slab(-w / 2, w / 2, 0, h, -0.015, 0.0, "wood_painted")
    for i in range(12):
        for j in range(5):
            c.box((0.012, 0.012, 0.002), (-w / 2 + 0.1 + i * 0.145, 0.1 + j * 0.15, -0.016), "black")
    # a saw
    c.box((0.5, 0.12, 0.004), (-0.5, 0.5, -0.03), "steel", 0, top=(0.5, 0.004))
    c.box((0.12, 0.1, 0.025), (-0.22, 0.55, -0.03), "wood_light", 0.01)
    # spanners: a row of flat bars with rings
    for i in range(5):
        x = 0.1 + i * 0.08
        ln = 0.18 + i * 0.03
        c.box((0.018, ln, 0.006), (x, 0.55 - ln / 2, -0.03), "steel")
        c.lathe([(0.018, 0), (0.018, 0.006)], (x, 0.55 - ln - 0.01, -0.033), "steel", 10, axis=(0, 0, 1))
    # a square, and the painted outline of a missing hammer
    c.box((0.3, 0.03, 0.004), (0.7, 0.6, -0.025), "steel")
    c.box((0.03, 0.2, 0.004), (0.565, 0.5, -0.025), "steel")
    c.box((0.03, 0.28, 0.001), (-0.05, 0.35, -0.0165), "black")
    c.box((0.12, 0.04, 0.001), (-0.05, 0.5, -0.0165), "black")
    return [c]


# --- the bathroom -----------------------------------------------------------------------------
def bathtub(o):
    """A claw-foot bath along the south wall, its taps at the west end."""
    w, h, d = o.size
    from furniture_kit import loft, rounded_rect
    c = Part("Bathtub")
    hx, hz = w / 2 - 0.12, d / 2 - 0.2
    outer = [rounded_rect(0, 0, hx * 0.84, hz * 0.78, 0.17, 28, 3.2), rounded_rect(0, 0, hx * 0.93, hz * 0.9, 0.28, 28, 3.4),
             rounded_rect(0, 0, hx * 0.99, hz * 0.98, 0.48, 28, 3.6), rounded_rect(0, 0, hx + 0.02, hz + 0.02, h - 0.03, 28, 3.6),
             rounded_rect(0, 0, hx + 0.02, hz + 0.02, h, 28, 3.6), rounded_rect(0, 0, hx - 0.04, hz - 0.04, h, 28, 3.6),
             rounded_rect(0, 0, hx - 0.06, hz - 0.06, h - 0.05, 28, 3.6), rounded_rect(0, 0, hx * 0.9, hz * 0.82, 0.3, 28, 3.2),
             rounded_rect(0, 0, hx * 0.78, hz * 0.66, 0.22, 28, 3.0)]
    loft(c, outer, "porcelain", True, True)
    for sx in (-1, 1):
        for sz in (-1, 1):
            x, z = sx * hx * 0.7, sz * hz * 0.6
            c.tube([(x * 0.95, 0.2, z * 0.95), (x * 1.02, 0.1, z * 1.05), (x * 1.05, 0.05, z * 1.1)], 0.035, "brass", 8,
                   radii=[0.045, 0.035, 0.03])
            c.sphere(0.04, (x * 1.06, 0.04, z * 1.12), "brass", 8, 6)
            for k in (-1, 0, 1):
                c.tube([(x * 1.06, 0.05, z * 1.12), (x * 1.06 + k * 0.035, 0.02, z * 1.12 + sz * 0.04), (x * 1.06 + k * 0.045, 0.0, z * 1.12 + sz * 0.05)],
                       0.01, "brass", 5)
    # taps and spout at the west end, a rust stain under them
    tx = -hx + 0.02
    c.cyl(0.02, (tx - 0.02, h - 0.02, 0), (tx - 0.02, h + 0.06, 0), "brass", 8)
    c.tube([(tx - 0.02, h + 0.06, 0), (tx + 0.06, h + 0.07, 0), (tx + 0.1, h + 0.03, 0)], 0.014, "brass", 8)
    for z in (-0.1, 0.1):
        c.cyl(0.012, (tx - 0.02, h - 0.02, z), (tx - 0.02, h + 0.05, z), "brass", 6)
        c.lathe([(0.03, h + 0.05), (0.03, h + 0.07), (0.0, h + 0.075)], (tx - 0.02, 0, z), "porcelain", 8)
    c.slab(-hx * 0.75, -hx * 0.4, 0.305, 0.31, -0.06, 0.06, "metal_rust")
    return [c]


def sink(o):
    """A pedestal basin on the west wall (front to +x), the key's place at its middle."""
    from furniture_kit import loft, rounded_rect
    w, h, d = _front_dims(o, "+x")
    c = Part("Sink")
    f = Faced(c, "+x")
    f.lathe([(0.12, 0.0), (0.1, 0.04), (0.075, 0.1), (0.065, 0.45), (0.09, h - 0.22), (0.0, h - 0.2)], (0, 0, -0.05),
            "porcelain", 16)
    rings = [rounded_rect(0, 0.03, 0.2, 0.16, h - 0.22, 24, 2.6), rounded_rect(0, 0.0, w / 2 - 0.01, d / 2 - 0.04, h - 0.08, 24, 3),
             rounded_rect(0, 0.0, w / 2, d / 2 - 0.03, h, 24, 3), rounded_rect(0, 0.02, w / 2 - 0.06, d / 2 - 0.1, h, 24, 3),
             rounded_rect(0, 0.03, w / 2 - 0.1, d / 2 - 0.16, h - 0.12, 24, 2.6)]
    loft(c, [[f._pt(p) for p in r] for r in rings], "porcelain", True, True)
    f.slab(-w / 2, w / 2, h - 0.02, h + 0.12, -d / 2, -d / 2 + 0.04, "porcelain", 0.01)
    for x in (-0.12, 0.12):
        f.cyl(0.015, (x, h - 0.02, -d / 2 + 0.07), (x, h + 0.07, -d / 2 + 0.07), "brass", 8)
        f.lathe([(0.025, h + 0.07), (0.025, h + 0.09), (0.0, h + 0.095)], (x, 0, -d / 2 + 0.07), "porcelain", 8)
    f.tube([(0, h - 0.02, -d / 2 + 0.07), (0, h + 0.08, -d / 2 + 0.07), (0, h + 0.08, -d / 2 + 0.15)], 0.012, "brass", 6)
    f.slab(0.15, 0.25, h, h + 0.03, -d / 2 + 0.08, -d / 2 + 0.16, "wood_light", 0.01)
    return [c]


# --- Lily's room ------------------------------------------------------------------------------
def _teddy(p, x, y, z, s, mat, yaw=0):
    """A sitting stuffed bear (or, with long ears, a rabbit) at (x, y, z), `s` its height."""
    a = math.radians(yaw)
    fwd = (math.sin(a), 0, math.cos(a))
    right = (math.cos(a), 0, -math.sin(a))

    def at(u, v, w):
        return (x + right[0] * u + fwd[0] * w, y + v, z + right[2] * u + fwd[2] * w)

    p.sphere(0.3 * s, at(0, 0.32 * s, 0), mat, 10, 7, (1.0, 1.15, 0.9))
    p.sphere(0.22 * s, at(0, 0.78 * s, 0.03 * s), mat, 10, 7)
    p.sphere(0.09 * s, at(0, 0.74 * s, 0.22 * s), "linen", 8, 5)
    p.sphere(0.03 * s, at(0, 0.77 * s, 0.3 * s), "black", 6, 4)
    for k in (-1, 1):
        p.sphere(0.028 * s, at(k * 0.08 * s, 0.86 * s, 0.19 * s), "black", 6, 4)
        p.sphere(0.12 * s, at(k * 0.2 * s, 0.1 * s, 0.18 * s), mat, 8, 5, (0.9, 0.8, 1.3))
        p.sphere(0.1 * s, at(k * 0.3 * s, 0.42 * s, 0.08 * s), mat, 8, 5, (0.8, 1.4, 0.8))
    return at


def lily_toys(o):
    """Stuffed toys kept on Lily's bed: a bear and a rabbit against the pillow, a cat at the
    foot. Origin on the floor under the bed's middle (as the bed's own nodes)."""
    w, h, d = o.size
    top = o.world[1] - 0.54 + h / 2 - 0.05
    t = Part("LilyBedToys")
    _teddy(t, -0.3, top, -d / 2 + 0.45, 0.32, "leather", 170)
    at = _teddy(t, 0.3, top, -d / 2 + 0.42, 0.28, "linen", 195)
    for k in (-1, 1):
        t.sphere(0.05, at(k * 0.06, 0.28 * 3.4 * 0.28, -0.01), "linen", 8, 5, (0.5, 2.4, 0.35))
    # a flat plush cat lying across the quilt's foot
    t.sphere(0.12, (0.1, top + 0.04, d / 2 - 0.35), "fabric", 10, 6, (1.6, 0.45, 0.8))
    t.sphere(0.07, (-0.12, top + 0.06, d / 2 - 0.32), "fabric", 8, 6)
    for k in (-1, 1):
        t.cyl(0.025, (-0.12 + k * 0.035, top + 0.1, d / 2 - 0.32), (-0.12 + k * 0.04, top + 0.15, d / 2 - 0.32), "fabric", 5,
              r1=0.0)
    t.tube([(0.28, top + 0.03, d / 2 - 0.35), (0.36, top + 0.03, d / 2 - 0.28), (0.38, top + 0.03, d / 2 - 0.18)], 0.018,
           "fabric", 5)
    return [t]


def drawings():
    """Lily's crayon drawings pinned on her walls (origin at her room's floor centre, (2.5, -7)):
    a house, a sun, three figures holding hands, one much taller."""
    from furniture_kit import panel
    d = Part("LilyDrawings")
    rng = random.Random(31)
    west = -1 + 0.1 - 2.5  # the west wall's face, from the room's middle
    south = -11 + 0.1 + 7
    sheets = [("zy", west, (-0.2, 1.35)), ("zy", west, (-1.0, 1.25)), ("zy", west, (0.6, 1.45)),
              ("xy", south, (-2.2, 1.4)), ("xy", south, (-3.0, 1.3))]
    for plane, wall, (u, v) in sheets:
        wdt, hgt = 0.3, 0.22
        tilt = rng.uniform(-0.03, 0.03)
        sheet = [(u - wdt / 2, v - hgt / 2 + tilt), (u + wdt / 2, v - hgt / 2 - tilt), (u + wdt / 2, v + hgt / 2 - tilt),
                 (u - wdt / 2, v + hgt / 2 + tilt)]
        s = 1 if plane == "xy" else 1
        panel(d, sheet, wall, wall + 0.003 * s, "paper", plane)
        # strokes of crayon on it
        for k in range(rng.randint(4, 7)):
            a = rng.uniform(0, math.pi)
            cx, cy = u + rng.uniform(-0.1, 0.1), v + rng.uniform(-0.07, 0.07)
            ln = rng.uniform(0.04, 0.1)
            dx, dy = math.cos(a) * ln / 2, math.sin(a) * ln / 2
            nx, ny = -math.sin(a) * 0.004, math.cos(a) * 0.004
            stroke = [(cx - dx - nx, cy - dy - ny), (cx + dx - nx, cy + dy - ny), (cx + dx + nx, cy + dy + ny),
                      (cx - dx + nx, cy - dy + ny)]
            panel(d, stroke, wall + 0.003, wall + 0.0045, rng.choice(["black", "wood_painted", "fabric_quilt", "leather"]),
                  plane)
        # the pin
        panel(d, [(u - 0.006, v + hgt / 2 - 0.02), (u + 0.006, v + hgt / 2 - 0.02), (u + 0.006, v + hgt / 2 - 0.008),
                  (u - 0.006, v + hgt / 2 - 0.008)], wall, wall + 0.008, "brass", plane)
    return [d]


def desk(o):
    """The study's kneehole desk (front to -z, the chair's side): two pedestals of drawers, a
    leather blotter, a stack of books and an inkwell; the middle left for the snow globe."""
    w, h, d = o.size
    c = Part("Desk")
    f = Faced(c, "-z")
    f.slab(-w / 2, w / 2, h - 0.04, h, -d / 2, d / 2, DARK, 0.008)
    pw = 0.45
    for sx in (-1, 1):
        x0, x1 = (-w / 2, -w / 2 + pw) if sx < 0 else (w / 2 - pw, w / 2)
        f.slab(x0 + 0.01, x1 - 0.01, 0.0, h - 0.04, -d / 2 + 0.02, d / 2 - 0.02, DARK)
        for i in range(3):
            yc = h - 0.04 - 0.13 - i * 0.24
            f.box((pw - 0.04, 0.22, 0.02), ((x0 + x1) / 2, yc, d / 2 - 0.012), DARK, 0.005)
            f.box((0.08, 0.015, 0.015), ((x0 + x1) / 2, yc, d / 2 + 0.005), "brass", 0.004)
    f.slab(-w / 2 + pw, w / 2 - pw, h - 0.16, h - 0.04, d / 2 - 0.04, d / 2 - 0.02, DARK)
    f.box((0.3, 0.09, 0.02), (0, h - 0.1, d / 2 - 0.01), DARK, 0.005)
    f.slab(-w / 2 + pw, w / 2 - pw, 0.1, h - 0.16, -d / 2 + 0.03, -d / 2 + 0.05, DARK)
    # on the top
    f.slab(-0.5, 0.1, h, h + 0.006, -0.05, 0.3, "leather", 0.002)
    f.box((0.21, 0.003, 0.29), (-0.3, h + 0.008, 0.12), "paper", 0, rot=(0, 10, 0))
    for i, (bw, bh) in enumerate(((0.26, 0.035), (0.24, 0.03), (0.22, 0.04))):
        f.box((bw, bh, 0.18), (w / 2 - 0.2, h + 0.035 * i + bh / 2, -0.1), ["leather", "black", "linen"][i], 0.003,
              rot=(0, 6 * i - 6, 0))
    f.box((0.05, 0.04, 0.05), (0.3, h + 0.02, -0.2), "glass", 0.005)
    f.cyl(0.003, (0.3, h + 0.04, -0.2), (0.32, h + 0.09, -0.23), "black", 4)
    return [c]
