#!/usr/bin/env python3
"""Reads the figure models and prints what they hold, failing on what tools/art/FIGURES.md rules out.

python3 tools/art/figure_check.py [assets/models/figures/Name.glb ...]

Per file: joints, triangles, height, and each clip's length and extras; per mesh the most
weights a vertex has and the range of weight sums; then every broken rule (missing bones or
clips, too many joints or triangles, loops whose last key differs from the first, weights that
do not sum to one). Exits 1 when a rule is broken.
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
        print("  clip %-10s %.3f s  %s" % (anim["name"], length, json.dumps(extras, sort_keys=True)))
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
