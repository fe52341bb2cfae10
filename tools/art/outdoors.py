"""The outdoors: the night view of the house the menu floats over and the walk from the wrecked
car to the front door, and the zombie's yard.

    blender -b -t 1 --factory-startup -P tools/art/outdoors.py -- models  # assets/models/outdoor/*.glb
    blender -b --factory-startup -P tools/art/outdoors.py -- scenes  # MeshRenderers into the scenes
    blender -b --factory-startup -P tools/art/outdoors.py -- preview OUT_DIR  # renders of the views

Geometry is written in the game's axes (x right, y up, z forward, metres) through `Mesh`, which
turns it into Blender's when it makes the object. Each model stands in its scene object's own
space with its origin at the base centre of the object's collider, so a MeshRenderer offset of
(0, -height / 2, 0) puts it over the collider. Random shapes come from fixed seeds.

Models are built on one thread (`-t 1`): Blender sums smooth-shaded normals in parallel, and the
order of the sums moves their last bits from run to run.
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmesh  # noqa: E402
import bpy  # noqa: E402
from mathutils import Matrix, Vector  # noqa: E402

import common  # noqa: E402
from common import G, MODELS, ROOT, args, export_glb, material, reset, uv_box  # noqa: E402

OUT = os.path.join(MODELS, "outdoor")
SCENES = os.path.join(ROOT, "assets", "scenes")
MODEL_DIR = "models/outdoor"


# --- geometry in the game's axes ----------------------------------------------------------

def rot_matrix(deg):
    """The game's Euler rotation (degrees, Z then X then Y) as a 3×3 matrix on game vectors."""
    x, y, z = (math.radians(a) for a in deg)
    rx = Matrix(((1, 0, 0), (0, math.cos(x), -math.sin(x)), (0, math.sin(x), math.cos(x))))
    ry = Matrix(((math.cos(y), 0, math.sin(y)), (0, 1, 0), (-math.sin(y), 0, math.cos(y))))
    rz = Matrix(((math.cos(z), -math.sin(z), 0), (math.sin(z), math.cos(z), 0), (0, 0, 1)))
    return ry @ rx @ rz


class Mesh:
    """Faces in game coordinates, each with a material name; a face's corners run so that the
    plain cross product (b - a) × (c - a) points out of it."""

    def __init__(self):
        self.verts, self.faces = [], []  # faces: (indices, material, smooth)

    def v(self, p):
        self.verts.append(Vector(p))
        return len(self.verts) - 1

    def face(self, pts, mat, smooth=False):
        self.faces.append(([self.v(p) for p in pts], mat, smooth))

    def face_idx(self, idx, mat, smooth=False):
        self.faces.append((list(idx), mat, smooth))

    def box(self, center, size, mat, rot=None, faces="all"):
        """An axis box (or turned by the game Euler `rot` about its centre); `faces` may leave
        some out ("-y" leaves out the bottom)."""
        c, h = Vector(center), Vector(size) / 2
        m = rot_matrix(rot) if rot else Matrix.Identity(3)
        corner = lambda sx, sy, sz: c + m @ Vector((sx * h.x, sy * h.y, sz * h.z))
        sides = {
            "+x": [(1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)],
            "-x": [(-1, -1, -1), (-1, -1, 1), (-1, 1, 1), (-1, 1, -1)],
            "+y": [(-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1)],
            "-y": [(-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)],
            "+z": [(-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)],
            "-z": [(-1, -1, -1), (-1, 1, -1), (1, 1, -1), (1, -1, -1)],
        }
        for key, corners in sides.items():
            if faces != "all" and key in faces:
                continue
            self.face([corner(*k) for k in corners], mat)

    def quad_strip(self, rows, mat, closed=False, smooth=True):
        """Faces between consecutive rings of points (each ring the same length)."""
        for a, b in zip(rows, rows[1:]):
            n = len(a)
            for i in range(n if closed else n - 1):
                j = (i + 1) % n
                self.face([a[i], a[j], b[j], b[i]], mat, smooth)

    def tube(self, points, radii, mat, sides=6, cap=True, twist=0.0):
        """A tapered tube along a polyline (branches, trunks); the far end closed."""
        rings = []
        prev_side = None
        for i, p in enumerate(points):
            p = Vector(p)
            d = (points[min(i + 1, len(points) - 1)] - points[max(i - 1, 0)]).normalized()
            side = prev_side if prev_side is not None else d.orthogonal().normalized()
            side = (side - d * side.dot(d)).normalized()
            prev_side = side
            up = d.cross(side)
            ring = []
            for k in range(sides):
                a = 2 * math.pi * k / sides + twist * i
                ring.append(p + (side * math.cos(a) + up * math.sin(a)) * radii[i])
            rings.append(ring)
        # Rings run from `side` towards `up` = d × side, so their order faces along d: the
        # outward side of a wall quad is a[k] → a[k+1] → b[k+1].
        for a, b in zip(rings, rings[1:]):
            for k in range(sides):
                j = (k + 1) % sides
                self.face([a[k], a[j], b[j], b[k]], mat, True)
        if cap:
            self.face(rings[-1], mat)

    def extend(self, other):
        base = len(self.verts)
        self.verts += other.verts
        self.faces += [([i + base for i in idx], m, s) for idx, m, s in other.faces]

    def transform(self, offset=(0, 0, 0), rot=None, scale=1.0, pivot=(0, 0, 0)):
        m = rot_matrix(rot) if rot else Matrix.Identity(3)
        piv, off = Vector(pivot), Vector(offset)
        self.verts = [piv + m @ ((p - piv) * scale) + off for p in self.verts]
        return self

    def split(self, part_of):
        """Meshes by part name: `part_of(centroid)` names the part each face goes to."""
        parts = {}
        for idx, mat, smooth in self.faces:
            c = sum((self.verts[i] for i in idx), Vector()) / len(idx)
            part = parts.setdefault(part_of(c), Mesh())
            part.face([self.verts[i] for i in idx], mat, smooth)
        return parts

    def bounds(self):
        lo = Vector([min(p[i] for p in self.verts) for i in range(3)])
        hi = Vector([max(p[i] for p in self.verts) for i in range(3)])
        return lo, hi

    def make(self, name, uv=True):
        """A Blender object of the faces (materials in first-use order), box UVs in metres."""
        mats = []
        for _, m, _ in self.faces:
            if m not in mats:
                mats.append(m)
        bm = bmesh.new()
        bv = [bm.verts.new(G(*p)) for p in self.verts]
        for idx, m, smooth in self.faces:
            # Game to Blender is a mirror: the corners turn round to keep the face's outside.
            try:
                f = bm.faces.new([bv[i] for i in reversed(idx)])
            except ValueError:
                continue  # the same face twice (degenerate geometry): keep the first
            f.material_index = mats.index(m)
            f.smooth = smooth
        bmesh.ops.remove_doubles(bm, verts=bm.verts, dist=1e-5)
        ob = common.mesh_object(name, bm, mats)
        if uv:
            uv_box(ob)
        return ob


def triangles(objects):
    n = 0
    for ob in objects:
        for p in ob.data.polygons:
            n += len(p.vertices) - 2
    return n


def write(name, objects):
    path = os.path.join(OUT, name + ".glb")
    export_glb(path, objects)
    print("  %s: %d triangles" % (name, triangles(objects)))


# --- the terrain ----------------------------------------------------------------------------

GROUND_HALF = 30.0  # the Ground collider: 60 × 60 centred on z = -6, top at 0
GROUND_Z = -6.0
LAND_DROP = -0.3    # the fields beyond the lot, below the lot's edge
ROAD_Z, ROAD_HALF = -27.8, 2.3
DITCH_Z = -23.1
CAR = (0.0, -24.0)
CAR_YAW = -62.0
PATH_HALF = 0.9


def _smooth(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3 - 2 * t)


def path_centre(z):
    """Where the gravel path runs at z (world): from beside the car to the porch step, with a
    gentle bend so it does not read as a ruler line."""
    return 0.75 + 0.55 * math.sin((z + 22.0) * 0.16) * _smooth((z + 22.5) / 3.0) * _smooth((-1.5 - z) / 4.0)


def terrain(x, z):
    """Visual height of the ground (world x, z); never above the collider's top (0) on the lot,
    so feet never sink into grass. A ditch runs along the road (filled where the path crosses),
    shallow hollows elsewhere, and the lot's edge falls to the fields."""
    h = 0.0
    h -= 0.045 * (0.5 + 0.5 * math.sin(x * 0.7 + 1.3) * math.sin(z * 0.55 + 0.4))
    d = abs(z - DITCH_Z)
    if d < 1.1:
        ditch = 0.42 * (0.5 + 0.5 * math.cos(math.pi * d / 1.1))
        cross = _smooth((abs(x - 1.6) - 1.2) / 0.9)  # the path's culvert
        h -= ditch * cross
    edge = max(abs(x), abs(z - GROUND_Z)) - (GROUND_HALF - 4.0)
    if edge > 0:
        h = h + (LAND_DROP - h) * _smooth(edge / 4.0)
    return h


def build_ground():
    m = Mesh()
    xs = [-GROUND_HALF + i * 1.5 for i in range(41)]
    zs = sorted(set([GROUND_Z - GROUND_HALF + i * 1.5 for i in range(41)] +
                    [DITCH_Z + d for d in (-1.1, -0.75, -0.4, 0.0, 0.4, 0.75, 1.1)]))
    grid = [[m.v((x, terrain(x, z), z)) for x in xs] for z in zs]
    for j in range(len(zs) - 1):
        for i in range(len(xs) - 1):
            # corners: (i, j) (i+1, j) (i+1, j+1) (i, j+1); up is +y
            m.face_idx([grid[j][i], grid[j + 1][i], grid[j + 1][i + 1], grid[j][i + 1]], "grass", True)
    # The slab's sides down to the collider's bottom, so its edge never shows a gap.
    lo = -0.5
    for side in range(4):
        for k in range(len(xs) - 1 if side < 2 else len(zs) - 1):
            if side == 0:   # back edge (-z), faces -z
                a, b = (xs[k], zs[0]), (xs[k + 1], zs[0])
            elif side == 1:  # front edge (+z)
                a, b = (xs[k + 1], zs[-1]), (xs[k], zs[-1])
            elif side == 2:  # left edge (-x)
                a, b = (xs[0], zs[k + 1]), (xs[0], zs[k])
            else:
                a, b = (xs[-1], zs[k]), (xs[-1], zs[k + 1])
            m.face([(a[0], terrain(*a), a[1]), (b[0], terrain(*b), b[1]), (b[0], lo, b[1]), (a[0], lo, a[1])], "grass")
    # Model origin: the collider's base centre (object at (0, -0.25, -6), box 0.5 tall).
    m.transform(offset=(0, 0.5, -GROUND_Z))
    write("Ground", [m.make("Ground")])


def build_land():
    """The fields beyond the lot to the far tree line, at the lot's edge height."""
    m = Mesh()
    r = 140.0
    ring = [-r, -80, -GROUND_HALF, GROUND_HALF, 80, r]
    zring = [GROUND_Z + v for v in ring]
    for j in range(5):
        for i in range(5):
            if i == 2 and j == 2:
                continue  # the lot itself
            x0, x1, z0, z1 = ring[i], ring[i + 1], zring[j], zring[j + 1]
            m.face([(x0, LAND_DROP, z0), (x0, LAND_DROP, z1), (x1, LAND_DROP, z1), (x1, LAND_DROP, z0)], "grass", True)
    # A ragged line of far woods around the fields: one strip whose top is the tree tops,
    # a crown every few metres with a lower gap or two between.
    rnd = random.Random(7)
    n = 420
    ring_pts = []
    for k in range(n + 1):
        a = 2 * math.pi * (k % n) / n
        rad = 100 + 8 * math.sin(a * 3 + 1) + rnd.uniform(-2, 2)
        canopy = 6.5 + 2.5 * math.sin(a * 4 + 2) + 1.5 * math.sin(a * 11)
        top = canopy + (rnd.uniform(1.0, 4.5) if k % 2 else rnd.uniform(-1.5, 0.5))
        if k % 37 == 5:
            top += 4  # a taller tree stands out of the line
        ring_pts.append((math.cos(a) * rad, math.sin(a) * rad + GROUND_Z, top))
    for k in range(n):
        (x0, z0, t0), (x1, z1, t1) = ring_pts[k], ring_pts[k + 1]
        m.face([(x1, LAND_DROP - 1, z1), (x1, t1, z1), (x0, t0, z0), (x0, LAND_DROP - 1, z0)], "black")  # faces in
    m.transform(offset=(0, 0, -GROUND_Z))  # origin under the lot's centre, like the Ground object
    write("Land", [m.make("Land")])


def build_road_and_path():
    """The lane the car came off and the gravel path up to the porch, each a strip a hair over
    the terrain; both in world coordinates (their objects stand at the origin)."""
    road = Mesh()
    xs = [-170 + i * 5 for i in range(69)]
    rows = []
    for x in xs:
        row = []
        for t in (-1, -0.6, 0, 0.6, 1):
            z = ROAD_Z + t * ROAD_HALF
            camber = 0.04 * (1 - t * t)
            row.append((x, terrain(x, z) + 0.02 + camber, z))
        rows.append(row)
    for a, b in zip(rows, rows[1:]):
        for i in range(4):
            road.face([a[i], a[i + 1], b[i + 1], b[i]], "concrete", True)
    write("Road", [road.make("Road")])

    path = Mesh()
    rnd = random.Random(3)
    zs = [-23.4 + i * 0.5 for i in range(45)]  # to z = -1.4, the porch's front step
    rows = []
    for z in zs:
        c = path_centre(z)
        half = PATH_HALF + 0.12 * math.sin(z * 1.7) + rnd.uniform(-0.08, 0.08)
        row = []
        for t in (-1.0, -0.5, 0.0, 0.5, 1.0):
            x = c + t * half + (rnd.uniform(-0.07, 0.07) if abs(t) == 1 else 0)
            row.append((x, max(terrain(x, z), -0.05) + 0.018 - 0.01 * abs(t), z))
        rows.append(row)
    for a, b in zip(rows, rows[1:]):
        for i in range(4):
            path.face([a[i], b[i], b[i + 1], a[i + 1]], "gravel", True)
    write("Path", [path.make("GravelPath")])


# --- the house front ------------------------------------------------------------------------

ROOF_PITCH = 32.0
SLOPE = math.tan(math.radians(ROOF_PITCH))
EAVE = 4.6  # the front and back walls' top, tucked under the roof slabs
HOUSE = (13.0, 5.2, 9.0)


class Frame:
    """A wall's own axes: u along it, v up, d out of it (d = 0 on the collider's face)."""

    def __init__(self, origin, u_axis, normal):
        self.o, self.u, self.n = Vector(origin), Vector(u_axis), Vector(normal)
        self.flip = self.u.cross(Vector((0, 1, 0))).dot(self.n) < 0

    def p(self, u, v, d):
        return self.o + self.u * u + Vector((0, v, 0)) + self.n * d

    def quad(self, m, u0, u1, v0, v1, d, mat):
        """A rectangle facing out of the wall."""
        pts = [self.p(u0, v0, d), self.p(u1, v0, d), self.p(u1, v1, d), self.p(u0, v1, d)]
        m.face(pts[::-1] if self.flip else pts, mat)

    def box(self, m, u0, u1, v0, v1, d0, d1, mat, rot=None, faces="all"):
        c = self.p((u0 + u1) / 2, (v0 + v1) / 2, (d0 + d1) / 2)
        size = Vector([abs(self.u[i]) * (u1 - u0) + abs(self.n[i]) * (d1 - d0) for i in range(3)])
        size.y = v1 - v0
        m.box(c, size, mat, rot)


def _free(u0, u1, v0, v1, openings):
    """The parts of [u0, u1] a board over [v0, v1] keeps outside the openings."""
    spans = [(u0, u1)]
    for o in openings:
        if o["v0"] >= v1 or o["v1"] <= v0:
            continue
        cut = []
        for a, b in spans:
            if o["u1"] <= a or o["u0"] >= b:
                cut.append((a, b))
                continue
            if o["u0"] > a:
                cut.append((a, o["u0"]))
            if o["u1"] < b:
                cut.append((o["u1"], b))
        spans = cut
    return [(a, b) for a, b in spans if b - a > 0.02]


def siding(m, f, u0, u1, v0, v1, openings, rnd, exposure=0.2, top=None):
    """Lapped boards: each a face leaning out at its lower edge, with its lip below; boards
    stop at openings (their casings cover the cut) and under `top(u)` when given."""
    rows = max(1, round((v1 - v0) / exposure))
    e = (v1 - v0) / rows
    for r in range(rows):
        vb, vt = v0 + r * e, v0 + (r + 1) * e
        for a, b in _free(u0, u1, vb, vt, openings):
            if top:
                while b - a > 0.05 and min(top(a), top(b)) < vt:
                    if top(a) < vt:
                        a += 0.1
                    if top(b) < vt:
                        b -= 0.1
                if b - a <= 0.05:
                    continue
            # weathering: a board here and there sits a little proud or has slipped
            out = -0.045 + (0.012 if rnd.random() < 0.06 else 0.0)
            sag = -0.015 if rnd.random() < 0.04 else 0.0
            lo, hi = f.p(a, vb + sag, out), f.p(b, vb + sag, out)
            pts = [lo, hi, f.p(b, vt, -0.08), f.p(a, vt, -0.08)]
            m.face(pts[::-1] if f.flip else pts, "wood_painted")
            lip = [f.p(a, vb + sag, -0.1), f.p(b, vb + sag, -0.1), hi, lo]
            m.face(lip[::-1] if f.flip else lip, "wood_painted")


def window(m, f, o, rnd, shutters=True):
    """A sash window in an opening: casing, sill, dark pane (or a lit one with curtains drawn
    half across), glazing bars, and shutters, one of them hanging askew."""
    u0, u1, v0, v1 = o["u0"], o["u1"], o["v0"], o["v1"]
    w = 0.08
    f.box(m, u0 - w, u0, v0, v1 + w, -0.1, -0.015, "wood_painted")
    f.box(m, u1, u1 + w, v0, v1 + w, -0.1, -0.015, "wood_painted")
    f.box(m, u0 - w, u1 + w, v1, v1 + w, -0.1, -0.015, "wood_painted")
    f.box(m, u0 - w - 0.04, u1 + w + 0.04, v0 - 0.06, v0, -0.1, 0.0, "wood_painted")  # sill
    lit = o.get("lit", False)
    f.quad(m, u0, u1, v0, v1, -0.09, "lamp_glow" if lit else "night_window")
    if lit:
        cw = (u1 - u0) * 0.3
        f.quad(m, u0, u0 + cw, v0, v1, -0.083, "fabric")
        f.quad(m, u1 - cw * 0.7, u1, v0, v1, -0.083, "fabric")
    um, vm = (u0 + u1) / 2, (v0 + v1) / 2
    f.box(m, um - 0.018, um + 0.018, v0, v1, -0.09, -0.07, "wood_painted")
    f.box(m, u0, u1, vm - 0.025, vm + 0.025, -0.09, -0.07, "wood_painted")
    if shutters:
        sw = (u1 - u0) * 0.5
        f.box(m, u0 - w - sw, u0 - w - 0.01, v0, v1 + 0.02, -0.1, -0.07, "wood_dark")
        if o.get("askew"):
            # hangs from its top hinge only, swung out of true
            f.box(m, u1 + w + 0.05, u1 + w + 0.05 + sw, v0 - 0.12, v1 - 0.1, -0.1, -0.07, "wood_dark", rot=(0, 0, -9))
        else:
            f.box(m, u1 + w + 0.01, u1 + w + sw, v0, v1 + 0.02, -0.1, -0.07, "wood_dark")


# House-local openings (u along each wall's frame). The lit one is upstairs on the left.
FRONT_WINDOWS = [
    dict(u0=-5.3, u1=-4.0, v0=0.95, v1=2.3), dict(u0=-3.2, u1=-2.45, v0=0.95, v1=2.3),
    dict(u0=2.55, u1=3.3, v0=0.95, v1=2.3, askew=True), dict(u0=4.0, u1=5.3, v0=0.95, v1=2.3),
    dict(u0=-5.0, u1=-4.1, v0=3.2, v1=4.25, lit=True), dict(u0=-0.45, u1=0.45, v0=3.35, v1=4.25),
    dict(u0=4.1, u1=5.0, v0=3.2, v1=4.25),
]
SIDE_WINDOWS = [dict(u0=-2.6, u1=-1.5, v0=0.95, v1=2.3), dict(u0=1.5, u1=2.6, v0=0.95, v1=2.3),
                dict(u0=-0.45, u1=0.45, v0=3.3, v1=4.3)]
LIT_WINDOW = (-4.55, 3.7)  # its centre (house-local x, y) on the front


def _wall_top(z):
    """The side walls' top along them (house-local z): the eave at the ends, rising with the
    roof's pitch to the collider's top."""
    hz = HOUSE[2] / 2
    return min(HOUSE[1], EAVE + (hz - abs(z)) * SLOPE)


def build_house():
    w, h, dz = HOUSE[0] / 2, HOUSE[1], HOUSE[2] / 2
    rnd = random.Random(11)
    m = Mesh()
    # The core: a prism whose end profile follows the roof, set in behind the siding.
    ci, cd = w - 0.1, dz - 0.1
    prof = [(-cd, 0), (-cd, EAVE), (-cd + (h - EAVE) / SLOPE, h), (cd - (h - EAVE) / SLOPE, h), (cd, EAVE), (cd, 0)]
    left = [Vector((-ci, y, z)) for z, y in prof]
    right = [Vector((ci, y, z)) for z, y in prof]
    for i in range(len(prof) - 1):
        m.face([left[i], left[i + 1], right[i + 1], right[i]], "wood_painted")
    m.face(right, "wood_painted")
    m.face(left[::-1], "wood_painted")
    # Stone plinth all round, then siding on the three walls anyone sees.
    pl = 0.5
    m.box((0, pl / 2, -dz + 0.05), (2 * w - 0.02, pl, 0.1), "stone", faces="-y")
    m.box((0, pl / 2, dz - 0.05), (2 * w - 0.02, pl, 0.1), "stone", faces="-y")
    m.box((-w + 0.05, pl / 2, 0), (0.1, pl, 2 * dz - 0.2), "stone", faces="-y")
    m.box((w - 0.05, pl / 2, 0), (0.1, pl, 2 * dz - 0.2), "stone", faces="-y")
    front = Frame((0, 0, -dz), (1, 0, 0), (0, 0, -1))
    entry = dict(u0=-1.8, u1=1.9, v0=0, v1=2.95)  # the entry bay stands in front of this
    siding(m, front, -w + 0.1, w - 0.1, pl, EAVE, FRONT_WINDOWS + [entry], rnd)
    for o in FRONT_WINDOWS:
        window(m, front, o, rnd)
    for sx in (1, -1):
        side = Frame((sx * w, 0, 0), (0, 0, sx), (sx, 0, 0))
        siding(m, side, -dz + 0.1, dz - 0.1, pl, h, SIDE_WINDOWS, rnd, top=lambda u: _wall_top(u))
        for o in SIDE_WINDOWS:
            window(m, side, o, rnd, shutters=False)
    for sx in (1, -1):
        for sz in (1, -1):
            m.box((sx * (w - 0.06), (pl + EAVE) / 2, sz * (dz - 0.06)), (0.12, EAVE - pl, 0.12), "wood_painted", faces="-y")
    write("HouseBody", [m.make("HouseBody")])


def build_gables():
    """The triangles of the side walls between the collider's top and the roof, a vent in each
    (the house body's collider stops at the eaves' height)."""
    w, h = HOUSE[0] / 2, HOUSE[1]
    hz = (h - EAVE) / SLOPE - HOUSE[2] / 2  # where the wall top reaches the body's top
    ridge = h + abs(hz) * SLOPE - 0.08
    m = Mesh()
    for sx in (1, -1):
        x_out = sx * (w - 0.04)
        tri_out = [Vector((x_out, h - 0.05, hz)), Vector((x_out, ridge, 0)), Vector((x_out, h - 0.05, -hz))]
        m.face(tri_out[::-1] if sx < 0 else tri_out, "wood_painted")
        # vertical battens
        for z in [i * 0.45 for i in range(-6, 7)]:
            top = ridge - abs(z) * SLOPE - 0.05
            if top > h + 0.05:
                m.box((sx * (w - 0.025), (h + top) / 2, z), (0.03, top - h, 0.06), "wood_painted", faces="-y")
        f = Frame((sx * w, 0, 0), (0, 0, sx), (sx, 0, 0))
        m_v = dict(u0=-0.3, u1=0.3, v0=5.7, v1=6.3)
        f.box(m, -0.38, 0.38, 5.62, 6.38, -0.06, 0.0, "wood_painted")
        f.quad(m, -0.3, 0.3, 5.7, 6.3, 0.005, "black")
        for k in range(4):  # louvres
            v = m_v["v0"] + 0.06 + k * 0.15
            f.box(m, -0.3, 0.3, v, v + 0.04, -0.01, 0.02, "wood_painted", rot=None)
    write("HouseGables", [m.make("HouseGables")])


def build_roof():
    """One roof slab (13.6 × 0.35 × 5.4, eave at -z) with lapped shingle courses, a few lifted
    or gone, fascia and barge boards; RoofBack is the same turned round."""
    sx, sy, sz = 13.6, 0.35, 5.4
    hx, hz = sx / 2, sz / 2
    rnd = random.Random(5)
    m = Mesh()
    deck = 0.22
    m.box((0, deck / 2, 0), (sx - 0.08, deck, sz), "wood_dark")
    courses = 18
    e = sz / courses
    for k in range(courses):
        z0 = -hz + k * e
        x = -hx + 0.04
        while x < hx - 0.05:
            wseg = min(rnd.uniform(0.9, 2.8), hx - 0.04 - x)
            if rnd.random() < 0.03 and 1 < k < courses - 2:
                x += wseg  # shingles gone: the boards show
                continue
            lift = rnd.uniform(0, 4) if rnd.random() < 0.1 else 0
            butt = 0.085 + rnd.uniform(-0.01, 0.008)
            run = min(e * 1.5, hz - 0.02 - z0)  # the top course stops at the ridge
            cz = z0 + run / 2
            # a course: thick at its butt, thin where the next covers it (the slope is small
            # enough to be a box turned about x)
            m.box((x + wseg / 2, deck + butt / 2 - 0.01, cz), (wseg - 0.015, butt, run),
                  "roof", rot=(-1.6 - lift, rnd.uniform(-0.4, 0.4), 0), faces="-y")
            x += wseg
    m.box((0, 0.29, hz - 0.09), (sx - 0.1, 0.1, 0.18), "roof")  # ridge capping
    m.box((0, 0.14, -hz + 0.02), (sx, 0.24, 0.04), "wood_painted")  # fascia
    for s in (1, -1):
        m.box((s * (hx - 0.02), 0.15, 0), (0.04, 0.28, sz), "wood_painted")  # barge boards
    write("Roof", [m.make("Roof")])


def build_chimney():
    m = Mesh()
    m.box((0, 1.15, 0), (0.84, 2.3, 0.84), "stone", faces="-y")
    m.box((0, 2.0, 0), (0.9, 0.08, 0.9), "stone", faces="-y")
    m.box((0, 2.36, 0), (0.9, 0.12, 0.9), "concrete")
    for x in (-0.18, 0.2):
        pot = Mesh()
        pot.tube([Vector((x, 2.42, 0)), Vector((x, 2.6, 0))], [0.11, 0.095], "concrete", sides=8)
        m.extend(pot)
    write("Chimney", [m.make("Chimney")])


def build_porch_roof():
    """The porch's flat roof (4.4 × 0.2 × 1.8, its front at -z): a shallow fall to the front,
    shingled, with fascia and a boarded soffit."""
    hx, hz = 2.2, 0.9
    rnd = random.Random(9)
    m = Mesh()
    m.box((0, 0.05, 0), (4.36, 0.06, 1.8), "wood_painted")  # soffit boards
    m.box((0, 0.09, -hz + 0.03), (4.4, 0.16, 0.06), "wood_painted")  # fascia
    m.box((-hx + 0.03, 0.09, 0), (0.06, 0.16, 1.8), "wood_painted")
    m.box((hx - 0.03, 0.09, 0), (0.06, 0.16, 1.8), "wood_painted")
    e = 1.8 / 5
    for k in range(5):
        z0 = -hz + k * e
        x = -hx
        while x < hx - 0.05:
            wseg = min(rnd.uniform(1.0, 2.2), hx - x)
            run = min(e * 1.4, hz - 0.01 - z0)
            m.box((x + wseg / 2, 0.125 + k * 0.01, z0 + run / 2), (wseg - 0.01, 0.04, run), "roof",
                  rot=(-2.5, 0, 0), faces="-y")
            x += wseg
    write("PorchRoof", [m.make("PorchRoof")])


def build_porch_post():
    m = Mesh()
    m.box((0, 0.17, 0), (0.18, 0.34, 0.18), "wood_painted", faces="-y")
    pts = [Vector((0, y, 0)) for y in (0.34, 1.0, 2.0, 2.55)]
    shaft = Mesh()
    shaft.tube(pts, [0.062, 0.06, 0.058, 0.062], "wood_painted", sides=8, cap=False)
    m.extend(shaft)
    for y in (0.4, 2.5):
        m.box((0, y, 0), (0.15, 0.05, 0.15), "wood_painted")
    m.box((0, 2.68, 0), (0.18, 0.24, 0.18), "wood_painted")
    write("PorchPost", [m.make("PorchPost")])


def write_bay():
    """The entry bay the door stands in (the house's front is a metre behind the door), in three
    nodes: the walls left and right of the door (each over its own collider) and the part above
    the door. World coordinates."""
    rnd = random.Random(14)
    m = Mesh()
    x0, x1 = ENTRY_FRONT
    top = 2.82
    dx0, dx1, dtop = DOOR_OPENING
    win = dict(u0=-1.35, u1=-0.55, v0=1.05, v1=1.95)
    door = dict(u0=dx0, u1=dx1, v0=0, v1=dtop)
    cuts = [dict(u0=u, u1=u, v0=0, v1=top) for u in (dx0, dx1)]  # boards end where the nodes meet
    # the bay's core walls, open behind the door to the dark hall
    for a, b, y0 in ((x0 + 0.1, dx0, 0.1), (dx1, x1 - 0.1, 0.1), (dx0, dx1, dtop)):
        m.box(((a + b) / 2, (y0 + top) / 2, 0.5), (b - a, top - y0, 0.86), "wood_painted", faces="-y")
    front = Frame((0, 0, -0.06), (1, 0, 0), (0, 0, -1))
    siding(m, front, x0, x1, 0.1, top, [win, door] + cuts, rnd)
    window(m, front, win, rnd, shutters=False)
    for sgn, x in ((-1, x0), (1, x1)):
        side = Frame((x, 0, 0.47), (0, 0, sgn), (sgn, 0, 0))
        siding(m, side, -0.53, 0.53, 0.1, top, [], rnd)
        m.box((x - sgn * 0.06, (0.1 + top) / 2, -0.0), (0.12, top - 0.1, 0.12), "wood_painted", faces="-y")
    # the door's casing (the leaf is the door's own model)
    front.box(m, dx0 - 0.1, dx0, 0.1, dtop + 0.1, -0.1, -0.02, "wood_painted")
    front.box(m, dx1, dx1 + 0.1, 0.1, dtop + 0.1, -0.1, -0.02, "wood_painted")
    front.box(m, dx0, dx1, dtop, dtop + 0.14, -0.12, -0.02, "wood_painted")
    m.quad_strip([[Vector((dx0, 0.1, 0.1)), Vector((dx0, dtop, 0.1))],
                  [Vector((dx1, 0.1, 0.1)), Vector((dx1, dtop, 0.1))]], "black", smooth=False)  # dark hall behind
    for a, b in ((x0 - 0.03, dx0), (dx0, dx1), (dx1, x1 + 0.03)):  # the bay's cap
        m.box(((a + b) / 2, 2.89, 0.47), (b - a, 0.14, 1.06), "wood_painted")
    parts = m.split(lambda c: "Left" if c.x < dx0 - 0.005 else "Right" if c.x > dx1 + 0.005 else "Header")
    write("EntryBay", [parts[k].make(k) for k in ("Left", "Right", "Header")])


PORCH_LAMP = (0.65, 2.42, -0.6)
ENTRY_FRONT = (-1.8, 1.9)  # x of the entry bay's front wall; the door's opening is in it
DOOR_OPENING = (-0.06, 1.36, 2.27)


def build_porch():
    """The deck in front of the door, the entry bay the door stands in (the house's front is a
    metre behind the door), its rails and the one lantern. World coordinates (object at 0)."""
    rnd = random.Random(13)
    m = Mesh()
    for i in range(8):
        z0 = -1.3 + i * 0.1625
        m.box((0, 0.05, z0 + 0.08), (4.4 - (0.02 if i % 3 else 0), 0.1, 0.155), "wood_dark", faces="-y")
    m.box((0, 0.05, -1.31), (4.42, 0.1, 0.02), "wood_dark", faces="-y")
    m.box((0.65, 0.025, -1.5), (1.8, 0.05, 0.38), "stone", faces="-y")  # the step stone
    # rails from each post to the bay
    for x in (-1.9, 1.9):
        z0, z1 = -1.02, -0.1
        for y in (0.32, 0.9):
            m.box((x, y, (z0 + z1) / 2), (0.06, 0.06, z1 - z0), "wood_painted")
        for k in range(5):
            z = z0 + (k + 0.5) * (z1 - z0) / 5
            lean = rnd.uniform(-4, 4) if k == 2 else 0
            m.box((x, 0.61, z), (0.035, 0.58, 0.035), "wood_painted", rot=(lean, 0, 0))
    # the lantern under the porch roof
    lx, lz = PORCH_LAMP[0], PORCH_LAMP[2]
    m.box((lx, 2.69, lz), (0.015, 0.22, 0.015), "metal")
    m.box((lx, 2.57, lz), (0.18, 0.03, 0.18), "metal")
    m.box((lx, 2.41, lz), (0.12, 0.22, 0.12), "lamp_glow")
    for sx, sz in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
        m.box((lx + sx * 0.065, 2.41, lz + sz * 0.065), (0.02, 0.24, 0.02), "metal")
    m.box((lx, 2.29, lz), (0.15, 0.025, 0.15), "metal")
    write("Porch", [m.make("Porch")])
    reset()
    write_bay()



# --- bare trees -----------------------------------------------------------------------------

def _turn(d, rnd, amount):
    """A direction bent at random by up to `amount` (radians, roughly)."""
    return (d + Vector((rnd.uniform(-1, 1), rnd.uniform(-1, 1), rnd.uniform(-1, 1))) * amount).normalized()


def _branch(m, rnd, start, d, length, r0, depth):
    segs = (4, 3, 2)[depth]
    sides = (5, 4, 3)[depth]
    pts, radii = [Vector(start)], [r0]
    p = Vector(start)
    for s in range(segs):
        d = _turn(d, rnd, 0.35)
        if depth == 0:
            d = (d + Vector((0, 0.12, 0))).normalized()  # limbs reach up as they go out
        p = p + d * (length / segs)
        p.y = max(p.y, 2.2)  # nothing of the crown comes down to head height
        pts.append(p.copy())
        radii.append(max(r0 * (1 - 0.7 * (s + 1) / segs), 0.008))
    m.tube(pts, radii, "bark", sides=sides)
    if depth < 2:
        for t in (0.45, 0.75, 1.0)[: 2 + (depth == 0)]:
            i = min(int(t * segs), segs)
            base = pts[i] if t < 1 else pts[-1]
            r = radii[i] * 0.75 if t < 1 else radii[-1]
            if r < 0.009:
                continue
            side = d.cross(Vector((0, 1, 0)))
            if side.length < 1e-3:
                side = Vector((1, 0, 0))
            side.normalize()
            a = math.radians(rnd.uniform(25, 55)) * (1 if rnd.random() < 0.5 else -1)
            cd = (d * math.cos(a) + side * math.sin(a) + Vector((0, rnd.uniform(-0.1, 0.35), 0))).normalized()
            _branch(m, rnd, base, cd, length * rnd.uniform(0.4, 0.6), r, depth + 1)


def make_tree(seed, height, half_width):
    """A dead tree: the trunk (inside its collider's box, tapering, a little crooked) and the
    crown of gnarled bare limbs, as two meshes."""
    rnd = random.Random(seed)
    trunk = Mesh()
    n = max(6, int(height / 0.8))
    lean = Vector((rnd.uniform(-1, 1), 0, rnd.uniform(-1, 1))).normalized() * 0.02
    pts, radii = [], []
    for i in range(n + 1):
        t = i / n
        wob = Vector((math.sin(t * 7 + seed) * 0.015, 0, math.cos(t * 5 + seed) * 0.015))
        pts.append(Vector((0, height * t, 0)) + lean * t + wob)
        flare = 0.12 * max(0, 1 - t * 8)
        radii.append(half_width * (0.66 * (1 - 0.65 * t ** 0.8) + flare))
    # fill the collider's width at the flared foot, however the trunk wanders
    reach = max(max(abs(p.x), abs(p.z)) + r for p, r in zip(pts, radii))
    radii = [r * half_width * 0.99 / reach for r in radii]
    trunk.tube(pts, radii, "bark", sides=8)

    crown = Mesh()
    limbs = rnd.randint(5, 7)
    for k in range(limbs):
        t = 0.32 + 0.6 * (k + rnd.uniform(0, 0.8)) / limbs
        y = max(height * t, 2.6)
        i = min(int(y / height * n), n - 1)
        f = y / height * n - i
        base = pts[i].lerp(pts[i + 1], f)
        r = (radii[i] * (1 - f) + radii[i + 1] * f) * 0.55
        az = math.radians(k * 137.5 + rnd.uniform(-25, 25) + seed * 31)
        el = math.radians(rnd.uniform(18, 55))
        d = Vector((math.cos(el) * math.sin(az), math.sin(el), math.cos(el) * math.cos(az)))
        length = height * rnd.uniform(0.25, 0.42) * (1 - 0.45 * t)
        _branch(crown, rnd, base - d * r, d, length, r, 0)
    for k in range(2):  # the leaders the trunk forks into at its top
        az = math.radians(rnd.uniform(0, 360))
        d = Vector((0.45 * math.sin(az), 1, 0.45 * math.cos(az))).normalized()
        _branch(crown, rnd, pts[-2], d, height * 0.22, radii[-2] * 0.8, 1)
    if rnd.random() < 0.7:  # a snapped-off stub
        y = height * rnd.uniform(0.25, 0.4)
        az = math.radians(rnd.uniform(0, 360))
        d = Vector((math.sin(az), 0.2, math.cos(az))).normalized()
        stub = Vector((0, max(y, 2.3), 0))
        crown.tube([stub, stub + d * 0.45], [half_width * 0.35, half_width * 0.28], "bark", sides=5)
    return trunk, crown


# name: (seed, height, trunk collider width); the scene's four trees keep their colliders'
# sizes, the fifth is an old, broad one only for the distance.
TREES = {"Tree1": (21, 8.0, 0.6), "Tree2": (34, 7.0, 0.5), "Tree3": (47, 9.0, 0.7),
         "Tree4": (58, 6.0, 0.5), "Tree5": (69, 11.0, 0.8)}


def build_trees():
    for name, (seed, h, w) in TREES.items():
        reset()
        trunk, crown = make_tree(seed, h, w / 2)
        write(name, [trunk.make("Trunk"), crown.make("Crown")])


# --- the fence along the drive ----------------------------------------------------------------

def build_fence(name, length, seed):
    """A run of post-and-rail fence along +z from the object: posts every 2.4 m, leaning a
    little, one rail fallen; inside a 0.2 m wide, 1.2 m tall box."""
    rnd = random.Random(seed)
    m = Mesh()
    sections = max(1, round(length / 2.4))
    step = length / sections
    broken = rnd.randrange(sections)
    for s in range(sections + 1):
        z = s * step
        tall = 1.15 if rnd.random() > 0.15 else rnd.uniform(0.8, 1.0)
        m.box((0, tall / 2, z), (0.09, tall, 0.09), "wood_light", rot=(rnd.uniform(-3, 3), rnd.uniform(-10, 10), rnd.uniform(-3, 3)),
              faces="-y")
        if s == sections:
            break
        for y in (0.45, 0.95):
            if s == broken and y > 0.5:
                drop = math.radians(rnd.uniform(28, 40))  # hanging from its first post
                half = step * 0.3
                c = Vector((0.06, y - math.sin(drop) * half, z + math.cos(drop) * half))
                m.box(c, (0.03, 0.11, step * 0.6), "wood_light", rot=(math.degrees(drop), 0, 0))
                continue
            m.box((0.06, y + rnd.uniform(-0.02, 0.02), z + step / 2), (0.03, 0.11, step - 0.02), "wood_light",
                  rot=(rnd.uniform(-1.2, 1.2), 0, 0))
    write(name, [m.make(name)])


# --- the wrecked car --------------------------------------------------------------------------

def build_car():
    """A 1970s saloon that left the lane nose first: front crushed and folded, one headlight
    smashed, the other still burning; tilted onto its nose as it lies (origin: the ground under
    its middle, front along +z)."""
    rnd = random.Random(17)
    # z, bottom, belt line, top, half width, half width at the top
    stations = [(-2.25, 0.40, 0.78, 0.80, 0.80, 0.78), (-2.05, 0.32, 0.86, 0.90, 0.86, 0.84),
                (-1.35, 0.30, 0.88, 0.92, 0.87, 0.85), (-0.75, 0.30, 0.90, 1.36, 0.87, 0.66),
                (-0.6, 0.30, 0.90, 1.37, 0.87, 0.66), (-0.1, 0.30, 0.90, 1.38, 0.87, 0.66),
                (0.05, 0.30, 0.90, 1.38, 0.87, 0.66), (0.55, 0.30, 0.90, 1.36, 0.87, 0.66),
                (1.15, 0.30, 0.88, 0.92, 0.87, 0.84), (1.6, 0.30, 0.86, 0.95, 0.86, 0.80),
                (1.78, 0.32, 0.84, 0.90, 0.84, 0.80), (1.98, 0.40, 0.76, 0.80, 0.80, 0.74)]
    rings = []
    for si, (z, bot, belt, top, hw, hwt) in enumerate(stations):
        ring = [(-hw + 0.08, bot), (-hw, bot + 0.12), (-hw, belt), (-hwt, top),
                (hwt, top), (hw, belt), (hw, bot + 0.12), (hw - 0.08, bot)]
        pts = []
        for k, (x, y) in enumerate(ring):
            p = Vector((x, y, z))
            if z > 1.5:  # the crushed front: folded up, pushed in harder on the left
                p.y += rnd.uniform(-0.03, 0.05) + (0.09 if si == 9 and k in (3, 4) else 0)
                p.z -= (0.14 if x < 0 else 0.0) * (z - 1.5) / 0.5 + rnd.uniform(0, 0.05)
                p.x += rnd.uniform(-0.03, 0.03)
            pts.append(p)
        rings.append(pts)
    m = Mesh()
    glass_sides = {4, 6}   # station intervals that are side windows
    for i in range(len(rings) - 1):
        a, b = rings[i], rings[i + 1]
        for k in range(8):
            j = (k + 1) % 8
            mat = "car_paint"
            if k in (2, 4) and i in glass_sides:
                mat = "glass"
            if k == 3 and i in (2, 7):  # rear window, windscreen
                mat = "glass"
            if k in (0, 6, 7) or (i >= 9 and k in (1, 5)):
                mat = "metal_rust"
            m.face([a[k], b[k], b[j], a[j]], mat)
    m.face(rings[0], "car_paint")
    m.face(rings[-1][::-1], "black")  # behind the grille
    zf = max(p.z for p in rings[-1]) + 0.01
    # the grille and the lamps on the nose
    m.box((0.0, 0.58, zf - 0.02), (0.8, 0.16, 0.04), "black")
    on, off = (0.58, 0.6, zf - 0.03), (-0.55, 0.56, zf - 0.11)
    lamp = Mesh()
    lamp.tube([Vector(on), Vector(on) + Vector((0, 0, 0.05))], [0.1, 0.1], "steel", sides=10)
    lamp.tube([Vector(on) + Vector((0, 0, 0.03)), Vector(on) + Vector((0, 0, 0.06))], [0.085, 0.08], "headlight", sides=10)
    smashed = Mesh()
    smashed.tube([Vector(off), Vector(off) + Vector((0.01, -0.02, 0.04))], [0.1, 0.09], "steel", sides=10, cap=False)
    smashed.face([Vector(off) + Vector(v) for v in ((0.07, -0.06, 0.01), (0.07, 0.07, 0.01), (-0.07, 0.07, 0.01), (-0.07, -0.06, 0.01))], "black")
    for k in range(4):  # what is left of its glass
        a = k * math.pi / 2 + rnd.uniform(0, 0.6)
        c = Vector(off) + Vector((math.cos(a) * 0.08, math.sin(a) * 0.08, 0.03))
        smashed.face([c, c + Vector((-math.cos(a) * 0.05 + 0.015, -math.sin(a) * 0.05, 0)),
                      c + Vector((-math.sin(a) * 0.04, math.cos(a) * 0.04, 0))][::-1], "glass")
    m.extend(lamp)
    m.extend(smashed)
    # bumpers: the front one bent back on the crushed side
    m.box((0.05, 0.42, zf + 0.02), (1.7, 0.1, 0.07), "steel", rot=(0, 7, 4))
    m.box((0, 0.44, -2.29), (1.72, 0.1, 0.07), "steel")
    for x in (-0.35, 0.35):  # rear lamps
        m.box((x * 1.9, 0.7, -2.265), (0.3, 0.1, 0.03), "blood")
    m.box((0, 0.58, -2.27), (0.34, 0.11, 0.02), "metal")  # number plate
    # wheels, the front pair turned as they went off the road
    for x, z, steer in ((-0.84, 1.3, 18), (0.84, 1.3, 18), (-0.84, -1.35, 0), (0.84, -1.35, 0)):
        # the arch: a dark half disc on the body's side over the tyre
        sgn = 1 if x > 0 else -1
        c = Vector((sgn * 0.875, 0.34, z))
        arch = [c + Vector((0, math.sin(a), math.cos(a))) * 0.4 for a in (math.pi * k / 8 for k in range(9))]
        for k in range(8):
            tri = [c, arch[k], arch[k + 1]]
            m.face(tri[::-1] if sgn > 0 else tri, "black")
        wheel = Mesh()
        ax = Vector((1, 0, 0))
        out = 1 if x > 0 else -1
        c = Vector((x, 0.32, z))
        wheel.tube([c - ax * out * 0.12, c + ax * out * 0.1], [0.31, 0.31], "black", sides=12)
        hub = Mesh()
        hub.tube([c + ax * out * 0.1, c + ax * out * 0.11], [0.17, 0.14], "steel", sides=10)
        wheel.extend(hub)
        wheel.transform(rot=(0, steer, 0), pivot=c)
        m.extend(wheel)
    for x in (-0.88, 0.88):  # door handles and mirrors
        for z in (0.3, -0.35):
            m.box((x, 0.86, z), (0.03, 0.03, 0.14), "steel")
    m.box((-0.92, 0.98, 0.75), (0.08, 0.07, 0.12), "car_paint")
    # down on its nose in the ditch, rolled a little towards the crushed side
    m.transform(rot=(9.5, 0, 3.0), pivot=(0, 0, -1.35))
    write("Car", [m.make("Car")])
    return Vector(on)


def car_headlight():
    """Where the burning headlight sits in the car model's space (after the tilt)."""
    p = Vector((0.58, 0.6, 2.02))
    return rot_matrix((9.5, 0, 3.0)) @ (p - Vector((0, 0, -1.35))) + Vector((0, 0, -1.35))


# --- the sky ----------------------------------------------------------------------------------

SKY_CENTRE = (0.0, 0.0, -10.0)
SKY_RADIUS = 150.0  # inside the player's far plane from anywhere on the lot
MOON_DIR = (-1.5, 25.0)  # yaw and elevation (degrees) as seen from the menu camera


def moon_direction():
    yaw, el = (math.radians(a) for a in MOON_DIR)
    return Vector((math.cos(el) * math.sin(yaw), math.sin(el), math.cos(el) * math.cos(yaw)))


def build_sky(menu_camera):
    """A dome seen from inside, the moon as a disc with streaks of cloud drawn across it: all
    opaque, one layer each, very far."""
    m = Mesh()
    c = Vector(SKY_CENTRE)
    lat = [-12, 0, 8, 18, 30, 45, 62, 78]
    lon = 20
    rings = []
    for a in lat:
        e = math.radians(a)
        rings.append([c + Vector((math.cos(e) * math.sin(2 * math.pi * k / lon), math.sin(e),
                                  math.cos(e) * math.cos(2 * math.pi * k / lon))) * SKY_RADIUS for k in range(lon)])
    top = c + Vector((0, SKY_RADIUS, 0))
    for a, b in zip(rings, rings[1:]):
        for k in range(lon):
            j = (k + 1) % lon
            m.face([a[k], b[k], b[j], a[j]], "sky")  # faces inwards
    for k in range(lon):
        m.face([rings[-1][k], top, rings[-1][(k + 1) % lon]], "sky")
    write("Sky", [m.make("Sky", uv=False)])

    reset()
    moon = Mesh()
    d = moon_direction()
    cam = Vector(menu_camera)
    centre = cam + d * 125.0
    right = d.cross(Vector((0, 1, 0))).normalized()
    up = right.cross(d).normalized()
    r = 3.6
    n = 24
    rim = [centre + (right * math.cos(2 * math.pi * k / n) + up * math.sin(2 * math.pi * k / n)) * r for k in range(n)]
    for k in range(n):
        moon.face([centre, rim[k], rim[(k + 1) % n]], "moon")
    # cloud: two thin dark streaks a little nearer than the moon, leaning with the wind, one
    # across its lower half and one clipping its top
    rnd = random.Random(23)
    for dv, du, width, thick in ((-1.2, -2.0, 24, 0.9), (2.9, 3.0, 19, 0.55)):
        cc = cam + d * 118.0 + (up * dv + right * du) * 0.944
        pts = []
        for s in range(9):
            t = s / 8 - 0.5
            taper = thick * (1 - (2 * t) ** 2 * 0.9) * rnd.uniform(0.7, 1.2)
            mid = cc + right * (t * width) + up * (t * width * 0.12 + rnd.uniform(-0.15, 0.15))
            pts.append((mid + up * taper * 0.5, mid - up * taper * 0.5))
        for (a0, a1), (b0, b1) in zip(pts, pts[1:]):
            moon.face([a0, a1, b1, b0], "sky")
    write("Moon", [moon.make("Moon", uv=False)])
    return centre


# --- the zombie's yard ------------------------------------------------------------------------

def build_yard_ground():
    """The yard's floor (40 × 1 × 20): rough grass with a trodden dirt track where the zombie
    walks between its waypoints, and bare earth at the screen's foot."""
    rnd = random.Random(29)
    m = Mesh()
    hx, hz = 20.0, 10.0
    h = lambda x, z: 1.0 - 0.03 * (0.5 + 0.5 * math.sin(x * 0.9) * math.sin(z * 1.1 + 0.5))
    xs = [-hx + i * 2 for i in range(21)]
    zs = [-hz + i * 2 for i in range(11)]
    grid = [[m.v((x, h(x, z), z)) for x in xs] for z in zs]
    for j in range(len(zs) - 1):
        for i in range(len(xs) - 1):
            m.face_idx([grid[j][i], grid[j + 1][i], grid[j + 1][i + 1], grid[j][i + 1]], "grass", True)
    for a, b in (((-hx, -hz), (hx, -hz)), ((hx, -hz), (hx, hz)), ((hx, hz), (-hx, hz)), ((-hx, hz), (-hx, -hz))):
        m.face([(a[0], 0, a[1]), (a[0], 1.0, a[1]), (b[0], 1.0, b[1]), (b[0], 0, b[1])], "grass")

    def patch(cx, cz, rx, rz, seed):
        r = random.Random(seed)
        n = 14
        c = Vector((cx, h(cx, cz) + 0.012, cz))
        rim = []
        for k in range(n):
            a = 2 * math.pi * k / n
            s = r.uniform(0.7, 1.15)
            x, z = cx + math.cos(a) * rx * s, cz + math.sin(a) * rz * s
            rim.append(Vector((x, h(x, z) + 0.008, z)))
        for k in range(n):
            m.face([c, rim[(k + 1) % n], rim[k]], "gravel", True)

    for k in range(7):  # the track, as overlapping worn patches
        x = -13 + k * 4.3 + rnd.uniform(-0.5, 0.5)
        patch(x, -6 + rnd.uniform(-0.4, 0.4), 2.6, 1.0, 100 + k)
    patch(0, 5.2, 3.8, 1.0, 200)
    patch(-15, -7.2, 1.2, 1.0, 201)
    write("YardGround", [m.make("YardGround")])


def build_yard_screen():
    """A free-standing screen of weathered boards (6 × 3 × 0.2) on two posts, boards gone and
    one slipped."""
    rnd = random.Random(31)
    m = Mesh()
    for x in (-2.93, 2.93):
        m.box((x, 1.5, 0.03), (0.14, 3.0, 0.14), "wood_dark", faces="-y")
    for y in (0.35, 1.5, 2.75):
        m.box((0, y, 0.07), (5.66, 0.12, 0.05), "wood_dark")
    rows = 19
    for r in range(rows):
        y = 0.12 + r * 0.152
        if r in (6, 13):
            continue  # gone
        slipped = r == 10  # dropped at one end, hanging in front of the rest
        tilt = rnd.uniform(4, 6) if slipped else rnd.uniform(-0.6, 0.6)
        m.box((rnd.uniform(-0.05, 0.05), y + 0.07, -0.065 if slipped else -0.03),
              (5.7 - rnd.uniform(0, 0.3), 0.13, 0.025), "wood_dark", rot=(0, 0, tilt))
    write("YardScreen", [m.make("YardScreen")])


def build_wardrobe():
    """An old two-door wardrobe (1 × 2 × 1, doors at +z) with a cornice, turned feet, brass
    knobs; the right door stands a crack open."""
    m = Mesh()
    m.box((0, 1.02, -0.03), (0.94, 1.76, 0.88), "wood_dark")
    m.box((0, 1.95, 0), (1.0, 0.1, 1.0), "wood_dark")
    m.box((0, 0.15, 0), (0.98, 0.1, 0.98), "wood_dark")
    for sx in (-0.4, 0.4):
        for sz in (-0.4, 0.4):
            foot = Mesh()
            foot.tube([Vector((sx, 0.0, sz)), Vector((sx, 0.1, sz))], [0.035, 0.045], "wood_dark", sides=6)
            m.extend(foot)
    for side, hinge in ((-1, -0.47), (1, 0.47)):
        door = Mesh()
        door.box((side * 0.235, 1.02, 0.455), (0.455, 1.66, 0.03), "wood_dark")
        door.box((side * 0.235, 1.35, 0.4775), (0.33, 0.7, 0.015), "wood_dark")
        door.box((side * 0.235, 0.6, 0.4775), (0.33, 0.4, 0.015), "wood_dark")
        door.box((side * 0.04, 1.05, 0.4975), (0.03, 0.03, 0.025), "brass")
        if side > 0:
            door.transform(rot=(0, 2, 0), pivot=(hinge, 0, 0.44))
        m.extend(door)
    m.box((0.012, 1.02, 0.445), (0.02, 1.6, 0.02), "black")  # the dark of the crack
    write("Wardrobe", [m.make("Wardrobe")])


# --- the run --------------------------------------------------------------------------------

def build_models():
    menu_camera = menu_camera_pose()[0]
    steps = [build_ground, build_land, build_road_and_path, build_house, build_gables, build_roof, build_chimney,
             build_porch_roof, build_porch_post, build_porch, build_car,
             lambda: build_fence("FenceWest", FENCE_LENGTH, 41), lambda: build_fence("FenceEast", FENCE_LENGTH, 43),
             lambda: build_sky(menu_camera), build_yard_ground, build_yard_screen, build_wardrobe]
    for step in steps:
        reset()
        step()
    build_trees()


def menu_camera_pose():
    scene = load_scene("OUTDOOR")
    cam = find(scene, "MenuBackdrop/MenuCamera")
    return Vector(cam["position"]), Vector(cam.get("rotation", [0, 0, 0]))


FENCE_LENGTH = 17.0


# --- the scenes -----------------------------------------------------------------------------
# Only the objects are ours: the file is read just before it is written, so a "settings" edit
# made meanwhile by someone else survives.

def load_scene(name):
    with open(os.path.join(SCENES, name + ".json")) as f:
        return json.load(f)


def save_scene(name, scene):
    path = os.path.join(SCENES, name + ".json")
    with open(path) as f:
        text = f.read()
    fresh = json.loads(text)
    fresh["objects"] = scene["objects"]
    out = json.dumps(fresh, indent=1)
    with open(path, "w") as f:
        f.write(out + ("\n" if text.endswith("\n") else ""))
    print("wrote", os.path.relpath(path, ROOT))


def _name(o):
    return o.get("name") or os.path.basename(o.get("prefab", ""))


def find(scene, path):
    level = scene["objects"]
    found = None
    for part in path.split("/"):
        found = next((o for o in level if _name(o) == part), None)
        if found is None:
            raise KeyError("no object %s in the scene" % path)
        level = found.get("children", [])
    return found


def renderer(model, offset=(0, 0, 0), rotation=None, scale=None, node=None, shadows=True, tint=None):
    r = {"type": "MeshRenderer", "model": "%s/%s.glb" % (MODEL_DIR, model)}
    if node:
        r["node"] = node
    r["offset"] = [round(v, 4) for v in offset]
    if rotation:
        r["rotation"] = [round(v, 4) for v in rotation]
    if scale:
        r["scale"] = [round(v, 4) for v in scale]
    if tint:
        r["tint"] = list(tint)
    if not shadows:
        r["castShadows"] = False
    return r


def dress(obj, *components):
    """The object's MeshRenderers become these (its other components stay)."""
    comps = [c for c in obj.get("components", []) if c.get("type") != "MeshRenderer"]
    obj["components"] = comps + list(components)


def put_child(parent, child):
    """Adds a child after the existing ones, or replaces ours of the same name in place."""
    kids = parent.setdefault("children", [])
    for i, k in enumerate(kids):
        if _name(k) == child["name"]:
            kids[i] = child
            return child
    kids.append(child)
    return child


def light(name, position, kind, colour, intensity, rng=None, rotation=None, spot=None):
    c = {"type": "Light", "lightType": kind, "color": list(colour) + [1], "intensity": intensity}
    if rng:
        c["range"] = rng
    if spot:
        c["spotAngle"] = spot
    o = {"name": name, "position": [round(v, 4) for v in position], "components": [c]}
    if rotation:
        o["rotation"] = [round(v, 3) for v in rotation]
    return o


def remove_child(parent, name):
    parent["children"] = [k for k in parent.get("children", []) if _name(k) != name]


def model_bounds(model, node=None):
    """The game-axes bounds of a model's node (all of it when None) as written: glTF's -X is
    the game's +X. Our models keep their nodes at the origin."""
    import struct
    with open(os.path.join(OUT, model + ".glb"), "rb") as f:
        data = f.read()
    length, _ = struct.unpack_from("<II", data, 12)
    doc = json.loads(data[20:20 + length])
    lo, hi = [1e9] * 3, [-1e9] * 3
    for n in doc["nodes"]:
        if "mesh" not in n or (node and n.get("name") != node):
            continue
        for prim in doc["meshes"][n["mesh"]]["primitives"]:
            acc = doc["accessors"][prim["attributes"]["POSITION"]]
            a, b = acc["min"], acc["max"]
            lo = [min(lo[0], -b[0]), min(lo[1], a[1]), min(lo[2], a[2])]
            hi = [max(hi[0], -a[0]), max(hi[1], b[1]), max(hi[2], b[2])]
    if lo[0] > hi[0]:
        raise KeyError("%s.glb has no node %s" % (model, node))
    return lo, hi


def fitted_collider(model, node=None):
    """A box collider over the model's own bounds, for walls a model alone describes."""
    lo, hi = model_bounds(model, node)
    return box_collider([(a + b) / 2 for a, b in zip(lo, hi)], [b - a for a, b in zip(lo, hi)])


def box_collider(center, size):
    return {"type": "BoxCollider", "center": [round(v, 4) for v in center], "size": [round(v, 4) for v in size],
            "navigationStatic": True}


# The scene's trees keep their colliders; the others are ours: (name, model, x, z, yaw, scale).
SCENE_TREES = {"TreeL1": ("Tree1", 35), "TreeL2": ("Tree2", 160), "TreeR1": ("Tree3", 250), "TreeR2": ("Tree4", 80)}
EXTRA_TREES = [("TreeX1", "Tree5", -8.5, 15.0, 20, 1.0), ("TreeX2", "Tree3", 9.5, 16.5, 140, 1.1),
               ("TreeX3", "Tree1", -17.5, 8.0, 300, 0.9), ("TreeX4", "Tree2", 18.5, 3.0, 60, 1.1),
               ("TreeX5", "Tree4", -6.5, -12.5, 200, 0.85), ("TreeX6", "Tree1", 10.2, -9.0, 110, 0.85),
               ("TreeX7", "Tree3", -11.0, -19.0, 15, 0.8), ("TreeX8", "Tree5", 14.0, -21.0, 230, 0.7)]
FENCES = [("FenceWest", -3.2), ("FenceEast", 4.4)]
FENCE_START = -21.0


def dress_outdoor():
    scene = load_scene("OUTDOOR")
    back = find(scene, "MenuBackdrop")
    dress(find(scene, "MenuBackdrop/Ground"), renderer("Ground", (0, -0.25, 0)))
    dress(find(scene, "MenuBackdrop/HouseBody"), renderer("HouseBody", (0, -2.6, 0)))
    put_child(find(scene, "MenuBackdrop/HouseBody"),
              {"name": "Gables", "components": [renderer("HouseGables", (0, -2.6, 0))]})
    dress(find(scene, "MenuBackdrop/RoofFront"), renderer("Roof", (0, -0.175, 0)))
    dress(find(scene, "MenuBackdrop/RoofBack"), renderer("Roof", (0, -0.175, 0), rotation=(0, 180, 0)))
    dress(find(scene, "MenuBackdrop/Chimney"), renderer("Chimney", (0, -1.3, 0)))
    dress(find(scene, "MenuBackdrop/PorchRoof"), renderer("PorchRoof", (0, -0.1, 0)))
    dress(find(scene, "MenuBackdrop/PorchPostL"), renderer("PorchPost", (0, -1.4, 0)))
    dress(find(scene, "MenuBackdrop/PorchPostR"), renderer("PorchPost", (0, -1.4, 0), rotation=(0, 90, 0)))
    for name, (model, yaw) in SCENE_TREES.items():
        tree = find(scene, "MenuBackdrop/" + name)
        h = TREES[model][1]
        # Only the crown turns: the trunk stays square to its collider.
        dress(tree, renderer(model, (0, -h / 2, 0), node="Trunk"))
        put_child(tree, {"name": "Crown", "components": [
            renderer(model, (0, -h / 2, 0), rotation=(0, yaw, 0), node="Crown", shadows=False)]})
    for name, model, x, z, yaw, s in EXTRA_TREES:
        _, h, w = TREES[model]
        h, w = h * s, w * s
        put_child(back, {"name": name, "position": [x, round(h / 2, 4), z], "components": [
            {"type": "BoxCollider", "size": [round(w, 4), round(h, 4), round(w, 4)]},
            renderer(model, (0, -h / 2, 0), scale=(s, s, s), node="Trunk")],
            "children": [{"name": "Crown", "components": [
                renderer(model, (0, -h / 2, 0), rotation=(0, yaw, 0), scale=(s, s, s), node="Crown", shadows=False)]}]})
    put_child(back, {"name": "Land", "position": [0, 0, GROUND_Z], "components": [renderer("Land", shadows=False)]})
    put_child(back, {"name": "Road", "components": [renderer("Road", shadows=False)]})
    put_child(back, {"name": "GravelPath", "components": [renderer("Path", shadows=False)]})
    for name, x in FENCES:
        put_child(back, {"name": name, "position": [x, 0, FENCE_START], "components": [
            renderer(name, tint=(0.75, 0.74, 0.7, 1)),
            box_collider((0, 0.575, FENCE_LENGTH / 2), (0.17, 1.15, FENCE_LENGTH + 0.12))]})
    porch = put_child(back, {"name": "Porch", "components": [renderer("Porch")]})
    # The entry bay's walls beside the door are solid, each over its own part of the model.
    porch["children"] = [
        {"name": "EntryWallL", "components": [renderer("EntryBay", node="Left"), fitted_collider("EntryBay", "Left")]},
        {"name": "EntryWallR", "components": [renderer("EntryBay", node="Right"), fitted_collider("EntryBay", "Right")]},
        {"name": "EntryHeader", "components": [renderer("EntryBay", node="Header")]},
    ]
    put_child(back, {"name": "Sky", "components": [renderer("Sky", shadows=False)]})
    put_child(back, {"name": "Moon", "components": [renderer("Moon", shadows=False)]})
    # Lamps: the porch lantern and the one lit window upstairs.
    remove_child(back, "Moonlight")  # the scene's look carries the moon's light
    put_child(back, light("PorchLamp", PORCH_LAMP, 1, (1.0, 0.7, 0.42), 1.4, rng=7.5))
    wx, wy = LIT_WINDOW
    put_child(back, light("WindowGlow", (wx, wy - 0.3, 0.2), 1, (1.0, 0.66, 0.36), 0.8, rng=6))
    # The car: its model turned as it lies, a body to walk round, the one burning headlight
    # stuttering as its wiring shorts.
    car = find(scene, "Path/Car")
    dress(car)  # the tagged object stays as it was; its body is the child
    hl = rot_matrix((0, CAR_YAW, 0)) @ car_headlight()
    put_child(car, {"name": "CarBody", "rotation": [0, CAR_YAW, 0],
                    "components": [renderer("Car"), fitted_collider("Car")]})
    put_child(car, light("Headlight", hl + rot_matrix((14, CAR_YAW, 0)) @ Vector((0, 0, 0.08)), 2,
                         (1.0, 0.9, 0.72), 1.0, rng=14, rotation=(14, CAR_YAW, 0), spot=60))
    put_child(car, {"name": "HeadlightFlicker", "components": [{
        "type": "RandomOnOffLinght", "lighting1": "Path/Car/Headlight", "timeDelay": [0.06, 0.5],
        "delayBetweenEachLighting": 2.6, "lightingDuration": 1.7,
        "delayBetweenEachLighting2nd": 0.09, "lightingDuration2nd": 3.2}]})
    put_root(scene, lily_outdoors())
    save_scene("OUTDOOR", scene)


# Lily, beside the wrecked car where the walk starts, following her mother up the path (her
# figure, walking into a run when she falls behind).
LILY_AT = (1.35, 0.03, -22.5)


def lily_outdoors():
    return {"name": "Lily", "position": list(LILY_AT), "rotation": [0, -15, 0], "components": [
        {"type": "NavMeshAgent", "speed": 2.2, "stoppingDistance": 1.2, "updateRotation": False, "acceleration": 8},
        {"type": "Animator", "controller": "Animation/LittleGirlController"},
        {"type": "LittleGirlControl", "agent": "Lily", "anim": "Lily"},
        {"type": "FigureAnimator", "fade": 0.25, "neck": "Neck", "head": "Head",
         "blends": [{"state": "Walk", "from": "Walk", "to": "Run", "fromSpeed": 1.0, "toSpeed": 2.0}]}],
        "children": [{"name": "Figure", "components": [{"type": "MeshRenderer", "model": "models/figures/Lily.glb"}]}]}


def put_root(scene, obj):
    """Adds a root object after the existing ones, or replaces ours of the same name in place."""
    objects = scene["objects"]
    for i, o in enumerate(objects):
        if o.get("name") == obj["name"] and not o.get("prefab"):
            objects[i] = obj
            return
    objects.append(obj)


def dress_yard():
    scene = load_scene("ZombieYard")
    dress(find(scene, "House/Floor"), renderer("YardGround", (0, -0.5, 0)))
    dress(find(scene, "House/Screen"), renderer("YardScreen", (0, -1.5, 0), tint=(0.8, 0.78, 0.74, 1)))
    dress(find(scene, "House/Closet"), renderer("Wardrobe", (0, -1.0, 0)))
    house = find(scene, "House")
    put_child(house, {"name": "Sky", "components": [renderer("Sky", shadows=False)]})
    put_child(house, {"name": "Moon", "components": [renderer("Moon", shadows=False)]})
    save_scene("ZombieYard", scene)


# --- previews -------------------------------------------------------------------------------
# The scene as the game places it: every MeshRenderer's model imported from its file and put
# where the object and the renderer's fields say, the Lights as Blender lamps, rendered from
# the menu camera and along the walk.

C4 = Matrix(((-1, 0, 0, 0), (0, 0, -1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))  # game → Blender


def trs(position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1)):
    m = rot_matrix(rotation).to_4x4()
    m = Matrix.Translation(Vector(position)) @ m @ Matrix.Diagonal(Vector(list(scale) + [1]))
    return m


def _walk(objects, parent, out):
    for o in objects:
        if o.get("prefab"):
            continue  # prefab instances (interface, player, door) are other people's
        if o.get("active") is False:
            continue
        w = parent @ trs(o.get("position", (0, 0, 0)), o.get("rotation", (0, 0, 0)), o.get("scale", (1, 1, 1)))
        for c in o.get("components", []):
            out.append((w, c))
        _walk(o.get("children", []), w, out)


def preview(scene_name, views, out_dir):
    import numpy
    if not hasattr(numpy, "bool_") or "bool" not in numpy.__dict__:
        numpy.bool = bool  # Blender 3.4's glTF importer still names the alias newer numpy dropped
    reset()
    scene = bpy.context.scene
    placed = []
    _walk(load_scene(scene_name)["objects"], Matrix.Identity(4), placed)
    imported = {}
    for w, c in placed:
        if c.get("type") == "MeshRenderer":
            path = os.path.join(ROOT, "assets", c["model"])
            if path not in imported:
                before = set(bpy.data.objects)
                bpy.ops.import_scene.gltf(filepath=path)
                imported[path] = {o.name.split(".")[0]: o for o in set(bpy.data.objects) - before if o.type == "MESH"}
                for o in imported[path].values():
                    o.hide_render = True
            local = trs(c.get("offset", (0, 0, 0)), c.get("rotation", (0, 0, 0)), c.get("scale", (1, 1, 1)))
            for node, src in imported[path].items():
                if c.get("node") and node != c["node"]:
                    continue
                ob = src.copy()
                scene.collection.objects.link(ob)
                ob.hide_render = False
                ob.matrix_world = C4 @ w @ local @ C4.inverted() @ src.matrix_world
        elif c.get("type") == "Light":
            kind = c.get("lightType", 1)
            col = c.get("color", [1, 1, 1, 1])[:3]
            data = bpy.data.lights.new("L", {0: "SUN", 1: "POINT", 2: "SPOT"}[kind])
            data.color = col
            inten = c.get("intensity", 1.0)
            if kind == 0:
                data.energy = inten * 0.6
            else:
                data.energy = inten * c.get("range", 10) ** 2 * 3.0
                data.shadow_soft_size = 0.05
            if kind == 2:
                data.spot_size = math.radians(c.get("spotAngle", 30))
            ob = bpy.data.objects.new("L", data)
            scene.collection.objects.link(ob)
            ob.matrix_world = _blender_view(w)
    world = bpy.data.worlds.new("W")
    world.color = (0.004, 0.005, 0.008)
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs[0].default_value = (0.006, 0.007, 0.012, 1)
    scene.world = world
    scene.render.resolution_x, scene.render.resolution_y = 960, 540
    scene.cycles.samples = 64
    scene.cycles.use_denoising = False
    scene.view_settings.view_transform = "Standard"
    scene.view_settings.exposure = float(os.environ.get("WM_EXPOSURE", "1.5"))
    cam_data = bpy.data.cameras.new("Cam")
    cam = bpy.data.objects.new("Cam", cam_data)
    scene.collection.objects.link(cam)
    scene.camera = cam
    for name, position, rotation, fov in views:
        cam_data.sensor_fit = "VERTICAL"
        cam_data.angle_y = math.radians(fov)
        cam_data.clip_end = 1000
        cam.matrix_world = _blender_view(trs(position, rotation))
        scene.render.filepath = os.path.join(out_dir, "%s_%s.png" % (scene_name, name))
        bpy.ops.render.render(write_still=True)


def _blender_view(w):
    """A game pose (looking along +z, up +y) as a Blender camera's or lamp's (along -Z, up +Y)."""
    r = C4.to_3x3() @ w.to_3x3()
    z = -(r @ Vector((0, 0, 1))).normalized()
    y = (r @ Vector((0, 1, 0))).normalized()
    x = y.cross(z)
    m = Matrix((x, y, z)).transposed().to_4x4()
    m.translation = C4.to_3x3() @ w.translation
    return m


def main():
    a = args()
    what = a[0] if a else "models"
    if what == "models":
        argv = sys.argv[:sys.argv.index("--")] if "--" in sys.argv else sys.argv
        if not any(a in ("-t", "--threads") and b == "1" for a, b in zip(argv, argv[1:])):
            sys.exit("outdoors.py: build models with blender -t 1 (smooth normals vary with threads)")
        build_models()
    elif what == "scenes":
        dress_outdoor()
        dress_yard()
    elif what == "preview":
        out = a[1] if len(a) > 1 else "/tmp/outdoors"
        pos, rot = menu_camera_pose()
        views = [("menu", pos, rot, 55), ("start", (0.65, 1.65, -22), (2, 0, 0), 60),
                 ("car", (1.8, 1.65, -20.5), (12, 215, 0), 60), ("porch", (0.9, 1.65, -6), (-4, 0, 0), 60)]
        only = a[2].split(",") if len(a) > 2 else None
        preview("OUTDOOR", [v for v in views if not only or v[0] in only], out)
        if not only or "yard" in only:
            preview("ZombieYard", [("yard", (0, 1.65, -4), (5, 0, 0), 60)], out)
    else:
        sys.exit("outdoors.py: models, scenes or preview")


main()
