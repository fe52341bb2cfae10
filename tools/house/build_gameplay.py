#!/usr/bin/env python3
"""Builds assets/scenes/GamePlay.json, the house, from the compact description below.

Run from anywhere: python3 tools/house/build_gameplay.py
Models go onto the objects through the art scripts' dressing files (tools/house/dressing.py).
The description is plain data: rooms (floor rectangles), walls as lines with openings,
doors, furniture, puzzle props, items and slots. Coordinates are metres, Y up, Z north;
the ground floor's top is at FLOOR, the stone-door platform and the ritual room at HIGH.
"""
import json
import os

import dressing

FLOOR = 0.54          # top of the ground floor
HIGH = 1.06           # top of the stone-door platform and the ritual room floor
WALL_H = 3.0
WALL_T = 0.2
BODY = 1.02           # a standing player's body centre above the floor

WALL = [0.46, 0.43, 0.39]
WOOD = [0.34, 0.2, 0.11]
DARK_WOOD = [0.25, 0.15, 0.08]
STONE = [0.36, 0.35, 0.33]
METAL = [0.5, 0.52, 0.55]
GOLD = [0.9, 0.75, 0.2]
FLAME = [1.0, 0.6, 0.2, 3.0]
TUNGSTEN = [1.0, 0.62, 0.32]  # the colour of the house's lamps (about 2,700 K), as their bake
CANDLE = [1.0, 0.55, 0.25]


def v(*a):
    return [round(float(x), 3) for x in a]


def shape(size, color, center=None, kind=0, emissive=None, rotation=None):
    s = {"type": "ShapeRenderer", "size": v(*size), "color": color}
    if kind:
        s["shape"] = kind
    if center:
        s["center"] = v(*center)
    if emissive:
        s["emissive"] = emissive
    if rotation:
        s["rotation"] = v(*rotation)
    return s


def solid(name, pos, size, color, tag=None, nav=True, extra=None, children=None, looks=None):
    """A static box that is drawn, collides and (by default) shapes the navigation mesh."""
    o = {"name": name, "position": v(*pos), "components": []}
    if tag:
        o["tag"] = tag
    o["components"].append(shape(size, color))
    o["components"] += looks or []
    o["components"].append({"type": "BoxCollider", "size": v(*size), "navigationStatic": nav})
    o["components"] += extra or []
    if children:
        o["children"] = children
    return o


def point(name, pos, tag=None, rot=None):
    o = {"name": name, "position": v(*pos)}
    if tag:
        o["tag"] = tag
    if rot is not None:
        o["rotation"] = v(0, rot, 0)
    return o


# --- rooms: floor rectangles (x0, x1, z0, z1), floor top, colour -------------------------
ROOMS = {
    "Hall": [((-13, 8, -1, 5), FLOOR), ((3, 8, 5, 8.0), FLOOR)],
    "LivingRoom": [((-13, -3, 5, 11), FLOOR)],
    "Study": [((-3, 3, 5, 11), FLOOR)],
    "Kitchen": [((8, 14, -1, 5), FLOOR)],
    "UtilityRoom": [((14, 21, -1, 5), FLOOR)],
    "Garage": [((8, 21, 5, 11), FLOOR)],
    "Corridor": [((-13, 21, -3, -1), FLOOR)],
    "MasterBedroom": [((-13, -5, -11, -3), FLOOR)],
    "Bathroom": [((-5, -1, -11, -3), FLOOR)],
    "LilysRoom": [((-1, 6, -11, -3), FLOOR)],
    "RitualRoom": [((3, 8, 11, 15.1), HIGH)],
}
FLOOR_COLOURS = {
    "Hall": [0.33, 0.24, 0.16], "LivingRoom": [0.3, 0.2, 0.14], "Study": [0.28, 0.19, 0.12],
    "Kitchen": [0.42, 0.4, 0.36], "UtilityRoom": [0.38, 0.38, 0.37], "Garage": [0.3, 0.3, 0.3],
    "Corridor": [0.32, 0.23, 0.15], "MasterBedroom": [0.35, 0.25, 0.2], "Bathroom": [0.5, 0.52, 0.54],
    "LilysRoom": [0.4, 0.3, 0.3], "RitualRoom": [0.22, 0.2, 0.2],
}

# --- walls: lines with openings. ("z", z, x0, x1, [(a, b) openings]) or ("x", x, z0, z1, ...)
# An opening may carry a lintel: (a, b, bottom) leaves the wall above `bottom` metres.
WALLS = [
    # outer
    ("z", 11, -13, 21, [(4.5, 6.5, "stone")]),
    ("x", -13, -11, 11, [(1.2, 2.8, "front")]),
    ("x", 21, -3, 11, []),
    ("x", 6, -11, -3, []),
    ("z", -11, -13, 6, []),
    # ritual room, on the high floor
    ("x", 3, 11, 15.2, [], HIGH),
    ("x", 8, 11, 15.2, [], HIGH),
    ("z", 15.2, 3, 8, [], HIGH),
    # the north band: living room, study, the stone-door alcove, garage
    # the living room opens on the hall twice, so the boss coming in by one way leaves the other
    ("z", 5, -13, 3, [(-9, -7), (-5.8, -3.8), (-1, 1)]),
    ("z", 5, 8, 21, [(17, 19)]),
    ("x", -3, 5, 11, []),
    ("x", 3, 5, 11, []),
    ("x", 8, -1, 11, [(1, 3)]),
    ("x", 14, -1, 5, [(1, 3)]),
    # hall and corridor; the corridor runs on behind the kitchen and the utility room, with a
    # doorway into each, so the house has a round the boss can be led along and lost on
    ("z", -1, -13, 6, [(-6, -4)]),
    ("z", -1, 6, 21, [(9, 10.5), (16, 17.5)]),
    ("z", -3, 6, 21, []),
    # corridor's south side: bedroom door, bathroom door and crawl gap, Lily's door
    ("z", -3, -13, 6, [(-10, -8), (-4.7, -3.1), (-2.3, -1.3, 1.6), (2, 4)]),
    ("x", -5, -11, -3, []),
    ("x", -1, -11, -3, []),
]

# --- doors: name, pivot (x, z), yaw, scale, DoorController overrides ----------------------
DOORS = [
    ("DoorLivingRoom", (-9, 5), 0, 1.54, {}),
    ("DoorStudy", (-1, 5), 0, 1.54, {"doorStatus": 1, "requireItemName": "StudyKey"}),
    ("DoorKitchen", (8, 1), -90, 1.54, {}),
    ("DoorUtilityRoom", (14, 1), -90, 1.54, {}),
    ("DoorGarage", (17, 5), 0, 1.54, {"doorStatus": 1, "requireItemName": "GarageKey", "isElectricDoor": True, "questID": 5}),
    ("DoorMasterBedroom", (-10, -3), 0, 1.54, {}),
    ("DoorBathroom", (-4.7, -3), 0, 1.23, {"doorStatus": 1, "requireItemName": "BathroomKey"}),
    ("DoorLilysRoom", (2, -3), 0, 1.54, {"doorStatus": 1, "requireItemName": "KidsRoomKey", "questID": 1}),
]


def floors():
    out = []
    for room, parts in ROOMS.items():
        for i, ((x0, x1, z0, z1), top) in enumerate(parts):
            name = room + ("Floor" if i == 0 else "Floor%d" % i)
            size = (x1 - x0, 0.5, z1 - z0)
            out.append(solid(name, ((x0 + x1) / 2, top - 0.25, (z0 + z1) / 2), size, FLOOR_COLOURS[room], tag="Floor"))
    # The alcove rises to the stone door by one step and a platform.
    out.append(solid("StoneDoorStep", (5.5, 0.67, 8.2), (5, 0.26, 0.4), STONE, tag="Floor"))
    out.append(solid("StoneDoorPlatform", (5.5, 0.8, 9.65), (5, 0.52, 2.5), STONE, tag="Floor"))
    return out


def walls():
    out = []
    n = 0
    for w in WALLS:
        axis, c, a0, a1, gaps = w[:5]
        base = w[5] if len(w) > 5 else FLOOR
        cuts = sorted(gaps, key=lambda g: g[0])
        pieces = []
        at = a0
        for g in cuts:
            if g[0] > at:
                pieces.append((at, g[0], base, base + WALL_H))
            kind = g[2] if len(g) > 2 else None
            if kind == "stone":
                pieces.append((g[0], g[1], HIGH + 2.2, base + WALL_H))  # over the stone door
                pieces.append((g[0], g[1], base, HIGH))                 # the platform's face
            elif kind == "front":
                pass  # the front door leaf stands in it
            elif isinstance(kind, (int, float)):
                pieces.append((g[0], g[1], base + kind, base + WALL_H))  # a low gap: lintel only
            elif kind is None:
                pieces.append((g[0], g[1], base + 2.3, base + WALL_H))  # over a doorway
            at = g[1]
        if at < a1:
            pieces.append((at, a1, base, base + WALL_H))
        for (p0, p1, y0, y1) in pieces:
            n += 1
            length = p1 - p0
            mid = (p0 + p1) / 2
            if axis == "z":
                pos, size = (mid, (y0 + y1) / 2, c), (length, y1 - y0, WALL_T)
            else:
                pos, size = (c, (y0 + y1) / 2, mid), (WALL_T, y1 - y0, length)
            out.append(solid("Wall%02d" % n, pos, size, WALL))
    # The front door: shut for good; the house is entered from the drive.
    out.append(solid("FrontDoor", (-13, FLOOR + 1.1, 2), (0.12, 2.2, 1.6), DARK_WOOD))
    return out


def doors():
    out = []
    for name, (x, z), yaw, scale, fields in DOORS:
        d = {"prefab": "Prefabs/Door", "name": name, "position": v(x, FLOOR, z), "rotation": v(0, yaw, 0),
             "scale": v(scale, 1, 1)}
        if fields:
            d["overrides"] = {".": {"DoorController": fields}}
        out.append(d)
    # The stone door: opened only by the finished goat head (or the tester's jump). It slides
    # along its frame's depth, which the frame turns to run along the wall, 1.6 m: further and it
    # would come out through the garage wall.
    out.append({"name": "StoneDoorFrame", "position": v(5.5, HIGH, 11), "rotation": v(0, 90, 0), "children": [
        {"name": "StoneDoor", "components": [
            {"type": "StoneDoor", "doorStatus": 1, "targetOpen": 1.6, "speedStoneDoor": 1.5,
             "soundName_OpenCloseDoor": "StoneDoor", "timeShowRequireHelperString": 3,
             "questID": 9}],  # opened by the whole goat's head: it solves that hint group
         "children": [{"name": "Slab", "tag": "Door", "position": v(0, 1.1, 0), "components": [
             shape((0.3, 2.2, 2.0), [0.3, 0.29, 0.28]), shape((0.32, 0.5, 0.5), [0.5, 0.1, 0.08], center=(0, 0.4, 0)),
             {"type": "BoxCollider", "size": v(0.3, 2.2, 2.0)},
             {"type": "NavMeshObstacle", "size": v(0.3, 2.2, 2.0), "carving": True}]}]}]})
    return out


# --- items ---------------------------------------------------------------------------------
def item(name, pos, slot=None, active=True):
    """A pick-up item: an instance of its prefab (model, outline, name, noise, hold pose)."""
    o = {"prefab": "Prefabs/Items/" + ITEM_PREFABS.get(name, name), "name": name, "position": v(*pos)}
    if slot is not None:
        o["components"] = [{"type": "ItemLoad", "modeLoadLevel": slot}]
    if not active:
        o["active"] = False
    return o


# Items named after their role in the house, and the prefab each is an instance of.
ITEM_PREFABS = {"KidsRoomKey": "Key", "GarageKey": "Key", "StudyKey": "Key", "BathroomKey": "Key", "MandyDoll": "Doll"}

def on(surface_top, x, z, h=0.1):
    return (x, surface_top + h, z)


HIDDEN, VISIBLE = 0, 1
RANDOM_ITEMS = [
    item("KidsRoomKey", (0, 1, 0), HIDDEN),
    item("Hammer", (0, 1, 0), HIDDEN),
    item("Screwdriver", (0, 1, 0), HIDDEN),
    item("CutterKit", (0, 1, 0), HIDDEN),
    item("GarageKey", (0, 1, 0), HIDDEN),
    item("GoatHeadPart4", (0, 1, 0), VISIBLE),
]

# Slots stand only in rooms open from the start (hall, living room, kitchen, corridor, utility
# room, master bedroom), so wherever a seed puts a key or tool it can be reached first.
HIDDEN_SLOTS = [
    ("HallSideTable", on(FLOOR + 0.75, 2, 4.4)), ("LivingSideTable", on(FLOOR + 0.75, -4, 10.4)),
    ("LivingSofa", on(FLOOR + 0.5, -11.5, 6.2)), ("KitchenCounter", on(FLOOR + 0.69, 9.5, 4.4)),
    ("KitchenTable", on(FLOOR + 0.78, 11, 1.5)), ("CorridorConsole", on(FLOOR + 0.85, -11, -2.6)),
    ("UtilityShelf", on(FLOOR + 0.99, 20.5, 0)), ("BedroomNightstand", on(FLOOR + 0.6, -9.8, -10.4)),
]
VISIBLE_SLOTS = [
    ("HallFloor", on(FLOOR, -1, 3)), ("LivingFloor", on(FLOOR, -5, 6.2)),
    ("KitchenFloor", on(FLOOR, 12, -0.3)), ("UtilityFloor", on(FLOOR, 16, 4)),
    ("BedroomFloor", on(FLOOR, -7, -5)),
]


def slots():
    return {"name": "ItemPoints", "children": [
        {"name": "Hidden", "children": [point("Slot" + n, p) for n, p in HIDDEN_SLOTS]},
        {"name": "Visible", "children": [point("Slot" + n, p) for n, p in VISIBLE_SLOTS]},
    ]}


def table(name, x, z, height, size=(1.2, 0.8), color=WOOD):
    """A table `height` above the ground floor; its top is solid down to the floor, so the mesh
    goes round it (a low top would be stepped onto)."""
    top = FLOOR + height
    return solid(name, (x, top - 0.18, z), (size[0], 0.36, size[1]), color,
                 extra=[{"type": "BoxCollider", "center": v(0, -(height - 0.36) / 2 - 0.18, 0),
                         "size": v(size[0] - 0.1, height - 0.36, size[1] - 0.1), "navigationStatic": True}],
                 looks=[shape((0.08, top - FLOOR - 0.36, 0.08), color, center=(sx * (size[0] / 2 - 0.08), -(top - FLOOR) / 2, sz * (size[1] / 2 - 0.08)))
                        for sx in (-1, 1) for sz in (-1, 1)])


def lamp(name, pos, intensity=1.2, rng=6.0, color=None, active=True):
    o = {"name": name, "position": v(*pos), "components": [
        shape((0.18, 0.18, 0.18), [0.9, 0.8, 0.6], kind=1, emissive=color or [1.0, 0.85, 0.6, 1.0]),
        {"type": "Light", "color": (color or TUNGSTEN)[:3], "intensity": intensity, "range": rng}]}
    if not active:
        o["active"] = False
    return o


# --- rooms' contents -------------------------------------------------------------------------
def hall():
    kids = [
        table("HallTable", -11.2, 3.8, 0.8),
        table("HallSideTable", 2, 4.4, 0.75, (1.0, 0.6), DARK_WOOD),
        # Where Mom is met; the meet-mom beat brings in the boss and puts the lighter on the hall table.
        {"name": "MeetMomTrigger", "position": v(*MEET_MOM_TRIGGER), "components": [
            {"type": "BoxCollider", "size": v(1.6, 2, 3.0), "isTrigger": True},
            # One spawner brings all three, each where it belongs (see Templates/Arrivals).
            {"type": "ObjectSpawner", "spawnType": 1, "SpawnObjects": ["Templates/Arrivals"]}]},
        # The goat-head pedestal beside the stone door, its head growing as parts are placed.
        solid("GoatHeadPedestal", (3.7, HIGH + 0.45, 9.6), (0.6, 0.9, 0.6), STONE, children=[goat_head()]),
        # A tall window on the west wall where the lightning shows.
        {"name": "LightningWindow", "position": v(-12.85, FLOOR + 1.7, -0.2), "components": [
            shape((0.05, 1.6, 1.0), [0.1, 0.12, 0.2], emissive=[0.3, 0.35, 0.6, 0.6])],
         "children": [lamp("LightningLight", (0.6, 0.5, 0), 0.6, 8, [0.6, 0.7, 1.0, 0.5])]},
        {"name": "Lightning", "components": [{"type": "RandomOnOffLinght", "lighting1": "@/LightningWindow/LightningLight"}]},
        solid("CoatRack", (-12.5, FLOOR + 0.9, 4.5), (0.3, 1.8, 0.3), DARK_WOOD, nav=True),
        lamp("HallLamp", (-3, FLOOR + 2.6, 2), 1.0, 9),
        lamp("AlcoveLamp", (5.5, HIGH + 2.4, 8), 0.8, 6, [0.8, 0.5, 0.4, 1]),
    ]
    return kids


def goat_head():
    pieces = [("Snout", (0, 0.1, 0.18), (0.18, 0.16, 0.22)), ("HornLeft", (-0.16, 0.42, -0.02), (0.06, 0.3, 0.06)),
              ("HornRight", (0.16, 0.42, -0.02), (0.06, 0.3, 0.06)), ("Skull", (0, 0.22, 0), (0.3, 0.3, 0.3))]
    head = {"name": "GoatHead", "tag": "Interact", "position": v(0, 0.45, 0), "components": [
        shape((0.34, 0.04, 0.34), [0.3, 0.28, 0.26]),
        {"type": "BoxCollider", "size": v(0.6, 0.7, 0.6), "center": v(0, 0.3, 0)},
        {"type": "GoatHead", "headParts": ["@/GoatHeadPedestal/GoatHead/Part%d" % (i + 1) for i in range(4)], "doorToUnLock": "Doors/StoneDoorFrame/StoneDoor"},
        {"type": "IQuestObject", "questID": 9}],
        "children": [{"name": "Part%d" % (i + 1), "active": False, "position": v(*p),
                      "components": [shape(s, [0.78, 0.74, 0.62])]} for i, (_, p, s) in enumerate(pieces)]}
    return head


def living_room():
    cx, cz, top = -8, 8.0, 1.05
    kids = [
        solid("OuijaTableTop", (cx, top - 0.05, cz), (1.6, 0.1, 1.6), DARK_WOOD, nav=True,
              looks=[shape((0.3, top - FLOOR - 0.1, 0.3), DARK_WOOD, kind=2, center=(0, -(top - FLOOR) / 2, 0))]),
        {"name": "OuijaTable", "position": v(cx, top, cz), "components": [
            {"type": "OuijaTable", "lightGroup": ["@/OuijaTable/LampA/Light", "@/OuijaTable/LampB/Light"],
             "lightCandle": "@/OuijaTable/CandleGlow", "ouijaClosetTableAnim": "@/ClosetTable",
             "ouijaAnim": "@/OuijaTable/Board", "cutSceneBloodKey": "@/CutSceneBloodKey", "defaultInsensity": 1.4},
            # The table solves its hint group when complete; its candles and chairs open it.
            {"type": "IQuestObject", "questID": 8}],
         "children": [
             {"name": "Board", "position": v(0, 0.01, 0), "components": [
                 shape((0.9, 0.02, 0.6), [0.55, 0.42, 0.26]), {"type": "Animator", "controller": "Animation/OuijaRevealController"}]},
             {"name": "LampA", "position": v(-0.9, 1.5, 0), "components": [shape((0.2, 0.2, 0.2), [0.9, 0.8, 0.6], kind=1, emissive=[1, 0.8, 0.5, 1])],
              "children": [{"name": "Light", "components": [{"type": "Light", "color": TUNGSTEN, "intensity": 1.4, "range": 6}]}]},
             {"name": "LampB", "position": v(0.9, 1.5, 0), "components": [shape((0.2, 0.2, 0.2), [0.9, 0.8, 0.6], kind=1, emissive=[1, 0.8, 0.5, 1])],
              "children": [{"name": "Light", "components": [{"type": "Light", "color": TUNGSTEN, "intensity": 1.4, "range": 6}]}]},
             {"name": "CandleGlow", "position": v(0, 0.4, 0), "components": [{"type": "Light", "enabled": False, "color": CANDLE, "intensity": 1.0, "range": 4}]},
         ]},
    ]
    for i, (dx, dz) in enumerate([(-0.45, -0.35), (0.45, -0.35), (0, 0.45)]):
        kids.append(candle("Candle%d" % (i + 1), (cx + dx, top, cz + dz)))
    chairs = [("ChairNorth", 0, 1.25, 180, "MandyDoll", [0.9, 0.7, 0.75]), ("ChairSouth", 0, -1.25, 0, "RabbitDoll", [0.85, 0.85, 0.8]),
              ("ChairEast", 1.25, 0, -90, "MusicBox", [0.5, 0.3, 0.5]), ("ChairWest", -1.25, 0, 90, "SnowGlobe", [0.7, 0.85, 0.95])]
    for name, dx, dz, yaw, need, color in chairs:
        kids.append(chair(name, (cx + dx, FLOOR, cz + dz), yaw, need, color))
    kids += [
        # The closet table whose reveal uncovers the blood key.
        solid("ClosetTable", (-12.3, FLOOR + 0.45, 10.3), (1.0, 0.9, 0.6), DARK_WOOD,
              extra=[{"type": "Animator", "controller": "Animation/OuijaRevealController"}]),
        {"name": "CutSceneBloodKey", "active": False, "position": v(-12.3, FLOOR + 1.0, 10.2), "children": [
            item("BloodKey", (0, 0, 0))]},
        solid("Sofa", (-11.5, FLOOR + 0.25, 6.2), (2.2, 0.5, 0.9), [0.35, 0.12, 0.14],
              looks=[shape((2.2, 0.6, 0.2), [0.35, 0.12, 0.14], center=(0, 0.5, -0.4))]),
        table("LivingSideTable", -4, 10.4, 0.75, (0.8, 0.6)),
        solid("Bookcase", (-3.5, FLOOR + 1.0, 7), (0.4, 2.0, 1.6), DARK_WOOD),
    ]
    return kids


def candle(name, pos):
    """A candle on the Ouija table: lit by the carried lighter, its flame a glow with a light."""
    return {"name": name, "tag": "Interact", "position": v(*pos), "components": [
        {"type": "BoxCollider", "size": v(0.16, 0.34, 0.16), "center": v(0, 0.17, 0)},
        {"type": "CandleControl", "ouijaTable": "@/OuijaTable", "Fire": "@/" + name + "/Fire"},
        {"type": "IQuestObject", "questID": 7}],
        "children": [
            {"name": "Wax", "position": v(0, 0.13, 0), "components": [shape((0.08, 0.26, 0.08), [0.92, 0.9, 0.82], kind=2)]},
            {"name": "Fire", "active": False, "position": v(0, 0.3, 0), "components": [
                shape((0.05, 0.09, 0.05), [1, 0.7, 0.3], kind=1, emissive=FLAME), {"type": "Light", "color": CANDLE, "intensity": 0.6, "range": 3}]},
        ]}


def chair(name, pos, yaw, need, color):
    return {"name": name, "tag": "Interact", "position": v(*pos), "rotation": v(0, yaw, 0), "components": [
        shape((0.5, 0.06, 0.5), WOOD, center=(0, 0.5, 0)), shape((0.5, 0.6, 0.06), WOOD, center=(0, 0.82, -0.22)),
        shape((0.05, 0.5, 0.05), WOOD, center=(0.2, 0.25, 0.2)), shape((0.05, 0.5, 0.05), WOOD, center=(-0.2, 0.25, 0.2)),
        {"type": "BoxCollider", "size": v(0.6, 1.1, 0.6), "center": v(0, 0.55, 0), "navigationStatic": True},
        {"type": "OuijaChair", "itemDisplay": "@/" + name + "/Display", "requireItemName": need,
         "boxCollider": "@/" + name, "ouijaTable": "@/OuijaTable", "helpText": "InteractiveOuijaChair"},
        {"type": "IQuestObject", "questID": 8}],
        "children": [{"name": "Display", "active": False, "position": v(0, 0.65, 0),
                      "components": [shape((0.22, 0.26, 0.18), color)]}]}


def study():
    return [
        # A daybed along the west wall: the study has one door, and a player the boss follows in
        # has nowhere else to go.
        {"name": "Daybed", "tag": "Bed", "position": v(-2.4, FLOOR + 0.4, 7.4), "components": [
            shape((1.0, 0.3, 2.0), [0.3, 0.22, 0.16]), shape((0.7, 0.1, 0.35), [0.8, 0.76, 0.7], center=(0, 0.18, 0.75)),
            {"type": "BoxCollider", "size": v(1.0, 0.3, 2.0), "navigationStatic": True}],
         "children": [{"name": "HidePoint", "position": v(0, 0.075, 0)}]},
        solid("Desk", (0.5, FLOOR + 0.4, 9.8), (1.6, 0.8, 0.8), DARK_WOOD),
        item("SnowGlobe", on(FLOOR + 0.8, 0.5, 9.8, 0.12)),
        # The buck, mounted high, holding the rabbit doll between its forelegs: the grip (its
        # collider, tight round the doll) shields the doll from a grab, so only the stick brings it
        # down, to the stick's tip, which stays outside the grip.
        {"name": "Buck", "tag": "Interact", "position": v(-2.0, FLOOR + 2.3, 10.72), "components": [
            shape((0.5, 0.45, 0.3), [0.45, 0.32, 0.2], center=(0, 0.45, 0.05)),
            shape((0.05, 0.4, 0.05), [0.8, 0.75, 0.6], center=(-0.2, 0.85, 0.05)),
            shape((0.05, 0.4, 0.05), [0.8, 0.75, 0.6], center=(0.2, 0.85, 0.05)),
            shape((0.06, 0.3, 0.06), [0.45, 0.32, 0.2], center=(-0.13, 0.05, -0.05)),
            shape((0.06, 0.3, 0.06), [0.45, 0.32, 0.2], center=(0.13, 0.05, -0.05)),
            {"type": "BoxCollider", "size": v(0.3, 0.42, 0.3)},
            {"type": "BuckControl", "doll": "@/RabbitDoll", "timeShowHelpText": 3},
            {"type": "IQuestObject", "questID": 6}]},
        item("RabbitDoll", (-2.0, FLOOR + 2.3, 10.72)),
        solid("StudyShelf", (2.6, FLOOR + 0.55, 6), (0.6, 1.1, 1.2), DARK_WOOD),
        item("GoatHeadPart2", on(FLOOR + 1.1, 2.6, 6, 0.13)),
        lamp("StudyLamp", (0, FLOOR + 2.6, 8), 0.9, 7),
    ]


def kitchen():
    return [
        solid("Counter", (11, FLOOR + 0.23, 4.55), (5.6, 0.92, 0.7), [0.55, 0.53, 0.5]),
        {"name": "Drawers", "tag": "Interact", "position": v(13.2, FLOOR + 0.75, 4.15), "components": [
            shape((0.6, 0.2, 0.1), [0.45, 0.3, 0.2]), {"type": "BoxCollider", "size": v(0.6, 0.2, 0.1)},
            {"type": "Animator", "controller": "Animation/DrawerController"}, {"type": "Drawers", "animator": "@/Drawers"}]},
        {"name": "CabinetMulti", "tag": "Interact", "position": v(8.7, FLOOR + 0.5, 3.6), "components": [
            shape((0.6, 1.0, 0.6), [0.4, 0.28, 0.18]), {"type": "BoxCollider", "size": v(0.6, 1.0, 0.6), "navigationStatic": True},
            {"type": "CabinetMulti", "drawersList": ["@/CabinetMulti/Drawer%d" % i for i in (1, 2, 3)]}],
         "children": [{"name": "Drawer%d" % i, "position": v(0, 0.35 - 0.3 * (i - 1), 0.31), "components": [
             shape((0.5, 0.22, 0.03), [0.5, 0.35, 0.22]), {"type": "Animator", "controller": "Animation/DrawerController"}]}
             for i in (1, 2, 3)]},
        # The glass cabinet holds the wrench; the hammer breaks its glass.
        # Its back panel collides; sides and top are drawn; the glass closes its front.
        solid("GlassCabinet", (11.5, FLOOR + 1.35, 4.9), (1.0, 1.3, 0.1), DARK_WOOD, looks=[
            shape((0.06, 1.3, 0.5), DARK_WOOD, center=(-0.5, 0, -0.25)), shape((0.06, 1.3, 0.5), DARK_WOOD, center=(0.5, 0, -0.25)),
            shape((1.06, 0.06, 0.5), DARK_WOOD, center=(0, 0.65, -0.25))], children=[
            {"name": "Glass", "tag": "Interact", "position": v(0, 0, -0.5), "components": [
                {"type": "BoxCollider", "size": v(0.9, 1.2, 0.04)},
                {"type": "GlassBreak", "ObjectSpawn": "@/Wrench"},
                {"type": "IQuestObject", "questID": 2}], "children": [shards((0.9, 1.2, 0.02))]}]),
        item("Wrench", (11.5, FLOOR + 0.9, 4.6), active=False),
        table("KitchenTable", 11, 1.5, 0.78, (1.4, 0.9)),
        lamp("KitchenLamp", (11, FLOOR + 2.6, 2), 1.0, 7),
    ]


def utility_room():
    return [
        # The electric box that powers the garage door; the cutter kit cuts it.
        {"name": "ElectricBox", "tag": "Interact", "position": v(15.5, FLOOR + 1.5, 4.8), "components": [
            shape((0.6, 0.8, 0.2), [0.35, 0.38, 0.3]), shape((0.1, 0.1, 0.02), [1, 0.2, 0.1], center=(0.2, 0.3, -0.11), emissive=[1, 0.1, 0.1, 1]),
            {"type": "BoxCollider", "size": v(0.6, 0.8, 0.2)},
            {"type": "ElectricBoxControl", "requireItemName": "CutterKit", "doorToOpen": "Doors/DoorGarage", "cutSoundName": "ElectricBoxCut"},
            {"type": "ElectricBoxUse"}, {"type": "IQuestObject", "questID": 5}]},
        solid("UtilityShelf", (20.5, FLOOR + 0.33, 0), (0.8, 1.32, 1.6), METAL),
        solid("WashingMachine", (20.4, FLOOR + 0.45, 2.6), (0.8, 0.9, 0.8), [0.85, 0.85, 0.85]),
        lamp("UtilityLamp", (17.5, FLOOR + 2.6, 2), 0.8, 7),
    ]


def garage():
    return [
        solid("Car", (11.5, FLOOR + 0.7, 8), (2.0, 1.4, 4.2), [0.2, 0.25, 0.3]),
        solid("Workbench", (18, FLOOR + 0.45, 10.4), (2.4, 0.9, 0.8), WOOD),
        item("GoatHeadPart3", on(FLOOR + 0.9, 18, 10.4, 0.13)),
        item("Stick", on(FLOOR, 15, 8, 0.05)),
        item("FireExtinguisher", on(FLOOR, 20.3, 6, 0.3)),
        lamp("GarageLamp", (15, FLOOR + 2.6, 8), 0.7, 9),
    ]


def corridor():
    return [
        table("CorridorConsole", -11, -2.6, 0.85, (1.0, 0.5)),
        # The lost-daughter beat and a jump scare along the corridor.
        {"name": "LostDaughterTrigger", "position": v(-7.5, FLOOR + 1.0, -2),
         "components": [{"type": "BoxCollider", "size": v(1.0, 2, 2), "isTrigger": True}]},
        {"name": "JumpScareTrigger", "position": v(4, FLOOR + 1.0, -2),
         "components": [{"type": "BoxCollider", "size": v(1.0, 2, 2), "isTrigger": True},
                        {"type": "JumpScareTrigger", "jumpscareSoundName": "JumpScare", "jumpScareAfterTime": 0.2}]},
        # The crawl gap into the bathroom: low enough that only a crouching player passes.
        {"name": "WallGap", "position": v(-1.8, FLOOR + 0.8, -3), "components": [
            {"type": "BoxCollider", "size": v(1.0, 1.6, 0.6), "isTrigger": True}, {"type": "WallBreak"}]},
        lamp("CorridorLamp", (-4, FLOOR + 2.6, -2), 0.7, 8),
        lamp("BackCorridorLamp", (13, FLOOR + 2.6, -2), 0.5, 8),
    ]


def master_bedroom():
    return [
        {"name": "Bed", "tag": "Bed", "position": v(-11.5, FLOOR + 0.55, -9), "components": [
            shape((1.6, 0.3, 2.2), [0.48, 0.13, 0.12]), shape((1.1, 0.12, 0.4), [0.85, 0.83, 0.78], center=(0, 0.2, -0.8)),
            shape((1.7, 1.0, 0.08), DARK_WOOD, center=(0, 0.3, -1.12)),
            {"type": "BoxCollider", "size": v(1.6, 0.3, 2.2), "navigationStatic": True}],
         "children": [{"name": "HidePoint", "position": v(0, 0.075, 0)}]},
        table("BedroomNightstand", -9.8, -10.4, 0.6, (0.6, 0.5), DARK_WOOD),
        # A closet does not hide the player: the boss looks around there.
        solid("Closet", (-5.5, FLOOR + 1.1, -7), (0.8, 2.2, 1.6), DARK_WOOD, tag="Closet"),
        solid("Dresser", (-8, FLOOR + 0.45, -10.6), (1.4, 0.9, 0.6), WOOD),
        item("MusicBox", on(FLOOR + 0.9, -8, -10.6, 0.1)),
        # The picture over its hidden shelf: the screwdriver drops it and uncovers the study key.
        {"name": "Picture", "tag": "Interact", "position": v(-12.82, FLOOR + 1.6, -6), "components": [
            shape((0.05, 0.8, 1.0), [0.3, 0.22, 0.15]), shape((0.01, 0.65, 0.85), [0.3, 0.35, 0.25], center=(0.03, 0, 0)),
            {"type": "Rigidbody", "isKinematic": True}, {"type": "BoxCollider", "size": v(0.06, 0.8, 1.0)},
            {"type": "PictureControl", "screwRigid": "@/Picture/Screw", "pictureRigid": "@/Picture", "itemSpawn": "@/StudyKey"},
            {"type": "IQuestObject", "questID": 3}],
         "children": [{"name": "Screw", "position": v(0.05, 0.35, 0), "components": [
             shape((0.04, 0.04, 0.04), METAL), {"type": "Rigidbody", "isKinematic": True},
             {"type": "BoxCollider", "size": v(0.04, 0.04, 0.04)}]}]},
        item("StudyKey", (-12.75, FLOOR + 1.45, -6), active=False),
        lamp("BedroomLamp", (-9, FLOOR + 2.6, -7), 0.8, 8),
    ]


def shards(size):
    """The glass of a pane or mirror: it falls and goes when broken."""
    return {"name": "Shards", "components": [shape(size, [0.65, 0.76, 0.82], emissive=[0.3, 0.35, 0.4, 0.2]),
                                             {"type": "Rigidbody", "isKinematic": True}]}


def bathroom():
    return [
        solid("Bathtub", (-3, FLOOR + 0.3, -10.1), (2.2, 0.6, 1.4), [0.9, 0.9, 0.92]),
        solid("Sink", (-4.6, FLOOR + 0.45, -6), (0.6, 0.9, 0.6), [0.9, 0.9, 0.92]),
        item("BathroomKey", on(FLOOR + 0.9, -4.6, -6, 0.04)),
        # The mirror hides a goat-head part; the hammer breaks it.
        {"name": "Mirror", "tag": "Interact", "position": v(-4.86, FLOOR + 1.6, -7.5), "components": [
            {"type": "BoxCollider", "size": v(0.06, 0.8, 0.7)},
            # A part of the goat's head: the stone door, not the mirror, solves that quest.
            {"type": "GlassBreak", "ObjectSpawn": "@/GoatHeadPart1", "completesQuest": False},
            {"type": "IQuestObject", "questID": 9}], "children": [shards((0.04, 0.8, 0.7))]},
        item("GoatHeadPart1", (-4.6, FLOOR + 1.6, -7.5), active=False),
        lamp("BathroomLamp", (-3, FLOOR + 2.6, -7), 0.6, 6),
    ]


def lilys_room():
    return [
        {"name": "LilyBed", "tag": "Bed", "position": v(4.5, FLOOR + 0.45, -9.5), "components": [
            shape((1.2, 0.3, 2.0), [0.75, 0.5, 0.6]), shape((0.8, 0.1, 0.35), [0.95, 0.9, 0.9], center=(0, 0.18, -0.75)),
            {"type": "BoxCollider", "size": v(1.2, 0.3, 2.0), "navigationStatic": True}],
         "children": [{"name": "HidePoint", "position": v(0, 0.075, 0)}]},
        solid("ToyShelf", (0, FLOOR + 0.45, -10.6), (1.4, 0.9, 0.5), [0.8, 0.7, 0.5]),
        item("MandyDoll", on(FLOOR + 0.9, 0, -10.6, 0.15)),
        {"name": "LilyDrawer", "tag": "Interact", "position": v(5.6, FLOOR + 0.4, -5), "components": [
            shape((0.6, 0.8, 0.8), [0.85, 0.75, 0.6]), {"type": "BoxCollider", "size": v(0.6, 0.8, 0.8), "navigationStatic": True},
            {"type": "Animator", "controller": "Animation/DrawerController"}, {"type": "Drawers", "animator": "@/LilyDrawer"}]},
        item("Axe", on(FLOOR + 0.8, 5.6, -5, 0.05)),
        lamp("LilyLamp", (2.5, FLOOR + 2.6, -7), 0.7, 7, [1, 0.7, 0.8, 1]),
    ]


def ritual_room():
    return [
        # Lily's cage and the lock that takes the blood key.
        {"name": "LilyCage", "position": v(5.5, HIGH, 14.2), "components": [
            shape((0.05, 2.0, 0.05), METAL, center=(-0.6, 1.0, -0.6)), shape((0.05, 2.0, 0.05), METAL, center=(0.6, 1.0, -0.6)),
            shape((0.05, 2.0, 0.05), METAL, center=(-0.6, 1.0, 0.6)), shape((0.05, 2.0, 0.05), METAL, center=(0.6, 1.0, 0.6)),
            shape((1.3, 0.05, 1.3), METAL, center=(0, 2.0, 0)), {"type": "BoxCollider", "size": v(1.3, 2.0, 1.3), "center": v(0, 1, 0), "navigationStatic": True}],
         # Lily, taken by her mother, sits inside hugging her knees.
         # Behind the lock, a little to one side, so it does not hide her.
         "children": [{"name": "CagedLily", "position": v(0.3, 0, 0.25), "rotation": v(0, 200, 0), "components": [lily_figure(clip="Caged")], "children": [LILY_MODEL]}]},
        {"name": "RitualLock", "tag": "Interact", "position": v(5.5, HIGH + 1.1, 13.5), "components": [
            shape((0.2, 0.25, 0.1), [0.6, 0.1, 0.1]), {"type": "BoxCollider", "size": v(0.3, 0.3, 0.15)},
            {"type": "LockControl", "requireKeyName": "BloodKey", "cutScene": "@/EndingCutScene"},
            {"type": "IQuestObject", "questID": 10}]},
        # What the lock switches on: the ending (its cutscene joins this object).
        {"name": "EndingCutScene", "active": False},
        lamp("RitualGlow", (5.5, HIGH + 2.2, 12.5), 0.9, 6, [1, 0.2, 0.1, 1]),
    ]


CONTENTS = {"Hall": hall, "LivingRoom": living_room, "Study": study, "Kitchen": kitchen, "UtilityRoom": utility_room,
            "Garage": garage, "Corridor": corridor, "MasterBedroom": master_bedroom, "Bathroom": bathroom,
            "LilysRoom": lilys_room, "RitualRoom": ritual_room}

# One boss waypoint a room (she skips those she cannot reach while their doors are locked).
WAYPOINTS = {
    "Hall": (-3, 2), "LivingRoom": (-6, 7), "Study": (1.5, 7.5), "Kitchen": (11, 3.2), "UtilityRoom": (17, 1.5),
    "Garage": (15, 6.5), "Corridor": (-7, -2), "MasterBedroom": (-8, -6), "Bathroom": (-3, -5),
    "LilysRoom": (2.5, -6), "RitualRoom": (5.5, 12),
}
SPAWNS = [("BossSpawnHallEast", (6, FLOOR, 1)), ("BossSpawnCorridor", (5, FLOOR, -2)), ("BossSpawnLiving", (-5, FLOOR, 9.5))]

# Teleport places for testers, one a room, and the two fixed jump spots.
MEET_MOM_SPOT = (-9.9, 1.54, 1.08)
MEET_MOM_TRIGGER = (-9.9, FLOOR + 1.0, 1.08)
STONE_DOOR_FRONT = (5.55, 2.06, 9.95)


# Lily's figure: the model on a child, posed by the FigureAnimator on her object (which finds it).
LILY_MODEL = {"name": "Figure", "components": [{"type": "MeshRenderer", "model": "models/figures/Lily.glb"}]}


def lily_figure(**fields):
    return dict({"type": "FigureAnimator", "fade": 0.25, "neck": "Neck", "head": "Head"}, **fields)


def arrival(obj, at):
    """`obj` placed at world point `at` inside the meet-mom arrivals, which are spawned at the
    meet-mom trigger."""
    obj["position"] = v(at[0] - MEET_MOM_TRIGGER[0], at[1] - MEET_MOM_TRIGGER[1], at[2] - MEET_MOM_TRIGGER[2])
    return obj


def room_object(name):
    """A room's contents; "@/..." references are paths inside the room."""
    def fix(x):
        if isinstance(x, dict):
            return {k: fix(y) for k, y in x.items()}
        if isinstance(x, list):
            return [fix(y) for y in x]
        if isinstance(x, str) and x.startswith("@/"):
            return "House/" + name + x[1:]
        return x
    return {"name": name, "children": fix(CONTENTS[name]())}


def scene():
    house = {"name": "House", "children": [
        {"name": "Floors", "children": floors()},
        {"name": "Walls", "children": walls()},
    ] + [room_object(r) for r in ROOMS]}
    waypoints = {"name": "BossWaypoints", "children": [
        point("Waypoint" + r, (x, ROOMS[r][0][1], z), tag="Waypoints") for r, (x, z) in WAYPOINTS.items()]}
    spawns = {"name": "BossSpawns", "children": [point(n, p, tag="BossSpawn") for n, p in SPAWNS]}
    items = {"name": "Items", "children": RANDOM_ITEMS}
    places = {"name": "TesterPlaces", "children": [
        point(r, (x, ROOMS[r][0][1] + BODY, z)) for r, (x, z) in WAYPOINTS.items()]}
    objects = [
        {"prefab": "Prefabs/UI/GameUI", "name": "GameUI",
         "overrides": {".": {"GameManager": {"ItemPointObject": "ItemPoints", "cutSceneGameover": "CutSceneGameOver"}}}},
        house,
        {"prefab": "Prefabs/Player", "name": "PLAYER", "position": v(-12, FLOOR + BODY, 1.08), "rotation": v(0, 90, 0)},
        slots(),
        items,
        # The quest service, until the start-up scene carries it (a later copy is discarded).
        {"name": "QuestManager", "components": [{"type": "QuestManager", "data": "ScriptableObject/HintsData"}]},
        {"name": "MapStart", "components": [{"type": "StartMap", "helpText": "HelpFindLily", "timeShowHelpText": 5.0}]},
        {"prefab": "Prefabs/Audio/HouseAmbience"},
        # What the meet-mom beat brings in, laid out around the meet-mom spot where its spawner
        # stands: Mom (the boss) at the corridor's far end, the lighter on the hall table and
        # Lily by the front door. Nothing of it is in the house before.
        {"name": "Templates", "active": False, "children": [{"name": "Arrivals", "children": [
            arrival({"prefab": "Prefabs/Boss", "name": "Boss", "rotation": v(0, -90, 0)}, (19.5, FLOOR, -2)),
            # Lily, who follows her mother once Mom has greeted them (until she is lost in the corridor).
            arrival({"name": "Lily", "rotation": v(0, 90, 0), "components": [
                {"type": "NavMeshAgent", "speed": 2.2, "stoppingDistance": 1.2, "updateRotation": False, "acceleration": 8},
                {"type": "Animator", "controller": "Animation/LittleGirlController"},
                {"type": "LittleGirlControl", "agent": "Templates/Arrivals/Lily", "anim": "Templates/Arrivals/Lily"},
                lily_figure(blends=[{"state": "Walk", "from": "Walk", "to": "Run", "fromSpeed": 1.0, "toSpeed": 2.0}])],
                "children": [LILY_MODEL]}, (-11.5, FLOOR, 2.4)),
            arrival(item("Lighter", (0, 0, 0)), (-11.2, FLOOR + 0.86, 3.8)),
        ]}]},
        waypoints,
        spawns,
        places,
        {"name": "Doors", "children": doors()},
        {"prefab": "Prefabs/UI/CheatingPanel", "name": "TesterTools",
         "overrides": {"Panel": {"CheatingManager": {"pointToTele": "TesterPlaces"}}}},
        # The kill, placed where the player stood, floor level with Mom and its +Z toward her:
        # she lunges at her daughter's face, seen over the daughter's shoulder, and she falls.
        {"name": "CutSceneGameOver", "active": False,
         "components": [{"type": "KillMomCutScene", "isGameOver": True, "cutScene": "CutSceneGameOver/KillTimeline"}],
         "children": [{"name": "KillTimeline", "components": [{"type": "Timeline", "duration": 3.0,
             "transforms": [{"target": "CutSceneGameOver/KillTimeline/Camera", "keys": [
                 # Wide enough of the daughter's head to see Mom's face past it; sinking
                 # with her fall no further than keeps Mom's head in the frame.
                 {"time": 0, "position": v(0.7, 1.6, -1.35), "rotation": v(6, -16, 0)},
                 {"time": 1.0, "position": v(0.65, 1.55, -1.15), "rotation": v(8, -17, 0)},
                 {"time": 3.0, "position": v(0.75, 1.45, -1.6), "rotation": v(14, -17, 4)}]}],
             "poses": [{"target": "CutSceneGameOver/KillTimeline/Mom", "keys": [{"time": 0, "clip": "Kill"}]},
                       {"target": "CutSceneGameOver/KillTimeline/Mother", "keys": [{"time": 0, "clip": "Idle"}, {"time": 0.9, "clip": "Fall"}]}]}],
             "children": [
                 {"name": "Camera", "position": v(0.7, 1.6, -1.35), "rotation": v(6, -16, 0), "components": [{"type": "Camera", "fieldOfView": 55}]},
                 {"name": "Mom", "position": v(0, 0, 0.95), "rotation": v(0, 180, 0),
                  "components": [{"type": "FigureAnimator", "clip": "Kill"}],
                  "children": [{"name": "Figure", "components": [{"type": "MeshRenderer", "model": "models/figures/Mom.glb"}]}]},
                 {"name": "Mother", "components": [{"type": "FigureAnimator", "clip": "Idle"}],
                  "children": [{"name": "Figure", "components": [{"type": "MeshRenderer", "model": "models/figures/Player.glb"}]}]}]}]},
    ]
    # The mesh keeps a little more than a player's radius from walls, so routes clear door frames.
    return {"name": "GamePlay", "settings": {"fixedDeltaTime": 0.02, "navigation": {"agentRadius": 0.5}}, "objects": objects}


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    path = os.path.join(root, "assets", "scenes", "GamePlay.json")
    with open(path, "w") as f:
        json.dump(dressing.apply(scene()), f, indent=1)
        f.write("\n")
    print("wrote", path)


if __name__ == "__main__":
    main()
