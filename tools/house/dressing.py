"""Puts the art scripts' models onto the house's objects.

Each art script (tools/art/) writes a dressing file tools/house/dressing/<group>.json saying
which objects of the description get which model; build_gameplay.py applies them all, in name
order, to the scene it built. Paths are object names joined by "/" from the scene root, as the
description builds the tree (prefab instances unexpanded). A file holds:
  dress      {path: {model, node, offset, rotation, scale, tint, switchLight, castShadows}}:
             the object's ShapeRenderers go and one MeshRenderer with these fields takes their place
  add        [{parent, name, position, rotation, model, ...}]: a new child carrying a MeshRenderer,
             appended after the existing children (the order the game relies on is kept)
  strip      [pattern]: the ShapeRenderers of matching objects go (fnmatch on the path);
             their colliders stay, for geometry another model now draws
  overrides  {path: {...}}: merged into a prefab instance's overrides (a per-instance model)
A path that names no object is an error: a renamed object must not silently lose its look.
"""
import fnmatch
import glob
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = os.path.join(HERE, "dressing")
RENDERER_FIELDS = ("model", "node", "offset", "rotation", "scale", "tint", "switchLight", "castShadows")


def _index(objects, prefix, out):
    for o in objects:
        name = o.get("name") or os.path.basename(o.get("prefab", ""))
        path = prefix + name
        out.setdefault(path, o)
        _index(o.get("children", []), path + "/", out)
    return out


def _renderer(entry):
    r = {"type": "MeshRenderer"}
    for k in RENDERER_FIELDS:
        if k in entry:
            r[k] = entry[k]
    return r


def _strip_shapes(o):
    o["components"] = [c for c in o.get("components", []) if c.get("type") != "ShapeRenderer"]


def apply(scene, folder=FOLDER):
    files = sorted(glob.glob(os.path.join(folder, "*.json")))
    dressed_by = {}
    for path in files:
        with open(path) as f:
            dressing = json.load(f)
        where = os.path.relpath(path, HERE)
        objects = _index(scene["objects"], "", {})

        def find(p):
            if p not in objects:
                raise SystemExit("%s: no object %s in the house" % (where, p))
            return objects[p]

        for pattern in dressing.get("strip", []):
            hits = [o for p, o in objects.items() if fnmatch.fnmatchcase(p, pattern)]
            if not hits:
                raise SystemExit("%s: strip pattern %s matches no object" % (where, pattern))
            for o in hits:
                _strip_shapes(o)
        for p, fields in dressing.get("dress", {}).items():
            o = find(p)
            if p in dressed_by:
                raise SystemExit("%s: %s is dressed by %s too; one file owns an object" % (where, p, dressed_by[p]))
            dressed_by[p] = where
            _strip_shapes(o)
            o.setdefault("components", []).append(_renderer(fields))
        for a in dressing.get("add", []):
            parent = find(a["parent"])
            child = {"name": a["name"]}
            for k in ("position", "rotation"):
                if k in a:
                    child[k] = a[k]
            child["components"] = [_renderer(a)]
            parent.setdefault("children", []).append(child)
        for p, overrides in dressing.get("overrides", {}).items():
            o = find(p)
            if "prefab" not in o:
                raise SystemExit("%s: %s is not a prefab instance, so it takes no overrides" % (where, p))
            merged = o.setdefault("overrides", {})
            for child, comps in overrides.items():
                slot = merged.setdefault(child, {})
                for comp, fields in comps.items():
                    slot.setdefault(comp, {}).update(fields)
    return scene
