"""Modelling kit for the house's furniture and props: parts placed in the game's axes.

A `Part` gathers geometry for one node of a model in model space: metres, game axes (x right,
y up, z forward), origin at the base centre of what the model stands on. Each primitive takes
game-space sizes and centres and is mapped to Blender's axes as it is made, so the numbers in
the model scripts are the numbers of the house description. Faces take the material named
from common.MATERIALS; `finish()` turns the part into a Blender object with box UVs.
"""
import math

import bmesh
import bpy
from mathutils import Matrix, Vector

from common import MATERIALS, material, uv_box


def to_blender(p):
    return Vector((-p[0], -p[2], p[1]))


def rot_y(p, deg):
    """A game-space point turned about +Y by `deg` (forward +Z turns toward +X)."""
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def _basis(d):
    """Two unit vectors across direction d."""
    d = Vector(d).normalized()
    up = Vector((0, 1, 0)) if abs(d.y) < 0.9 else Vector((1, 0, 0))
    a = d.cross(up).normalized()
    b = d.cross(a).normalized()
    return a, b


class Part:
    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.mats = []
        self.smooth_faces = set()

    # -- internals ------------------------------------------------------------------------
    def _slot(self, mat):
        if mat not in MATERIALS:
            raise KeyError("%s: no material %s in common.MATERIALS" % (self.name, mat))
        if mat not in self.mats:
            self.mats.append(mat)
        return self.mats.index(mat)

    def _add(self, verts_game, faces, mat, smooth=False):
        """Verts in game space, faces as index tuples (winding fixed later)."""
        vs = [self.bm.verts.new(to_blender(p)) for p in verts_game]
        self._last = vs
        slot = self._slot(mat)
        out = []
        for f in faces:
            try:
                face = self.bm.faces.new([vs[i] for i in f])
            except ValueError:
                continue
            face.material_index = slot
            face.smooth = smooth
            out.append(face)
        return out

    # -- primitives (game space) ----------------------------------------------------------
    def box(self, size, center, mat, bevel=0.0, rot=None, top=None):
        """A box of game-space `size` at `center`; `rot` (x, y, z degrees) turns it about its
        centre; `top` (sx, sz) narrows its top face (a tapered leg, a lamp base)."""
        sx, sy, sz = (s / 2 for s in size)
        corners = [(x, y, z) for x in (-sx, sx) for y in (-sy, sy) for z in (-sz, sz)]
        if top:
            corners = [(x * (top[0] / size[0] if y > 0 else 1), y, z * (top[1] / size[2] if y > 0 else 1))
                       for x, y, z in corners]
        m = None
        if rot:
            m = (Matrix.Rotation(math.radians(rot[1]), 3, "Y") @ Matrix.Rotation(math.radians(rot[0]), 3, "X")
                 @ Matrix.Rotation(math.radians(rot[2]), 3, "Z"))
        pts = []
        for c in corners:
            p = m @ Vector(c) if m else Vector(c)
            pts.append((p[0] + center[0], p[1] + center[1], p[2] + center[2]))
        # index = xi*4 + yi*2 + zi
        faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
        fs = self._add(pts, faces, mat)
        if bevel > 0:
            edges = list({e for f in fs for e in f.edges})
            bmesh.ops.bevel(self.bm, geom=edges, offset=min(bevel, min(size) * 0.45), segments=1,
                            affect="EDGES", profile=0.5)
        return fs

    def slab(self, x0, x1, y0, y1, z0, z1, mat, bevel=0.0):
        """A box by its extents."""
        return self.box((x1 - x0, y1 - y0, z1 - z0), ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2), mat, bevel)

    def lathe(self, profile, center, mat, segs=16, axis=(0, 1, 0), smooth=True, scale=(1, 1)):
        """A solid of revolution: profile [(radius, height)...] from bottom to top about `axis`
        through `center`; ends with radius > 0 are capped."""
        ax = Vector(axis).normalized()
        a, b = _basis(ax)
        c = Vector(center)
        verts, faces = [], []
        for r, h in profile:
            for i in range(segs):
                t = 2 * math.pi * i / segs
                p = c + ax * h + a * (math.cos(t) * r * scale[0]) + b * (math.sin(t) * r * scale[1])
                verts.append(tuple(p))
        n = len(profile)
        for j in range(n - 1):
            for i in range(segs):
                i2 = (i + 1) % segs
                faces.append((j * segs + i, j * segs + i2, (j + 1) * segs + i2, (j + 1) * segs + i))
        caps = []
        if profile[0][0] > 1e-6:
            caps.append(tuple(range(segs))[::-1])
        if profile[-1][0] > 1e-6:
            caps.append(tuple((n - 1) * segs + i for i in range(segs)))
        fs = self._add(verts, faces, mat, smooth)
        fs += self._add_caps(verts, caps, mat, len(verts))
        return self._weld(fs)

    def _weld(self, faces):
        """Merges the coincident verts of one primitive (a lathe's poles, a ring's seam) without
        touching its neighbours, whose shared planes must keep their own normals."""
        verts = list(dict.fromkeys(v for f in faces if f.is_valid for v in f.verts))  # in order: same bytes each run
        bmesh.ops.remove_doubles(self.bm, verts=verts, dist=1e-6)
        return [f for f in faces if f.is_valid]

    def _add_caps(self, verts, caps, mat, nverts):
        # caps reuse the ring verts: rebuild them by coordinate on the last added verts
        if not caps:
            return []
        vs = self.bm.verts[:]
        self.bm.verts.ensure_lookup_table()
        base = len(self.bm.verts) - nverts
        out = []
        slot = self._slot(mat)
        for cap in caps:
            try:
                face = self.bm.faces.new([self.bm.verts[base + i] for i in cap])
                face.material_index = slot
                out.append(face)
            except ValueError:
                pass
        del vs
        return out

    def cyl(self, radius, p0, p1, mat, segs=12, smooth=True, r1=None):
        """A capped cylinder (or cone frustum with r1 at p1) from p0 to p1."""
        d = Vector(p1) - Vector(p0)
        return self.lathe([(radius, 0), (radius if r1 is None else r1, d.length)], p0, mat, segs, tuple(d), smooth)

    def sphere(self, radius, center, mat, segs=12, rings=8, scale=(1, 1, 1)):
        prof = []
        for j in range(rings + 1):
            t = math.pi * j / rings
            prof.append((math.sin(t) * radius, -math.cos(t) * radius))
        prof[0] = (0.0, -radius)
        prof[-1] = (0.0, radius)
        verts, faces = [], []
        # poles as single verts
        verts.append((0, -radius, 0))
        for j in range(1, rings):
            r, h = prof[j]
            for i in range(segs):
                t = 2 * math.pi * i / segs
                verts.append((math.cos(t) * r, h, math.sin(t) * r))
        verts.append((0, radius, 0))
        top = len(verts) - 1
        for i in range(segs):
            faces.append((0, 1 + (i + 1) % segs, 1 + i))
        for j in range(rings - 2):
            for i in range(segs):
                i2 = (i + 1) % segs
                a0, a1 = 1 + j * segs, 1 + (j + 1) * segs
                faces.append((a0 + i, a0 + i2, a1 + i2, a1 + i))
        last = 1 + (rings - 2) * segs
        for i in range(segs):
            faces.append((last + i, last + (i + 1) % segs, top))
        verts = [(center[0] + x * scale[0], center[1] + y * scale[1], center[2] + z * scale[2]) for x, y, z in verts]
        return self._add(verts, faces, mat, smooth=True)

    def tube(self, points, radius, mat, segs=6, radii=None, smooth=True):
        """A capped tube along a polyline; `radii` tapers it point by point."""
        pts = [Vector(p) for p in points]
        verts, faces = [], []
        n = len(pts)
        prev_a = None
        for k, p in enumerate(pts):
            if k == 0:
                d = pts[1] - pts[0]
            elif k == n - 1:
                d = pts[-1] - pts[-2]
            else:
                d = (pts[k + 1] - pts[k]).normalized() + (pts[k] - pts[k - 1]).normalized()
            d.normalize()
            a, b = _basis(d)
            if prev_a is not None:
                # keep the ring's twist continuous: project the previous side vector
                a = (prev_a - d * prev_a.dot(d))
                if a.length < 1e-6:
                    a, b = _basis(d)
                a.normalize()
                b = d.cross(a).normalized()
            prev_a = a
            r = radii[k] if radii else radius
            for i in range(segs):
                t = 2 * math.pi * i / segs
                verts.append(tuple(p + a * (math.cos(t) * r) + b * (math.sin(t) * r)))
        for j in range(n - 1):
            for i in range(segs):
                i2 = (i + 1) % segs
                faces.append((j * segs + i, j * segs + i2, (j + 1) * segs + i2, (j + 1) * segs + i))
        fs = self._add(verts, faces, mat, smooth)
        caps = [tuple(range(segs))[::-1], tuple((n - 1) * segs + i for i in range(segs))]
        fs += self._add_caps(verts, caps, mat, len(verts))
        return self._weld(fs)

    def prism(self, outline, y0, y1, mat, bevel=0.0):
        """An upright prism over a convex or simple outline [(x, z)...] from y0 to y1."""
        n = len(outline)
        verts = [(x, y0, z) for x, z in outline] + [(x, y1, z) for x, z in outline]
        faces = [tuple(range(n))[::-1], tuple(range(n, 2 * n))]
        for i in range(n):
            i2 = (i + 1) % n
            faces.append((i, i2, n + i2, n + i))
        fs = self._add(verts, faces, mat)
        if bevel > 0:
            edges = list({e for f in fs for e in f.edges})
            bmesh.ops.bevel(self.bm, geom=edges, offset=bevel, segments=1, affect="EDGES", profile=0.5)
        return fs

    def quad_strip(self, rows, mat, smooth=True, close_ends=True, thickness=0.0):
        """A surface through rows of points (same count each); with `thickness` it is a closed
        shell pushed down along -Y by that much (cloth draped over a bed)."""
        m = len(rows[0])
        verts = [p for row in rows for p in row]
        faces = []
        for j in range(len(rows) - 1):
            for i in range(m - 1):
                faces.append((j * m + i, j * m + i + 1, (j + 1) * m + i + 1, (j + 1) * m + i))
        if thickness > 0:
            off = len(verts)
            verts += [(x, y - thickness, z) for x, y, z in verts]
            faces += [tuple(off + k for k in f[::-1]) for f in faces]
            R = len(rows)
            for j in range(R - 1):  # sides along i = 0 and i = m-1
                for i in (0, m - 1):
                    a, b = j * m + i, (j + 1) * m + i
                    faces.append((a, b, off + b, off + a))
            for i in range(m - 1):  # ends along j = 0 and j = R-1
                for j in (0, R - 1):
                    a, b = j * m + i, j * m + i + 1
                    faces.append((a, b, off + b, off + a))
        return self._add(verts, faces, mat, smooth)

    # -- result ---------------------------------------------------------------------------
    def tris(self):
        return sum(len(f.verts) - 2 for f in self.bm.faces)

    def finish(self, collection=None):
        """The part as a Blender object (origin at the model's origin), outward normals, box UVs."""
        bmesh.ops.recalc_face_normals(self.bm, faces=self.bm.faces[:])
        me = bpy.data.meshes.new(self.name)
        self.bm.to_mesh(me)
        self.bm.free()
        ob = bpy.data.objects.new(self.name, me)
        (collection or bpy.context.scene.collection).objects.link(ob)
        for m in self.mats:
            me.materials.append(material(m))
        me.use_auto_smooth = True
        me.auto_smooth_angle = math.radians(40)
        uv_box(ob)
        return ob


def mirror_x(points):
    return [(-x, y, z) for x, y, z in points]


def arc(center, radius, a0, a1, n, plane="xy"):
    """Points on a circular arc (degrees) in a game-space plane through `center`."""
    out = []
    for i in range(n + 1):
        t = math.radians(a0 + (a1 - a0) * i / n)
        c, s = math.cos(t) * radius, math.sin(t) * radius
        if plane == "xy":
            out.append((center[0] + c, center[1] + s, center[2]))
        elif plane == "zy":
            out.append((center[0], center[1] + s, center[2] + c))
        else:
            out.append((center[0] + c, center[1], center[2] + s))
    return out


def _plane_point(u, v, d, plane):
    """A point of a flat outline: (u, v) across the plane, d along its normal."""
    if plane == "xy":  # a pane facing +-z
        return (u, v, d)
    if plane == "zy":  # a pane facing +-x, u along z
        return (d, v, u)
    return (u, d, v)  # "xz": lying flat, u along x, v along z


def panel(part, outline, d0, d1, mat, plane="xy"):
    """A flat piece of any simple outline [(u, v)...], from d0 to d1 along the plane's normal
    (glass shards, a car's side, a cut-out star)."""
    n = len(outline)
    verts = [_plane_point(u, v, d0, plane) for u, v in outline] + [_plane_point(u, v, d1, plane) for u, v in outline]
    faces = [tuple(range(n))[::-1], tuple(range(n, 2 * n))]
    for i in range(n):
        i2 = (i + 1) % n
        faces.append((i, i2, n + i2, n + i))
    return part._add(verts, faces, mat)


def loft(part, rings, mat, cap_first=True, cap_last=True, smooth=True):
    """A surface through closed rings of points (each the same count), capped at the ends."""
    m = len(rings[0])
    verts = [p for r in rings for p in r]
    faces = []
    for j in range(len(rings) - 1):
        for i in range(m):
            i2 = (i + 1) % m
            faces.append((j * m + i, j * m + i2, (j + 1) * m + i2, (j + 1) * m + i))
    if cap_first:
        faces.append(tuple(range(m))[::-1])
    if cap_last:
        faces.append(tuple((len(rings) - 1) * m + i for i in range(m)))
    return part._weld(part._add(verts, faces, mat, smooth))


def rounded_rect(cx, cz, hx, hz, y, n=24, power=4.0):
    """A superellipse ring at height y: the plan of a bath or a basin."""
    out = []
    for i in range(n):
        t = 2 * math.pi * i / n
        c, s = math.cos(t), math.sin(t)
        out.append((cx + hx * math.copysign(abs(c) ** (2 / power), c), y, cz + hz * math.copysign(abs(s) ** (2 / power), s)))
    return out
