"""What the figures wear and their hair: turned garments (nightgown, dress, cardigan, coat) whose
weights blend the spine into the legs so a skirt follows the legs without tearing, hair caps, and
Mom's long strands on their own bones so they sway.
"""
import math
import random

import bmesh
import bpy
from mathutils import Vector

from figure_body import uv_sphere
from figure_pose import ramp


def _object(name, bm, mats, smooth=True):
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    ob = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(ob)
    for m in mats:
        me.materials.append(m)
    for poly in me.polygons:
        poly.use_smooth = smooth
    return ob


def _weigh(ob, weights):
    groups = {}
    for v in ob.data.vertices:
        for b, w in weights(v.co).items():
            if w <= 1e-4:
                continue
            if b not in groups:
                groups[b] = ob.vertex_groups.new(name=b)
            groups[b].add([v.index], w, "REPLACE")


def garment(name, profile, mat, weights, segments=20, gap=0.0, jag=0.0, seed=1, close_top=False):
    """A garment turned around the body: profile is [(z, rx, ry, y_centre)] from the top down;
    `gap` leaves the front open by that many radians (a cardigan); `jag` tears the hem."""
    rnd = random.Random(seed)
    bm = bmesh.new()
    rings = []
    for k, (z, rx, ry, yc) in enumerate(profile):
        ring = []
        for i in range(segments + (1 if gap else 0)):
            if gap:
                a = -math.pi / 2 + gap / 2 + (2 * math.pi - gap) * i / segments
            else:
                a = 2 * math.pi * i / segments
            # a = -pi/2 is the front (-Y)
            x, y = math.cos(a) * rx, math.sin(a) * ry + yc
            zz = z
            if jag and k == len(profile) - 1:
                zz += jag * (rnd.random() - 0.3)
            ring.append(bm.verts.new((x, y, zz)))
        rings.append(ring)
    n = len(rings[0])
    for k in range(len(rings) - 1):
        for i in range(n if not gap else n - 1):
            a, b = rings[k][i], rings[k][(i + 1) % n]
            c, d = rings[k + 1][(i + 1) % n], rings[k + 1][i]
            bm.faces.new((a, d, c, b))
    ob = _object(name, bm, [mat])
    _weigh(ob, weights)
    return ob


def skirt_weights(p, torso_top=None):
    """Weights for a garment over the trunk and legs: the spine by height above the hips, below
    them a blend of the hips into each leg by how far to that side the point is, so the cloth
    between the legs stretches between them instead of following one."""
    def w(co):
        x, z = co.x, co.z
        if z >= p.hip + 0.02:
            out = {}
            if z < p.waist:
                t = (z - p.hip) / (p.waist - p.hip)
                out["Hips"] = 1 - 0.5 * t
                out["Spine"] = 0.5 * t
            elif z < p.chest:
                t = (z - p.waist) / (p.chest - p.waist)
                out["Hips"] = 0.5 * (1 - t)
                out["Spine"] = 0.5 + 0.2 * t
                out["Chest"] = 0.3 * t
            else:
                t = min(1.0, (z - p.chest) / max(0.01, p.shoulder - p.chest))
                out["Spine"] = 0.7 * (1 - t)
                out["Chest"] = 0.3 + 0.7 * t
            return out
        h = (p.hip - z) / (p.hip - p.ankle)
        hips = 1 - 0.6 * ramp(h, 0.0, 0.45)
        legs = 1 - hips
        left = ramp(0.5 + 0.5 * x / (p.hip_half * 1.7), 0.0, 1.0)
        lower = 0.3 * ramp(z, p.knee + 0.12, p.knee - 0.2)
        out = {"Hips": hips}
        for s, f in (("L", left), ("R", 1 - left)):
            out["UpperLeg." + s] = legs * f * (1 - lower)
            out["LowerLeg." + s] = legs * f * lower
        return out
    return w


def cap(name, head, mat, hairline, push=1.08, inner=0.8, weights=None, seed=3, band=0.08):
    """A hair cap: the head's ellipsoid pushed out to `push` where the hair grows (z above
    hairline(x, f), unit coordinates: x side, f forward, z up) and sunk to `inner` elsewhere, so
    the hairline is where the cap passes through the skin: a smooth edge, not the sphere's
    faces. A little noise roughens the outline."""
    centre, rx, rf, rz = head
    rnd = random.Random(seed)
    bm = bmesh.new()
    verts = uv_sphere(bm, 28, 18)
    sunk = set()
    for v in verts:
        x, f, z = _unit(v.co)
        k = ramp(z - hairline(x, f) + rnd.uniform(-0.03, 0.03), -band, band)
        s = inner + (push - inner) * k
        if k < 0.2:
            sunk.add(v.index)
        v.co = Vector((x * rx * s, -f * rf * s, z * rz * s)) + centre
    bm.verts.index_update()
    drop = [f for f in bm.faces if all(v.index in sunk for v in f.verts)]
    bmesh.ops.delete(bm, geom=drop, context="FACES")
    ob = _object(name, bm, [mat])
    _weigh(ob, weights or (lambda co: {"Head": 1.0}))
    return ob


def clip(name, head, mat, at, push):
    """A hair clip: a small bar lying on the head at unit direction `at` (x, f, z)."""
    centre, rx, rf, rz = head
    d = Vector((at[0], -at[1], at[2])).normalized()
    pos = centre + Vector((d.x * rx * push, d.y * rf * push, d.z * rz * push))
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    bmesh.ops.scale(bm, vec=Vector((0.008, 0.034, 0.011)), verts=bm.verts)
    normal = Vector((d.x / rx, d.y / rf, d.z / rz)).normalized()
    rot = Vector((1, 0, 0)).rotation_difference(normal).to_matrix()
    bmesh.ops.rotate(bm, verts=bm.verts, cent=(0, 0, 0), matrix=rot)
    bmesh.ops.translate(bm, vec=pos, verts=bm.verts)
    ob = _object(name, bm, [mat], smooth=False)
    _weigh(ob, lambda co: {"Head": 1.0})
    return ob


def hairline(front, back, f0, f1):
    """A hairline at height `front` on the face (f > f1), `back` behind (f < f0), linear between."""
    def fn(x, f):
        if f >= f1:
            return front
        if f <= f0:
            return back
        return back + (front - back) * (f - f0) / (f1 - f0)
    return fn


def _unit(co):
    return co.x, -co.y, co.z


def strands(name, head, mat, roots, seed=7, width=0.05, thick=0.008, segments=7):
    """Flat strands of hair: each root is (x, f, z on the unit head, length, bone); the strand
    follows the skull outward, then hangs, weighted from the head into its bone down its length."""
    centre, rx, rf, rz = head
    rnd = random.Random(seed)
    bm = bmesh.new()
    weights = []
    for (x, f, z, length, bone) in roots:
        n = Vector((x, -f, z)).normalized()
        start = Vector((n.x * rx, n.y * rf, n.z * rz)) + centre  # under the cap, which hides the roots
        out = Vector((n.x, n.y, 0)).normalized() if Vector((n.x, n.y, 0)).length > 1e-3 else Vector((0, -1, 0))
        pts = [start]
        d = (out * 0.6 + Vector((0, 0, -1)) * 0.4).normalized()
        step = length / segments
        for i in range(segments):
            bend = min(1.0, (i + 1) / 2.5)
            d = (out * (0.55 * (1 - bend) + 0.1) + Vector((0, 0, -1)) * (0.45 + bend)).normalized()
            d += Vector((rnd.uniform(-0.08, 0.08), rnd.uniform(-0.05, 0.05), 0))
            pts.append(pts[-1] + d.normalized() * step)
        side = Vector((-out.y, out.x, 0)).normalized()
        verts = []
        for i, pt in enumerate(pts):
            t = i / segments
            w = width * (1 - 0.7 * t) * rnd.uniform(0.8, 1.15)
            ring = []
            # A lens across the strand, so smooth shading rounds it like a lock of hair.
            for sx, sy in ((-1, 0), (0, -1), (1, 0), (0, 1)):
                ring.append(bm.verts.new(pt + side * (sx * w / 2) + out * (sy * thick / 2)))
            verts.append(ring)
            along = length * t
            wb = 0.9 * ramp(along, 0.04, 0.3)
            weights.append({"Head": 1 - wb, bone: wb})
            weights.extend([weights[-1]] * 3)
        for i in range(segments):
            for k in range(4):
                a, b = verts[i][k], verts[i][(k + 1) % 4]
                c, d2 = verts[i + 1][(k + 1) % 4], verts[i + 1][k]
                bm.faces.new((a, b, c, d2))
        bm.faces.new(verts[-1][::-1])
    ob = _object(name, bm, [mat])
    groups = {}
    for i, w in enumerate(weights):
        for b, x in w.items():
            if x <= 1e-4:
                continue
            if b not in groups:
                groups[b] = ob.vertex_groups.new(name=b)
            groups[b].add([i], x, "REPLACE")
    return ob


def trim_under(body, keep_bones, below=None, above=None):
    """Removes body faces hidden under a garment: faces all of whose vertices weigh mostly on
    bones not in keep_bones and lie between the heights `below` and `above`."""
    from figure_body import dominant
    me = body.data
    dom = [dominant(body, v) for v in me.vertices]
    bm = bmesh.new()
    bm.from_mesh(me)
    bm.verts.ensure_lookup_table()
    drop = []
    for f in bm.faces:
        ok = True
        for v in f.verts:
            if dom[v.index] in keep_bones or (below is not None and v.co.z < below) or \
                    (above is not None and v.co.z > above):
                ok = False
                break
        if ok:
            drop.append(f)
    bmesh.ops.delete(bm, geom=drop, context="FACES")
    bm.to_mesh(me)
    bm.free()
