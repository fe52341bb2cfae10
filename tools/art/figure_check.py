#!/usr/bin/env python3
"""Reads the figure models and prints what they hold, failing on what tools/art/FIGURES.md rules out.

python3 tools/art/figure_check.py [assets/models/figures/Name.glb ...]

Per file: joints, triangles, height, and each clip's length and extras (for Walk and Run how
fast a planted foot slides against the ground at groundSpeed); the most weights a vertex has
and the range of weight sums; then every broken rule (missing bones or clips, too many joints
or triangles, loops whose last key differs from the first, weights that do not sum to one,
sliding feet, feet through the floor). Exits 1 when a rule is broken.
"""
import glob
import json
import os
import struct
import sys


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CLIPS = {
    "Mom": ["Idle", "Walk", "Run", "Howl", "Attack", "LookAround", "TurnLeft", "TurnRight", "Kill", "Greet", "Seize"],
    "Lily": ["Idle", "Walk", "Run", "Scared", "Taken", "Caged", "Hug"],
    "Zombie": ["Idle", "Walk", "Run", "Attack", "Attack_1", "LookAround", "Scream", "Stun"],
    "Player": ["Idle", "Walk", "Fall"],
}
BONES = ["Hips", "Spine", "Chest", "Neck", "Head"] + [
    "%s.%s" % (b, s) for b in ("UpperArm", "LowerArm", "Hand", "UpperLeg", "LowerLeg", "Foot") for s in "LR"]
CONTROLLERS = {"Mom": "BossController", "Lily": "LittleGirlController", "Zombie": "ZombieController"}
COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
FORMATS = {5120: ("b", 127), 5121: ("B", 255), 5122: ("h", 32767), 5123: ("H", 65535), 5125: ("I", 0), 5126: ("f", 0)}


def read_glb(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67 or version != 2 or length != len(data):
        raise ValueError("%s: not a glTF 2.0 binary" % path)
    off, doc, binary = 12, None, b""
    while off < length:
        clen, ctype = struct.unpack_from("<II", data, off)
        chunk = data[off + 8: off + 8 + clen]
        if ctype == 0x4E4F534A:
            doc = json.loads(chunk)
        elif ctype == 0x004E4942:
            binary = chunk
        off += 8 + clen
    return doc, binary


def accessor(doc, binary, i):
    """The accessor's elements as lists of floats (normalized integers scaled to 0..1)."""
    a = doc["accessors"][i]
    view = doc["bufferViews"][a["bufferView"]]
    fmt, top = FORMATS[a["componentType"]]
    n = COMPONENTS[a["type"]]
    size = struct.calcsize("<" + fmt) * n
    start = view.get("byteOffset", 0) + a.get("byteOffset", 0)
    stride = view.get("byteStride", size)
    scale = 1.0 / top if a.get("normalized") and top else 1.0
    return [[x * scale for x in struct.unpack_from("<%d%s" % (n, fmt), binary, start + k * stride)]
            for k in range(a["count"])]


def _qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def _qrot(q, v):
    x, y, z, w = _qmul(_qmul(q, (v[0], v[1], v[2], 0.0)), (-q[0], -q[1], -q[2], q[3]))
    return (x, y, z)


def _sample(times, values, t):
    if t <= times[0]:
        return values[0]
    for k in range(1, len(times)):
        if t <= times[k]:
            u = (t - times[k - 1]) / (times[k] - times[k - 1])
            a, b = values[k - 1], values[k]
            if len(a) == 4 and sum(x * y for x, y in zip(a, b)) < 0:
                b = [-x for x in b]
            out = [x + (y - x) * u for x, y in zip(a, b)]
            if len(out) == 4:
                n = sum(x * x for x in out) ** 0.5
                out = [x / n for x in out]
            return out
    return values[-1]


def joint_positions(doc, binary, anim, t):
    """World positions of every node at time t of an animation (rotation and translation
    channels; the figures do not scale)."""
    nodes = doc["nodes"]
    trs = {i: (n.get("translation", [0, 0, 0]), n.get("rotation", [0, 0, 0, 1])) for i, n in enumerate(nodes)}
    for ch in anim["channels"]:
        smp = anim["samplers"][ch["sampler"]]
        times = [x[0] for x in accessor(doc, binary, smp["input"])]
        v = _sample(times, accessor(doc, binary, smp["output"]), t)
        node, path = ch["target"]["node"], ch["target"]["path"]
        if path == "translation":
            trs[node] = (v, trs[node][1])
        elif path == "rotation":
            trs[node] = (trs[node][0], v)
    parent = {c: i for i, n in enumerate(nodes) for c in n.get("children", [])}
    world = {}

    def get(i):
        if i in world:
            return world[i]
        t_, r_ = trs[i]
        if i in parent:
            pp, pq = get(parent[i])
            pos = [a + b for a, b in zip(pp, _qrot(pq, t_))]
            rot = _qmul(pq, r_)
        else:
            pos, rot = list(t_), tuple(r_)
        world[i] = (pos, rot)
        return world[i]
    return {n.get("name"): get(i)[0] for i, n in enumerate(nodes)}


def foot_slip(doc, binary, anim, speed):
    """How fast, on average, a planted foot slides against the ground it should be moving back
    with at groundSpeed (game axes: the figure faces +Z), in metres a second; a foot is planted
    flat while its ankle and its ball are both within a centimetre of the lowest they get (as it
    rolls over the heel or the ball, only that point holds still)."""
    smp = anim["samplers"][0]
    length = accessor(doc, binary, smp["input"])[-1][0]
    n = 60
    pos = [joint_positions(doc, binary, anim, length * k / n) for k in range(n + 1)]
    slips = []
    for s in ("L", "R"):
        ball = [p["Toes." + s] for p in pos]
        ankle = [p["Foot." + s] for p in pos]
        low, low_a = min(b[1] for b in ball), min(a[1] for a in ankle)
        flat = [ball[k][1] < low + 0.01 and ankle[k][1] < low_a + 0.01 for k in range(n + 1)]
        for k in range(n):
            if flat[k] and flat[k + 1]:
                dt = length / n
                vz = (ball[k + 1][2] - ball[k][2]) / dt
                vx = (ball[k + 1][0] - ball[k][0]) / dt
                slips.append(((vz + speed) ** 2 + vx * vx) ** 0.5)
    return sum(slips) / len(slips) if slips else float("nan")


def controller_states(name):
    c = CONTROLLERS.get(name)
    if not c:
        return {}
    with open(os.path.join(ROOT, "assets", "resources", "Animation", c + ".json")) as f:
        doc = json.load(f)
    return {s["name"]: s for s in doc["states"]}


def check(path):
    name = os.path.splitext(os.path.basename(path))[0]
    doc, binary = read_glb(path)
    errors = []
    skins = doc.get("skins", [])
    joints = [doc["nodes"][j]["name"] for j in skins[0]["joints"]] if skins else []
    tris, lo, hi = 0, [float("inf")] * 3, [float("-inf")] * 3
    most, sums = 0, [float("inf"), float("-inf")]
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            pos = accessor(doc, binary, prim["attributes"]["POSITION"])
            for k in range(3):
                lo[k] = min([lo[k]] + [p[k] for p in pos])
                hi[k] = max([hi[k]] + [p[k] for p in pos])
            tris += (doc["accessors"][prim["indices"]]["count"] if "indices" in prim else len(pos)) // 3
            if "WEIGHTS_0" not in prim["attributes"]:
                errors.append("a primitive of %s has no weights" % mesh.get("name"))
                continue
            if "WEIGHTS_1" in prim["attributes"]:
                errors.append("more than 4 weights a vertex")
            for w in accessor(doc, binary, prim["attributes"]["WEIGHTS_0"]):
                most = max(most, sum(1 for x in w if x > 1e-6))
                sums = [min(sums[0], sum(w)), max(sums[1], sum(w))]
    print("%s: %d joints, %d triangles, height %.3f m, width %.3f m, depth %.3f m"
          % (name, len(joints), tris, hi[1] - lo[1], hi[0] - lo[0], hi[2] - lo[2]))
    print("  weights: at most %d a vertex, sums %.6f..%.6f" % (most, sums[0], sums[1]))
    if len(joints) > 64:
        errors.append("%d joints (at most 64)" % len(joints))
    if tris >= 10000:
        errors.append("%d triangles (under 10,000)" % tris)
    if abs(sums[0] - 1) > 1e-3 or abs(sums[1] - 1) > 1e-3:
        errors.append("weight sums %.4f..%.4f" % tuple(sums))
    errors += ["no bone %s" % b for b in BONES if b not in joints]
    states = controller_states(name)
    clips = {}
    for anim in doc.get("animations", []):
        ends = [accessor(doc, binary, s["input"]) for s in anim["samplers"]]
        length = max(e[-1][0] for e in ends)
        clips[anim["name"]] = anim
        extras = anim.get("extras", {})
        slip = ""
        if "groundSpeed" in extras:
            v = foot_slip(doc, binary, anim, extras["groundSpeed"])
            slip = "  planted feet slide %.3f m/s" % v
            if not v < 0.1 * extras["groundSpeed"] + 0.02:
                errors.append("%s: planted feet slide %.3f m/s" % (anim["name"], v))
        sunk = min(joint_positions(doc, binary, anim, length * k / 20)["Toes." + s][1] for k in range(21) for s in "LR")
        if sunk < -0.01:
            errors.append("%s: a foot goes %.1f cm into the floor" % (anim["name"], -100 * sunk))
        print("  clip %-10s %.3f s  %s%s" % (anim["name"], length, json.dumps(extras, sort_keys=True), slip))
        if "loop" not in extras:
            errors.append("%s: no loop flag" % anim["name"])
        if anim["name"] in ("Walk", "Run") and "groundSpeed" not in extras:
            errors.append("%s: no groundSpeed" % anim["name"])
        st = states.get(anim["name"])
        if st and abs(st["length"] - length) > 1e-3:
            errors.append("%s: %.3f s, its controller state %.3f s" % (anim["name"], length, st["length"]))
        if st and bool(st.get("loop")) != bool(extras.get("loop")):
            errors.append("%s: loop %s, its controller state %s" % (anim["name"], extras.get("loop"), st.get("loop")))
        if extras.get("loop"):
            for ch in anim["channels"]:
                v = accessor(doc, binary, anim["samplers"][ch["sampler"]]["output"])
                a, b = v[0], v[-1]
                if ch["target"]["path"] == "rotation" and sum(x * y for x, y in zip(a, b)) < 0:
                    b = [-x for x in b]
                if max(abs(x - y) for x, y in zip(a, b)) > 1e-4:
                    node = doc["nodes"][ch["target"]["node"]]["name"]
                    errors.append("%s: loop does not close on %s %s" % (anim["name"], node, ch["target"]["path"]))
                    break
    errors += ["no clip %s" % c for c in CLIPS.get(name, []) if c not in clips]
    errors += ["controller state %s has no clip" % s for s in states if s not in clips]
    for e in errors:
        print("  ERROR", e)
    return not errors


def main():
    files = sys.argv[1:] or sorted(glob.glob(os.path.join(ROOT, "assets", "models", "figures", "*.glb")))
    ok = all([check(f) for f in files])
    total = sum(os.path.getsize(f) for f in files)
    print("%d files, %.2f MB" % (len(files), total / 1e6))
    sys.exit(0 if ok and files else 1)


if __name__ == "__main__":
    main()
