"""The house's furniture and puzzle props: models for every object of the rooms that the house
description draws with shapes, sized to the objects' colliders, and the dressing file that puts
them on (tools/house/dressing/furniture.json).

    blender -b --factory-startup -P tools/art/furniture.py -- [--only Model,Model] [--no-dressing]

Each entry below names a model (a builder in furniture_models.py or props.py) and where its nodes
go: `dress` puts a node on an object of the house, `add` hangs a node as a new child (geometry
that no collider covers: a table's legs below its top's box, a bed's frame, a buck's head). The
builders get the object's first solid collider, so a resized object gives a resized model. After
export every model's bounds are held against its object's collider as the game's content test
does, and a miss stops the script.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy  # noqa: E402

import common  # noqa: E402
from common import MODELS, ROOT, args, export_glb, reset  # noqa: E402
import build_gameplay as house  # noqa: E402  (common puts tools/house on the path)
import furniture_models as fm  # noqa: E402
import props  # noqa: E402

OUT = os.path.join(MODELS, "furniture")
DRESSING = os.path.join(ROOT, "tools", "house", "dressing", "furniture.json")
ROOM_BUDGET = 40000
MODEL_BUDGET = 6000

# The rooms' objects the description draws with shapes that are not furniture: the shell's
# window, and figures.
NOT_OURS = {"House/Hall/LightningWindow"}


class Obj:
    """One object of the house description: its path, world position, components."""

    def __init__(self, path, data, world):
        self.path = path
        self.data = data
        self.world = world
        comps = data.get("components", [])
        self.shapes = [c for c in comps if c["type"] == "ShapeRenderer"]
        self.boxes = [c for c in comps if c["type"] == "BoxCollider" and not c.get("isTrigger")]

    @property
    def box(self):
        """(centre, size) of the first solid box collider."""
        b = self.boxes[0]
        return tuple(b.get("center", (0, 0, 0))), tuple(b["size"])

    @property
    def size(self):
        return self.box[1]

    def bottom(self, i=0):
        b = self.boxes[i]
        c = b.get("center", (0, 0, 0))
        return (c[0], c[1] - b["size"][1] / 2, c[2])


def index_house():
    out = {}

    def walk(o, prefix, at):
        name = o.get("name") or os.path.basename(o.get("prefab", ""))
        path = prefix + name
        p = o.get("position", (0, 0, 0))
        world = (at[0] + p[0], at[1] + p[1], at[2] + p[2])
        out[path] = Obj(path, o, world)
        for c in o.get("children", []):
            walk(c, path + "/", world)

    for o in house.scene()["objects"]:
        walk(o, "", (0, 0, 0))
    return out


def room_of(path):
    parts = path.split("/")
    return parts[1] if len(parts) > 1 and parts[0] == "House" and parts[1] in house.ROOMS else None


# What a chair shows once its item is placed: the item's own model (the items' script writes it).
DISPLAYS = {"ChairNorth": "Doll", "ChairSouth": "RabbitDoll", "ChairEast": "MusicBox", "ChairWest": "SnowGlobe"}


# --- what goes where ---------------------------------------------------------------------------
# (model, builder, [placements]); a placement is ("dress", path, node, base) or
# ("add", parent path, child name, node, base, position). `base` says where the model's origin
# sits in the object: "box" the bottom of its first collider, "legs" the bottom of its second,
# "floor" the floor below it (FLOOR, or HIGH in the ritual room), or a game-space offset.
def entries(objs):
    E = []

    def table(name, room, path=None):
        path = path or "House/%s/%s" % (room, name)
        o = objs[path]
        h = round(o.world[1] + o.size[1] / 2 - house.FLOOR, 3)
        E.append((name, lambda: fm.table(name, o.size[0], o.size[2], h),
                  [("dress", path, "Top", "legs"), ("add", path, "Legs", "Legs", "legs", (0, 0, 0))]))

    def solid(name, builder, path, base="box"):
        o = objs[path]
        E.append((name, lambda: builder(o), [("dress", path, None, base)]))

    # Hall
    table("HallTable", "Hall")
    table("HallSideTable", "Hall")
    solid("CoatRack", fm.coat_rack, "House/Hall/CoatRack")
    solid("GoatHeadPedestal", props.pedestal, "House/Hall/GoatHeadPedestal")
    gh = "House/Hall/GoatHeadPedestal/GoatHead"
    E.append(("GoatHeadMount", lambda: props.goat_mount(objs[gh]), [("dress", gh, None, "box")]))
    # The head's four parts are the items' own models (tools/art/items.py dresses them).
    # Living room
    lr = "House/LivingRoom/"
    E.append(("OuijaTable", lambda: fm.ouija_table(objs[lr + "OuijaTableTop"]),
              [("dress", lr + "OuijaTableTop", "Top", "floor"),
               ("add", lr + "OuijaTableTop", "Pedestal", "Pedestal", "floor", (0, 0, 0))]))
    E.append(("OuijaBoard", lambda: props.ouija_board(objs[lr + "OuijaTable/Board"]),
              [("dress", lr + "OuijaTable/Board", "Board", "shape"),
               ("add", lr + "OuijaTable/Board", "Planchette", "Planchette", (0, 0, 0), (0.12, 0.01, -0.08))]))
    E.append(("CandleWax", props.candle_wax,
              [("dress", lr + "Candle%d/Wax" % i, None, (0, -0.13, 0)) for i in (1, 2, 3)]))
    E.append(("CandleFlame", props.candle_flame,
              [("dress", lr + "Candle%d/Fire" % i, None, (0, -0.04, 0)) for i in (1, 2, 3)]))
    for name, builder in (("ChairNorth", fm.chair_ladder), ("ChairSouth", fm.chair_spindle),
                          ("ChairEast", fm.chair_upholstered), ("ChairWest", fm.chair_bentwood)):
        E.append((name, (lambda b=builder, n=name: b(objs[lr + n])), [("dress", lr + name, None, "box")]))
    E.append(("PendantLamp", props.pendant_lamp,
              [("dress", lr + "OuijaTable/Lamp%s" % s, None, (0, house.FLOOR + 3.0 - objs[lr + "OuijaTable/Lamp%s" % s].world[1], 0))
               for s in "AB"]))
    solid("ClosetTable", fm.closet_table, lr + "ClosetTable")
    so = objs[lr + "Sofa"]
    E.append(("Sofa", lambda: fm.sofa(so), [("dress", lr + "Sofa", "Seat", "box"),
                                            ("add", lr + "Sofa", "Back", "Back", "box", (0, 0, 0))]))
    table("LivingSideTable", "LivingRoom")
    solid("Bookcase", fm.bookcase, lr + "Bookcase")

    def bed(name, path, builder):
        o = objs[path]
        E.append((name, lambda: builder(o), [("dress", path, "Mattress", "floor"),
                                             ("add", path, "Frame", "Frame", "floor", (0, 0, 0))]))

    # Study
    st = "House/Study/"
    bed("Daybed", st + "Daybed", fm.daybed)
    solid("Desk", fm.desk, st + "Desk")
    bo = objs[st + "Buck"]
    E.append(("Buck", lambda: props.buck(bo), [("dress", st + "Buck", "Grip", "box"),
                                               ("add", st + "Buck", "Head", "Head", "box", (0, 0, 0))]))
    solid("StudyShelf", fm.study_shelf, st + "StudyShelf")
    # Kitchen
    k = "House/Kitchen/"
    co, dr = objs[k + "Counter"], objs[k + "Drawers"]
    E.append(("Counter", lambda: fm.counter(co, house.FLOOR - (co.world[1] - co.size[1] / 2)),
              [("dress", k + "Counter", None, "floor")]))
    E.append(("DrawerCase", lambda: fm.drawer_case(dr),
              [("add", "House/Kitchen", "DrawerCase", None, (0, round(house.FLOOR + 0.69 - dr.world[1], 4), 0), dr.world)]))
    solid("KitchenDrawer", fm.kitchen_drawer, k + "Drawers")
    cm = objs[k + "CabinetMulti"]
    E.append(("CabinetMulti", lambda: fm.cabinet_multi(cm), [("dress", k + "CabinetMulti", None, "box")]))
    d1 = objs[k + "CabinetMulti/Drawer1"]
    E.append(("CabinetDrawer", lambda: fm.drawer(d1, "CabinetDrawer", d1.shapes[0]["size"], cm.size[2] - 0.12),
              [("dress", k + "CabinetMulti/Drawer%d" % i, None, "shape") for i in (1, 2, 3)]))
    gc = objs[k + "GlassCabinet"]
    E.append(("GlassCabinet", lambda: fm.glass_cabinet(gc),
              [("dress", k + "GlassCabinet", "Back", (0, 0, 0)), ("add", k + "GlassCabinet", "Body", "Body", (0, 0, 0), (0, 0, 0))]))
    gs = objs[k + "GlassCabinet/Glass/Shards"]
    E.append(("GlassShards", lambda: props.shards("GlassShards", gs, "glass", "xy", 2), [("dress", gs.path, None, "shape")]))
    table("KitchenTable", "Kitchen")
    kt = objs[k + "KitchenTable"]
    E.append(("TableDishes", lambda: fm.dishes(kt), [("add", k + "KitchenTable", "Dishes", None, (0, 0, 0), (0, 0.18, 0))]))
    # Utility room
    u = "House/UtilityRoom/"
    eb = objs[u + "ElectricBox"]
    E.append(("ElectricBox", lambda: props.electric_box(eb), [("dress", u + "ElectricBox", None, (0, 0, 0))]))
    E.append(("ElectricCables", lambda: props.electric_cables(eb),
              [("add", u + "ElectricBox", "Cables", None, (0, 0, 0), (0, round(eb.size[1] / 2, 4), 0))]))
    us = objs[u + "UtilityShelf"]
    E.append(("UtilityShelf", lambda: fm.utility_shelf(us, house.FLOOR - (us.world[1] - us.size[1] / 2)),
              [("dress", u + "UtilityShelf", None, "floor")]))
    solid("WashingMachine", fm.washing_machine, u + "WashingMachine")
    E.append(("Boiler", fm.boiler, [("add", "House/UtilityRoom", "Boiler", None, (0, 0, 0), (20.7, house.FLOOR + 1.2, 2.6))]))
    # Garage
    g = "House/Garage/"
    solid("Car", fm.car, g + "Car")
    solid("Workbench", fm.workbench, g + "Workbench")
    wb = objs[g + "Workbench"]
    E.append(("Pegboard", fm.pegboard, [("add", g + "Workbench", "Pegboard", None, (0, 0, 0),
                                          (0, round(wb.size[1] / 2 + 0.25, 4), round(10.9 - wb.world[2], 4)))]))
    # Corridor
    table("CorridorConsole", "Corridor")
    # Master bedroom
    mb = "House/MasterBedroom/"
    bed("Bed", mb + "Bed", fm.bed)
    table("BedroomNightstand", "MasterBedroom")
    solid("Closet", fm.closet, mb + "Closet")
    solid("Dresser", fm.dresser, mb + "Dresser")
    solid("Picture", props.picture, mb + "Picture")
    solid("Screw", props.screw, mb + "Picture/Screw")
    # Bathroom
    ba = "House/Bathroom/"
    solid("Bathtub", fm.bathtub, ba + "Bathtub")
    solid("Sink", fm.sink, ba + "Sink")
    ms = objs[ba + "Mirror/Shards"]
    mi = objs[ba + "Mirror"]
    E.append(("MirrorShards", lambda: props.shards("MirrorShards", ms, "steel", "zy", 5, (0.15, 0.1)),
              [("dress", ms.path, None, "shape")]))
    E.append(("MirrorFrame", props.mirror_frame,
              [("add", "House/Bathroom", "MirrorFrame", None, (0, -0.4, 0), mi.world)]))
    # Lily's room
    ly = "House/LilysRoom/"
    lb = objs[ly + "LilyBed"]
    E.append(("LilyBed", lambda: fm.bed(lb, "LilyBed"), [("dress", ly + "LilyBed", "Mattress", "floor"),
                                                          ("add", ly + "LilyBed", "Frame", "Frame", "floor", (0, 0, 0))]))
    E.append(("LilyBedToys", lambda: fm.lily_toys(lb), [("add", ly + "LilyBed", "Toys", None, "floor", (0, 0, 0))]))
    solid("ToyShelf", fm.toy_shelf, ly + "ToyShelf")
    solid("LilyDrawer", fm.lily_drawer, ly + "LilyDrawer")
    E.append(("LilyDrawings", fm.drawings, [("add", "House/LilysRoom", "Drawings", None, (0, 0, 0), (2.5, house.FLOOR, -7))]))
    # Ritual room
    rr = "House/RitualRoom/"
    solid("LilyCage", props.cage, rr + "LilyCage")
    solid("RitualLock", props.ritual_lock, rr + "RitualLock")
    rg = objs[rr + "RitualGlow"]
    drop = round(house.HIGH + house.WALL_H - rg.world[1], 4)
    E.append(("RitualGlow", lambda: props.ritual_glow(drop), [("dress", rr + "RitualGlow", None, (0, drop, 0))]))
    E.append(("RitualCandles", props.candle_stubs, [("add", "House/RitualRoom", "Candles", None, (0, 0, 0), (5.5, house.HIGH, 13.05))]))
    return E


LAMPS = {  # ceiling lamps (lamp() objects): path -> kind
    "House/Hall/HallLamp": "shade", "House/Hall/AlcoveLamp": "flush", "House/Study/StudyLamp": "shade",
    "House/Kitchen/KitchenLamp": "enamel", "House/UtilityRoom/UtilityLamp": "cage",
    "House/Garage/GarageLamp": "enamel", "House/Corridor/CorridorLamp": "globe",
    "House/Corridor/BackCorridorLamp": "cage", "House/MasterBedroom/BedroomLamp": "shade",
    "House/Bathroom/BathroomLamp": "globe", "House/LilysRoom/LilyLamp": "lantern",
}


def lamp_entries(objs):
    E = []
    kinds = {}
    for path, kind in LAMPS.items():
        if path in objs:
            kinds.setdefault(kind, []).append(path)
    for kind, paths in sorted(kinds.items()):
        name = "CeilingLamp" + kind.capitalize()
        places = []
        for p in paths:
            ceiling = house.FLOOR + house.WALL_H - objs[p].world[1]
            places.append(("dress", p, None, (0, round(ceiling, 3), 0)))
        E.append((name, (lambda kind=kind, d=places[0][3][1]: props.ceiling_lamp(kind, d)), places))
    return E


# --- build ------------------------------------------------------------------------------------
def offset_for(o, base):
    return [round(float(x), 4) + 0.0 for x in _offset(o, base)]


def _offset(o, base):
    if isinstance(base, tuple):
        return list(base)
    if base == "box":
        return list(o.bottom(0))
    if base == "legs":
        return list(o.bottom(1))
    if base == "shape":
        sh = o.shapes[0]
        c = sh.get("center", (0, 0, 0))
        return [c[0], round(c[1] - sh["size"][1] / 2, 4), c[2]]
    if base == "floor":
        floor = house.HIGH if room_of(o.path) == "RitualRoom" else house.FLOOR
        return [0, round(floor - o.world[1], 4), 0]
    raise ValueError(base)


def build(only=None, write_dressing=True):
    objs = index_house()
    shaped = [p for p, o in objs.items() if o.shapes and room_of(p) and p not in NOT_OURS]
    print("objects drawn with shapes in the rooms (%d):" % len(shaped))
    for p in shaped:
        print("  ", p)
    E = entries(objs) + lamp_entries(objs)
    dress, add, tris_by_room, failures = {}, [], {}, []
    covered = set()
    for name, builder, places in E:
        for pl in places:
            covered.add(pl[1] if pl[0] == "dress" else None)
        if only and name not in only:
            continue
        reset()
        nodes = builder()
        obs = [part.finish() for part in nodes]
        node_tris = {ob.name: sum(len(f.vertices) - 2 for f in ob.data.polygons) for ob in obs}
        tris = sum(node_tris.values())
        export_glb(os.path.join(OUT, name + ".glb"), obs)
        print("   %-22s %5d triangles" % (name, tris))
        if tris > MODEL_BUDGET:
            failures.append("%s: %d triangles, over the %d of a furniture model" % (name, tris, MODEL_BUDGET))
        for pl in places:
            node = pl[2] if pl[0] == "dress" else pl[3]
            room = room_of(pl[1])
            tris_by_room[room] = tris_by_room.get(room, 0) + (node_tris[node] if node else tris)
    for name, builder, places in E:
        model = "models/furniture/%s.glb" % name
        for pl in places:
            o = objs[pl[1]]
            if pl[0] == "dress":
                _, path, node, base = pl
                entry = {"model": model, "offset": offset_for(o, base)}
                if node:
                    entry["node"] = node
                dress[path] = entry
            else:
                _, parent, child, node, base, position = pl
                entry = {"parent": parent, "name": child, "position": list(position), "model": model,
                        "offset": offset_for(o, base)}
                if node:
                    entry["node"] = node
                add.append(entry)
    for chair, item in DISPLAYS.items():
        path = "House/LivingRoom/%s/Display" % chair
        dress[path] = {"model": "models/items/%s.glb" % item, "offset": offset_for(objs[path], "shape")}
        covered.add(path)
    others = dressed_elsewhere()
    for p in sorted(set(dress) & set(others)):
        failures.append("%s is dressed by %s too; one file owns an object" % (p, others[p]))
    missing = [p for p in shaped if p not in covered and p not in others and p not in STRIP]
    for p in missing:
        failures.append("%s is drawn with shapes and no model covers it" % p)
    failures += check_fits(objs, dress)
    for room, t in sorted(tris_by_room.items()):
        print("   room %-14s %6d triangles" % (room, t))
        if t > ROOM_BUDGET:
            failures.append("%s: %d triangles of furniture, over %d" % (room, t, ROOM_BUDGET))
    if write_dressing and not only:
        write_dressing_file(dress, add)
        print("wrote", os.path.relpath(DRESSING, ROOT))
    for f in failures:
        print("FAIL:", f)
    return not failures


def dressed_elsewhere():
    """Objects the other dressing files dress or strip: path -> file (the goat head's parts are
    the items' own models, for one)."""
    import fnmatch
    import glob
    objs = list(index_house())
    out = {}
    for path in sorted(glob.glob(os.path.join(os.path.dirname(DRESSING), "*.json"))):
        if os.path.abspath(path) == os.path.abspath(DRESSING):
            continue
        with open(path) as f:
            other = json.load(f)
        name = os.path.basename(path)
        for p in other.get("dress", {}):
            out[p] = name
        for pattern in other.get("strip", []):
            for p in objs:
                if fnmatch.fnmatchcase(p, pattern):
                    out.setdefault(p, name)
    return out


def write_dressing_file(dress, add):
    """One object a line, so a change to one model shows as one line of the diff."""
    def line(x):
        return json.dumps(x, separators=(", ", ": "))
    rows = ['  %s: %s' % (json.dumps(p), line(s)) for p, s in sorted(dress.items())]
    adds = ['  %s' % line(a) for a in add]
    with open(DRESSING, "w") as f:
        f.write('{\n "dress": {\n%s\n },\n "add": [\n%s\n ],\n "strip": %s\n}\n' % (
            ",\n".join(rows), ",\n".join(adds), line(STRIP)))
    json.load(open(DRESSING))  # what was written reads back


# Shapes that go with nothing in their place: the lightning's glow is the window's light only.
STRIP = ["House/Hall/LightningWindow/LightningLight"]


# --- checks -----------------------------------------------------------------------------------
def glb_bounds(path):
    """(min, max) of the model in game axes, per node and for the whole model."""
    doc, _ = common._read_glb(path)
    per = {}
    for node in doc.get("nodes", []):
        if "mesh" not in node:
            continue
        lo, hi = [1e9] * 3, [-1e9] * 3
        for prim in doc["meshes"][node["mesh"]]["primitives"]:
            acc = doc["accessors"][prim["attributes"]["POSITION"]]
            # glTF's X is the game's -X (the loader negates it).
            mn = (-acc["max"][0], acc["min"][1], acc["min"][2])
            mx = (-acc["min"][0], acc["max"][1], acc["max"][2])
            lo = [min(a, b) for a, b in zip(lo, mn)]
            hi = [max(a, b) for a, b in zip(hi, mx)]
        per[node["name"]] = (lo, hi)
    lo = [min(b[0][i] for b in per.values()) for i in range(3)]
    hi = [max(b[1][i] for b in per.values()) for i in range(3)]
    per[None] = (lo, hi)
    _bounds_cache[path] = per
    return per


_bounds_cache = {}


def check_fits(objs, dress):
    """The game's rule: on an object with a solid box, each face of the model within 5 cm or
    15 % of the box's extent."""
    out = []
    for path, entry in dress.items():
        o = objs[path]
        if not o.boxes:
            continue
        file = os.path.join(ROOT, "assets", entry["model"])
        per = _bounds_cache.get(file) or (glb_bounds(file) if os.path.exists(file) else None)
        if per is None:
            continue
        lo, hi = per[entry.get("node")]
        c, s = o.box
        off = entry["offset"]
        for a in range(3):
            tol = max(0.05, 0.15 * s[a])
            want_lo, want_hi = c[a] - s[a] / 2, c[a] + s[a] / 2
            got_lo, got_hi = lo[a] + off[a], hi[a] + off[a]
            if abs(got_lo - want_lo) > tol or abs(got_hi - want_hi) > tol:
                out.append("%s (%s): %s spans %.3f..%.3f, its box %.3f..%.3f" % (
                    path, entry["model"], "xyz"[a], got_lo, got_hi, want_lo, want_hi))
    return out


def main():
    a = args()
    only = None
    if "--only" in a:
        only = set(a[a.index("--only") + 1].split(","))
    ok = build(only, "--no-dressing" not in a)
    if not ok:
        sys.exit(1)


if __name__ == "__main__":
    main()
