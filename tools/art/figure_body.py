"""The figures' bodies: a stick figure along the bones skinned by Blender's Skin modifier, a
sculpted head with eye sockets, nose, mouth and jaw, and eyes.

Weights are set on the stick figure's vertices (a joint's vertex shared by the bones meeting
there) and carried through the Skin and Subdivision modifiers, so an arm never takes weight from
the chest beside it; `finish_weights` then keeps the four largest and normalizes them.
"""
import math

import bmesh
import bpy
from mathutils import Vector

from figure_rig import FINGERS


class Sticks:
    """A graph of points with Skin radii and bone weights."""

    def __init__(self):
        self.co, self.radius, self.weights, self.edges = [], [], [], []

    def point(self, co, radius, weights, link=None):
        self.co.append(Vector(co))
        r = radius if isinstance(radius, (tuple, list)) else (radius, radius)
        self.radius.append(tuple(r))
        self.weights.append(dict(weights))
        i = len(self.co) - 1
        if link is not None:
            self.edges.append((link, i))
        return i


def body_sticks(p, bones, r):
    """The stick figure of proportions `p` with radii `r` (name -> radius or (rx, ry))."""
    B = {b.name: b for b in bones}
    s = Sticks()
    g = lambda k: r[k]  # noqa: E731
    pelvis = s.point((0, 0.0, p.hip - 0.04), g("pelvis"), {"Hips": 1})
    hips = s.point((0, 0.01, p.hip + 0.04), g("hips"), {"Hips": 1}, pelvis)
    waist = s.point((0, 0.0, p.waist), g("waist"), {"Hips": 0.45, "Spine": 0.55}, hips)
    belly = s.point((0, 0.0, (p.waist + p.chest) / 2), g("belly"), {"Spine": 1}, waist)
    chest = s.point((0, 0.0, p.chest), g("chest"), {"Spine": 0.35, "Chest": 0.65}, belly)
    upper = s.point((0, 0.01, (p.chest + 2 * p.shoulder) / 3), g("upperchest"), {"Chest": 1}, chest)
    neck_base = s.point((0, 0.01, p.shoulder + 0.015), g("neckbase"), {"Chest": 0.5, "Neck": 0.5}, upper)
    s.point((0, 0.005, p.neck + 0.02), g("neck"), {"Neck": 0.6, "Head": 0.4}, neck_base)
    for side in ("L", "R"):
        j = lambda n: "%s.%s" % (n, side)  # noqa: E731
        clav = s.point(B[j("Shoulder")].head.lerp(B[j("Shoulder")].tail, 0.45) + Vector((0, 0, -0.01)), g("clav"),
                       {"Chest": 0.7, j("Shoulder"): 0.3}, upper)
        ua = B[j("UpperArm")]
        sh = s.point(ua.head, g("shoulder"), {j("Shoulder"): 0.35, j("UpperArm"): 0.65}, clav)
        m1 = s.point(ua.head.lerp(ua.tail, 0.45), g("upperarm"), {j("UpperArm"): 1}, sh)
        el = s.point(ua.tail, g("elbow"), {j("UpperArm"): 0.5, j("LowerArm"): 0.5}, m1)
        la = B[j("LowerArm")]
        m2 = s.point(la.head.lerp(la.tail, 0.45), g("forearm"), {j("LowerArm"): 1}, el)
        wr = s.point(la.tail, g("wrist"), {j("LowerArm"): 0.5, j("Hand"): 0.5}, m2)
        hd = B[j("Hand")]
        palm = s.point(hd.head.lerp(hd.tail, 0.55), g("palm"), {j("Hand"): 1}, wr)
        for f in FINGERS:
            f1, f2 = B["%s1.%s" % (f, side)], B["%s2.%s" % (f, side)]
            k = s.point(f1.head, g("knuckle"), {j("Hand"): 0.5, f1.name: 0.5}, palm)
            m = s.point(f1.tail, g("finger"), {f1.name: 0.5, f2.name: 0.5}, k)
            s.point(f2.tail, g("fingertip"), {f2.name: 1}, m)
        t1, t2 = B[j("Thumb1")], B[j("Thumb2")]
        k = s.point(t1.head, g("knuckle"), {j("Hand"): 0.6, t1.name: 0.4}, wr)
        m = s.point(t1.tail, g("finger"), {t1.name: 0.5, t2.name: 0.5}, k)
        s.point(t2.tail, g("fingertip"), {t2.name: 1}, m)
        ul, ll, ft, to = B[j("UpperLeg")], B[j("LowerLeg")], B[j("Foot")], B[j("Toes")]
        hp = s.point(ul.head + Vector((0, 0, 0.01)), g("hip"), {"Hips": 0.55, ul.name: 0.45}, pelvis)
        t = s.point(ul.head.lerp(ul.tail, 0.4), g("thigh"), {ul.name: 1}, hp)
        kn = s.point(ul.tail, g("knee"), {ul.name: 0.5, ll.name: 0.5}, t)
        c = s.point(ll.head.lerp(ll.tail, 0.35), g("shin"), {ll.name: 1}, kn)
        an = s.point(ll.tail, g("ankle"), {ll.name: 0.45, ft.name: 0.55}, c)
        s.point(Vector((ft.head.x, ft.head.y + 0.045, 0.035)), g("heel"), {ft.name: 1}, an)
        b = s.point(ft.tail, g("ball"), {ft.name: 0.5, to.name: 0.5}, an)
        s.point(to.tail, g("toe"), {to.name: 1}, b)
    return s


def skin_mesh(name, sticks, subdivide=1, decimate=0.55):
    """The Skin-modified, subdivided mesh of the sticks, its weights carried over."""
    me = bpy.data.meshes.new(name)
    me.from_pydata([tuple(c) for c in sticks.co], sticks.edges, [])
    ob = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(ob)
    groups = {}
    for i, w in enumerate(sticks.weights):
        for b, x in w.items():
            if b not in groups:
                groups[b] = ob.vertex_groups.new(name=b)
            groups[b].add([i], x, "REPLACE")
    skin = ob.modifiers.new("Skin", "SKIN")
    skin.use_smooth_shade = True
    skin.branch_smoothing = 0.4
    for i, sv in enumerate(me.skin_vertices[0].data):
        sv.radius = sticks.radius[i]
    me.skin_vertices[0].data[0].use_root = True
    sub = ob.modifiers.new("Subdivision", "SUBSURF")
    sub.levels = subdivide
    sub.render_levels = subdivide
    # The Skin hull is dense where branches meet (hands, hips); collapsing edges keeps the shape
    # at about half the triangles, weights interpolated.
    dec = ob.modifiers.new("Decimate", "DECIMATE")
    dec.ratio = decimate
    apply_modifiers(ob)
    return ob


def uv_sphere(bm, segments, rings, radius=1.0):
    """A unit UV sphere about Z into bm, built in a fixed order (bmesh's own welds its poles in
    an order that changes from run to run). Returns its vertices."""
    top = bm.verts.new((0, 0, radius))
    grid = []
    for r in range(1, rings):
        a = math.pi * r / rings
        grid.append([bm.verts.new((math.sin(a) * math.cos(2 * math.pi * k / segments) * radius,
                                    math.sin(a) * math.sin(2 * math.pi * k / segments) * radius,
                                    math.cos(a) * radius)) for k in range(segments)])
    bottom = bm.verts.new((0, 0, -radius))
    for k in range(segments):
        k1 = (k + 1) % segments
        bm.faces.new((top, grid[0][k], grid[0][k1]))
        for r in range(rings - 2):
            bm.faces.new((grid[r][k], grid[r + 1][k], grid[r + 1][k1], grid[r][k1]))
        bm.faces.new((grid[-1][k], bottom, grid[-1][k1]))
    return [top] + [v for ring in grid for v in ring] + [bottom]


def apply_modifiers(ob):
    bpy.ops.object.select_all(action="DESELECT")
    bpy.context.view_layer.objects.active = ob
    ob.select_set(True)
    for m in list(ob.modifiers):
        bpy.ops.object.modifier_apply(modifier=m.name)


def head_mesh(name, p, face, mats):
    """A head sculpted from a sphere whose poles are the nose and the back of the skull (so the
    face gets the densest rings). `face` holds the head's shape: width, depth, and the depth of
    the eye sockets, the nose, the cheeks, the jaw. Faces of the sockets and the mouth take the
    materials mats["socket"] / mats["mouth"]; the rest mats["skin"]."""
    hh = p.top - p.neck + 0.03
    centre = Vector((0, face.get("fwd", -0.012), (p.top + p.neck - 0.03) / 2))
    rx, rf, rz = face["width"] / 2, face["depth"] / 2, hh / 2
    bm = bmesh.new()
    uv_sphere(bm, 32, 22)
    # Pole along -Y: the front of the face.
    bmesh.ops.rotate(bm, verts=bm.verts, cent=(0, 0, 0), matrix=_rot_x(90))
    g = lambda x, z, cx, cz, sx, sz: math.exp(-((x - cx) / sx) ** 2 - ((z - cz) / sz) ** 2)  # noqa: E731
    socket, sunk = face["socket"], face.get("cheek", 0.0)
    nose_k, brow_k = face.get("nose", 0.12), face.get("brow", 0.05)
    for v in bm.verts:
        x, f, z = v.co.x, -v.co.y, v.co.z
        d = 0.0
        front = min(1.0, max(0.0, f * 1.5))
        if front > 0:
            ex = abs(x)
            d -= socket * g(ex, z, 0.34, 0.1, 0.15, 0.12) * front
            d += brow_k * g(ex, z, 0.32, 0.3, 0.24, 0.07) * front                       # brow ridge
            d += nose_k * (0.55 * g(x, z, 0, -0.02, 0.055, 0.2) + 0.75 * g(x, z, 0, -0.17, 0.08, 0.07)) * front
            d += 0.025 * g(ex, z, 0.11, -0.19, 0.05, 0.05) * front                      # nostril wings
            d += 0.035 * g(ex, z, 0.5, -0.08, 0.12, 0.1) * front                        # cheekbones
            d -= sunk * g(ex, z, 0.45, -0.33, 0.15, 0.14) * front                       # hollow cheeks
            d -= 0.04 * g(x, z, 0, -0.44, 0.2, 0.03) * front                            # mouth line
            d += 0.03 * g(x, z, 0, -0.38, 0.15, 0.035) * front                          # upper lip
            d += 0.03 * g(x, z, 0, -0.5, 0.13, 0.04) * front                            # lower lip
            d += 0.05 * g(x, z, 0, -0.78, 0.17, 0.1) * front                            # chin
        # The skull: wider above the ears, a rounded back, the nape running into the neck, the
        # jaw narrowing towards the chin at the front, the face flatter than an egg.
        if z > 0:
            x *= 1 + 0.1 * z
        if f < 0:
            f *= 1.08 if z > -0.2 else 1.08 - 0.5 * min(1.0, (-z - 0.2) / 0.8)
        if z < 0:
            x *= 1 - face.get("jaw", 0.22) * min(1.0, -z) ** 1.5 * min(1.0, max(0.0, (f + 0.4) / 0.6))
        if f > 0.7:
            f = 0.7 + (f - 0.7) * 0.55
        ear = 0.07 * g(f, z, -0.05, 0.0, 0.12, 0.2) * max(0.0, abs(x) - 0.8) * 5
        scale = 1 + d + ear
        v.co = Vector((x * rx * scale, -f * rf * scale, z * rz * scale)) + centre
    socket_faces, mouth_faces = [], []
    for fc in bm.faces:
        c = fc.calc_center_median() - centre
        x, f, z = c.x / rx, -c.y / rf, c.z / rz
        if f > 0.5 and g(abs(x), z, 0.34, 0.1, 0.13, 0.1) > 0.45:
            socket_faces.append(fc)
        elif f > 0.6 and abs(x) < 0.2 and -0.48 < z < -0.41:
            mouth_faces.append(fc)
    for fc in socket_faces:
        fc.material_index = 1
    for fc in mouth_faces:
        fc.material_index = 2
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    ob = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(ob)
    for m in (mats["skin"], mats["socket"], mats["mouth"]):
        me.materials.append(m)
    for poly in me.polygons:
        poly.use_smooth = True
    head = ob.vertex_groups.new(name="Head")
    jaw = ob.vertex_groups.new(name="Jaw")
    neck = ob.vertex_groups.new(name="Neck")
    for v in me.vertices:
        c = v.co - centre
        x, f, z = c.x / rx, -c.y / rf, c.z / rz
        wj = min(1.0, max(0.0, (-0.42 - z) / 0.2)) * min(1.0, max(0.0, (f + 0.1) / 0.4))
        wn = min(1.0, max(0.0, (-0.55 - z) / 0.4)) * min(1.0, max(0.0, -f / 0.3)) * 0.6
        wh = max(0.0, 1 - wj - wn)
        head.add([v.index], wh, "REPLACE")
        if wj > 0:
            jaw.add([v.index], wj, "REPLACE")
        if wn > 0:
            neck.add([v.index], wn, "REPLACE")
    eyes = []
    for sx in (1, -1):
        ex = sx * 0.34 * rx
        ez = centre.z + 0.1 * rz
        r = 0.12 * rx
        # Set into the socket: its surface is where the flattened face, dented by the socket, is.
        ey = centre.y - (rf * 0.83 * (1 - socket) - 0.45 * r)
        eyes.append((Vector((ex, ey, ez)), r))
    return ob, eyes, (centre, rx, rf, rz)


def eye_mesh(name, eyes, mat, segments=10):
    bm = bmesh.new()
    for c, r in eyes:
        verts = uv_sphere(bm, segments, 7, r)
        bmesh.ops.translate(bm, vec=c, verts=verts)
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    ob = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(ob)
    me.materials.append(mat)
    for poly in me.polygons:
        poly.use_smooth = True
    ob.vertex_groups.new(name="Head").add(list(range(len(me.vertices))), 1.0, "REPLACE")
    return ob


def _rot_x(deg):
    from mathutils import Matrix
    return Matrix.Rotation(math.radians(deg), 3, "X")


def dominant(ob, v):
    best, w = None, -1.0
    for g in v.groups:
        if g.weight > w:
            best, w = ob.vertex_groups[g.group].name, g.weight
    return best


def paint_by_bone(ob, table, default):
    """Sets each face's material slot by the bone that weighs most on its vertices: table maps a
    bone name (or its name without the side) to a material; others take `default`."""
    me = ob.data
    names = [m.name for m in me.materials]
    dom = [dominant(ob, v) for v in me.vertices]
    for poly in me.polygons:
        votes = {}
        for vi in poly.vertices:
            votes[dom[vi]] = votes.get(dom[vi], 0) + 1
        bone = max(sorted(votes), key=lambda b: votes[b])
        mat = table.get(bone) or table.get(bone.split(".")[0] if bone else bone) or default
        poly.material_index = names.index(mat)


def finish_weights(ob, limit=4):
    """At most `limit` weights a vertex, summing to one."""
    me = ob.data
    groups = ob.vertex_groups
    table = []
    for v in me.vertices:
        ws = sorted(((g.weight, g.group) for g in v.groups if g.weight > 1e-4), key=lambda e: (-e[0], e[1]))
        table.append((v.index, [gi for gi in {g.group for g in v.groups}], ws[:limit]))
    for vi, all_groups, keep in table:
        for gi in all_groups:
            groups[gi].remove([vi])
        total = sum(w for w, _ in keep)
        for w, gi in keep:
            groups[gi].add([vi], w / total, "REPLACE")
