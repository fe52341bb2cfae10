"""Small models built from parts placed in the game's axes (x right, y up, z forward, metres).

A part is a closed bmesh with one material. `model()` joins parts into one Blender object,
mirrored into Blender's axes (common.G) and fitted to the box the model must fill: stretched
along the chosen axes so its bounds match the box exactly, its origin at the box's base centre.
Objects whose collider is that box then show the model edge to edge with a MeshRenderer
offset of (centre.x, centre.y - height / 2, centre.z).
"""
import math

import bmesh
import bpy
from mathutils import Matrix, Vector

import common

TO_BLENDER = Matrix(((-1, 0, 0), (0, 0, -1), (0, 1, 0)))  # game (x, y, z) -> Blender (-x, -z, y)


class Part:
    def __init__(self, bm, mat, smooth=False):
        self.bm, self.mat, self.smooth = bm, mat, smooth

    def move(self, x, y, z):
        bmesh.ops.translate(self.bm, vec=Vector((x, y, z)), verts=self.bm.verts)
        return self

    def turn(self, deg, axis, about=(0, 0, 0)):
        """Turns about a game axis ("x", "y" or "z") through `about`, right-handed in the numbers."""
        m = Matrix.Rotation(math.radians(deg), 3, axis.upper())
        bmesh.ops.rotate(self.bm, verts=self.bm.verts, cent=Vector(about), matrix=m)
        return self

    def scale(self, sx, sy, sz, about=(0, 0, 0)):
        c = Vector(about)
        for v in self.bm.verts:
            d = v.co - c
            v.co = c + Vector((d.x * sx, d.y * sy, d.z * sz))
        return self

    def warp(self, fn):
        """Moves every vertex: fn(Vector) -> Vector (bends, tapers, dents)."""
        for v in self.bm.verts:
            v.co = Vector(fn(v.co.copy()))
        return self


def box(size, at=(0, 0, 0), mat="black", bevel=0.0):
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    bmesh.ops.scale(bm, vec=Vector(size), verts=bm.verts)
    if bevel > 0:
        bmesh.ops.bevel(bm, geom=bm.edges[:], offset=bevel, segments=2, affect="EDGES", profile=0.5)
    return Part(bm, mat, smooth=bevel > 0).move(*at)


def ball(radii, at=(0, 0, 0), mat="black", segs=16, rings=10):
    """An ellipsoid of revolution rings (Blender's own sphere orders its faces differently run to run)."""
    if isinstance(radii, (int, float)):
        radii = (radii, radii, radii)
    profile = [(math.sin(math.pi * k / rings), -math.cos(math.pi * k / rings)) for k in range(rings + 1)]
    profile[0] = (0.0, -1.0)
    profile[-1] = (0.0, 1.0)
    return lathe(profile, mat=mat, segs=segs).scale(*radii).move(*at)


def lathe(profile, at=(0, 0, 0), mat="black", segs=16, axis="y", ripple=None, smooth=True):
    """A solid of revolution about the game's Y axis through `at`: `profile` is [(radius, y)]
    from bottom to top; a radius of 0 closes that end in a point, otherwise the end is capped.
    `ripple(angle) -> factor` shapes the radius round the axis (flutes). `axis` turns it after."""
    bm = bmesh.new()
    rings = []
    for r, y in profile:
        if r <= 1e-6:
            rings.append([bm.verts.new((0, y, 0))])
            continue
        ring = []
        for i in range(segs):
            a = 2 * math.pi * i / segs
            k = ripple(a) if ripple else 1.0
            ring.append(bm.verts.new((r * k * math.cos(a), y, r * k * math.sin(a))))
        rings.append(ring)
    for lo, hi in zip(rings, rings[1:]):
        if len(lo) == 1 and len(hi) == 1:
            continue
        for i in range(segs):
            j = (i + 1) % segs
            if len(lo) == 1:
                bm.faces.new((lo[0], hi[j], hi[i]))
            elif len(hi) == 1:
                bm.faces.new((lo[i], lo[j], hi[0]))
            else:
                bm.faces.new((lo[i], lo[j], hi[j], hi[i]))
    if len(rings[0]) > 1:
        bm.faces.new(list(reversed(rings[0])))
    if len(rings[-1]) > 1:
        bm.faces.new(rings[-1])
    p = Part(bm, mat, smooth=smooth)
    if axis == "z":
        p.turn(90, "x")
    elif axis == "x":
        p.turn(-90, "z")
    return p.move(*at)


def cyl(radius, length, at=(0, 0, 0), mat="black", axis="y", segs=16, top=None):
    """A cylinder (a cone frustum when `top` radius is given) centred on `at` along `axis`."""
    return lathe([(radius, -length / 2), (radius if top is None else top, length / 2)], at, mat, segs, axis)


def tube(points, radii, mat="black", segs=10, caps=True):
    """A swept tube through game-space `points` with a radius per point (or one radius);
    a radius of 0 at an end closes it in a point. Frames follow the path without twisting."""
    pts = [Vector(p) for p in points]
    if isinstance(radii, (int, float)):
        radii = [radii] * len(pts)
    bm = bmesh.new()
    tangents = []
    for i in range(len(pts)):
        a = pts[max(i - 1, 0)]
        b = pts[min(i + 1, len(pts) - 1)]
        tangents.append((b - a).normalized())
    up = Vector((0, 1, 0)) if abs(tangents[0].y) < 0.9 else Vector((1, 0, 0))
    normal = tangents[0].cross(up).normalized()
    rings = []
    for i, (p, t) in enumerate(zip(pts, tangents)):
        if i:
            normal = (normal - t * normal.dot(t)).normalized()  # carried along, no twist
        binormal = t.cross(normal)
        r = radii[i]
        if r <= 1e-6:
            rings.append([bm.verts.new(p)])
            continue
        rings.append([bm.verts.new(p + (normal * math.cos(2 * math.pi * k / segs) + binormal * math.sin(2 * math.pi * k / segs)) * r)
                      for k in range(segs)])
    for lo, hi in zip(rings, rings[1:]):
        for k in range(segs):
            j = (k + 1) % segs
            if len(lo) == 1:
                bm.faces.new((lo[0], hi[k], hi[j]))
            elif len(hi) == 1:
                bm.faces.new((lo[k], hi[0], lo[j]))
            else:
                bm.faces.new((lo[k], hi[k], hi[j], lo[j]))
    if caps and len(rings[0]) > 1:
        bm.faces.new(rings[0])
    if caps and len(rings[-1]) > 1:
        bm.faces.new(list(reversed(rings[-1])))
    return Part(bm, mat, smooth=True)


def slab(outline, y0, y1, mat="black", smooth=False):
    """A flat piece: the polygon `outline` [(x, z)] (counter-clockwise seen from above, may be
    concave) extruded from y0 to y1."""
    bm = bmesh.new()
    lo = [bm.verts.new((x, y0, z)) for x, z in outline]
    hi = [bm.verts.new((x, y1, z)) for x, z in outline]
    n = len(outline)
    bottom = bm.faces.new(lo)
    top = bm.faces.new(list(reversed(hi)))
    for i in range(n):
        j = (i + 1) % n
        bm.faces.new((lo[i], hi[i], hi[j], lo[j]))
    # Concave outlines: cut the caps into triangles so they stay planar and well shaped.
    bmesh.ops.triangulate(bm, faces=[bottom, top], quad_method="BEAUTY", ngon_method="EAR_CLIP")
    return Part(bm, mat, smooth=smooth)


def washer(outer, inner, y0, y1, mat="black", segs=24, start=0.0, end=360.0, at=(0, 0, 0)):
    """A flat ring (or an arc of one from `start` to `end` degrees, 0 along +X, 90 along +Z)
    lying in XZ from y0 to y1: key bows, wrench rings and jaws."""
    full = abs(end - start - 360.0) < 1e-6
    n = segs if full else segs + 1
    angles = [math.radians(start + (end - start) * i / segs) for i in range(n)]
    outline = [(outer * math.cos(a), outer * math.sin(a)) for a in angles]
    inside = [(inner * math.cos(a), inner * math.sin(a)) for a in reversed(angles)]
    bm = bmesh.new()

    def ring(y):
        return [bm.verts.new((x, y, z)) for x, z in outline], [bm.verts.new((x, y, z)) for x, z in inside]

    (lo_o, lo_i), (hi_o, hi_i) = ring(y0), ring(y1)
    lo_i.reverse()
    hi_i.reverse()
    m = len(outline) if full else len(outline) - 1
    for k in range(m):
        j = (k + 1) % len(outline)
        bm.faces.new((lo_o[k], lo_o[j], hi_o[j], hi_o[k]))   # outer wall
        bm.faces.new((lo_i[j], lo_i[k], hi_i[k], hi_i[j]))   # inner wall
        bm.faces.new((hi_o[k], hi_o[j], hi_i[j], hi_i[k]))   # top
        bm.faces.new((lo_o[j], lo_o[k], lo_i[k], lo_i[j]))   # bottom
    if not full:
        bm.faces.new((lo_o[0], hi_o[0], hi_i[0], lo_i[0]))
        bm.faces.new((lo_o[-1], lo_i[-1], hi_i[-1], hi_o[-1]))
    return Part(bm, mat).move(*at)


def bounds(parts):
    lo = Vector((1e9, 1e9, 1e9))
    hi = Vector((-1e9, -1e9, -1e9))
    for p in parts:
        for v in p.bm.verts:
            for i in range(3):
                lo[i] = min(lo[i], v.co[i])
                hi[i] = max(hi[i], v.co[i])
    return lo, hi


def model(name, parts, size=None, stretch="xyz", report=None):
    """One object named `name` of `parts`. With `size` (the game-axis box to fill) the parts
    are stretched along the axes in `stretch` to fill it exactly (the others must fit inside)
    and moved so the box's base centre is the origin; without, the origin is kept."""
    if size is not None:
        lo, hi = bounds(parts)
        ext = hi - lo
        factors = []
        for i, ax in enumerate("xyz"):
            f = size[i] / ext[i] if ax in stretch else 1.0
            if ax not in stretch and ext[i] > size[i] + 1e-4:
                raise SystemExit("%s: %.3f m along %s does not fit in %.3f m" % (name, ext[i], ax, size[i]))
            factors.append(f)
        centre = Vector(((lo.x + hi.x) / 2, lo.y, (lo.z + hi.z) / 2))
        for p in parts:
            for v in p.bm.verts:
                d = v.co - centre
                v.co = Vector((d.x * factors[0], d.y * factors[1], d.z * factors[2]))
        if report is not None:
            report[name] = {"size": [round(e, 4) for e in ext], "stretch": [round(f, 3) for f in factors]}
    mats = []
    for p in parts:
        if p.mat not in mats:
            mats.append(p.mat)
    out = bmesh.new()
    for p in parts:
        bmesh.ops.transform(p.bm, matrix=TO_BLENDER.to_4x4(), verts=p.bm.verts)
        bmesh.ops.recalc_face_normals(p.bm, faces=p.bm.faces)
        me = bpy.data.meshes.new("tmp")
        p.bm.to_mesh(me)
        p.bm.free()
        index = mats.index(p.mat)
        start = len(out.faces)
        out.from_mesh(me)
        out.faces.ensure_lookup_table()
        for f in out.faces[start:]:
            f.material_index = index
            f.smooth = p.smooth
        bpy.data.meshes.remove(me)
    ob = common.mesh_object(name, out, mats)
    ob.data.use_auto_smooth = True
    ob.data.auto_smooth_angle = math.radians(40)
    common.uv_box(ob)
    return ob
