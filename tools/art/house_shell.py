"""The house's rooms as the player sees them, and the light baked into them.

Run: blender -b --factory-startup -P tools/art/house_shell.py -- [--rooms Hall,Kitchen] [--no-bake]
     [--preview] [--samples N]

From the house description (tools/house/build_gameplay.py: its floors, walls, openings and each
room's contents) it writes, per room, assets/models/house/<Room>.glb in world coordinates (floor,
the room-facing faces of the wall colliders, ceiling, trims, door and window frames) with a
second UV set and its lightmap assets/textures/lightmaps/<Room>.png; the door leaf
(models/house/Door.glb) and the stone door's slab (models/house/StoneDoor.glb); and the dressing
file tools/house/dressing/house.json that puts them on the house. --preview renders each room from
inside, lit by its lightmap alone, to /tmp/house_shell_<Room>_<n>.png.

Surfaces lie exactly on the colliders' faces: every face of a wall, floor or step box is cut at
every other box's edges and at the room's outline, and a piece is kept where the air just in front
of it belongs to the room (inside its outline, above its floor, below its ceiling, inside no box).

Light: the room's lamps as point lamps with the game's falloff (intensity × (1 - d/range)²), the
moon through the windows as cold area lamps, the furniture as hidden occluders, Cycles with fixed
seed and samples; a lamp the game switches goes alone into the alpha channel. Texels store
sqrt(light / LIGHTMAP_SCALE).
"""
import json
import math
import os
import random
import struct
import sys
import time
import zlib

import bmesh
import bpy
import numpy as np
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import G, GS, ROOT, args, export_glb, material, mesh_object, reset, uv_box  # noqa: E402

import build_gameplay as house  # noqa: E402  (tools/house is on sys.path through common)

MODEL_DIR = os.path.join(common.MODELS, "house")
LIGHTMAP_DIR = os.path.join(common.TEXTURES, "lightmaps")
DRESSING = os.path.join(ROOT, "tools", "house", "dressing", "house.json")

LIGHTMAP_SCALE = 4.0
TEXELS_PER_METRE = 20
EPS = 1e-4
AMBIENT = (0.010, 0.011, 0.015)      # the faint bounce that keeps corners from pure black
TUNGSTEN = (1.0, 0.62, 0.32)         # about 2,700 K, luminance near 0.7
MOON = (0.62, 0.72, 1.0)             # blue-grey
MOON_POWER = 2.2                     # watts per square metre of glass
DEFAULT_SHADE = [1.0, 0.85, 0.6]     # the lamp glow most lamps have: no tint beyond tungsten

# How each room reads (see ART.md): floor, ceiling, wall bands from the floor up (height where
# the band starts, material), rails at band changes, and the door linings.
ROOM_LOOK = {
    "Hall":          ("wood_floor", "plaster", [(0, "wood_dark"), (1.05, "wallpaper_stripe")], ["dado"]),
    "LivingRoom":    ("carpet", "plaster", [(0, "wallpaper_floral")], []),
    "Study":         ("wood_floor", "plaster", [(0, "wood_dark"), (0.95, "wallpaper_green")], ["dado"]),
    "Kitchen":       ("tiles_checker", "plaster", [(0, "tiles_green"), (1.5, "plaster")], ["tile_cap"]),
    "UtilityRoom":   ("concrete", "concrete", [(0, "concrete"), (1.2, "plaster")], []),
    "Garage":        ("concrete", "concrete", [(0, "concrete")], []),
    "Corridor":      ("wood_floor", "plaster", [(0, "wood_painted"), (0.9, "wallpaper_green")], ["dado", "picture_rail"]),
    "MasterBedroom": ("wood_floor", "plaster", [(0, "wallpaper_green")], ["picture_rail"]),
    "Bathroom":      ("tiles_white", "plaster", [(0, "tiles_white"), (1.8, "plaster")], ["tile_cap"]),
    "LilysRoom":     ("wood_floor", "plaster", [(0, "wallpaper_pastel")], []),
    "RitualRoom":    ("stone", "stone", [(0, "stone")], []),
}
NO_TRIMS = {"Garage", "RitualRoom"}           # bare rooms: no skirting or cornice
NO_CORNICE = {"UtilityRoom", "Kitchen", "Bathroom"}

# Albedo each material bounces light with in the bake (the textures' average colour, fixed
# here so the lightmaps depend on this script and the house only).
ALBEDO = {
    "wood_floor": (0.22, 0.14, 0.08), "wood_dark": (0.14, 0.09, 0.05), "wood_light": (0.4, 0.3, 0.2),
    "wood_painted": (0.55, 0.52, 0.45), "plaster": (0.62, 0.6, 0.55), "wallpaper_stripe": (0.35, 0.3, 0.22),
    "wallpaper_floral": (0.38, 0.36, 0.25), "wallpaper_pastel": (0.6, 0.52, 0.5), "wallpaper_green": (0.3, 0.34, 0.24),
    "tiles_white": (0.7, 0.7, 0.68), "tiles_green": (0.45, 0.55, 0.45), "tiles_checker": (0.45, 0.44, 0.42),
    "concrete": (0.38, 0.37, 0.35), "stone": (0.3, 0.29, 0.27), "carpet": (0.3, 0.14, 0.1),
    "metal": (0.5, 0.5, 0.5), "metal_rust": (0.35, 0.2, 0.12), "glass": (0.06, 0.08, 0.1),
    "night_window": (0.01, 0.015, 0.03), "black": (0.02, 0.02, 0.02), "blood": (0.35, 0.02, 0.02),
}
OCCLUDER_ALBEDO = (0.2, 0.17, 0.14)

# Windows on outer walls: (room, wall axis, wall line, centre along it, width, sill, head)
# heights above the floor. The hall's is where the lightning flashes (House/Hall/LightningWindow).
WINDOWS = [
    ("LivingRoom", "z", 11, -10.5, 1.2, 0.9, 2.3), ("LivingRoom", "z", 11, -6.5, 1.2, 0.9, 2.3),
    ("LivingRoom", "x", -13, 8.0, 1.2, 0.9, 2.3),
    ("Study", "z", 11, 0.5, 1.2, 1.0, 2.3),
    ("Garage", "z", 11, 17.5, 1.4, 1.7, 2.3), ("Garage", "x", 21, 8.5, 1.0, 1.6, 2.3),
    ("UtilityRoom", "x", 21, 4.0, 0.8, 1.3, 2.2),
    ("Corridor", "x", -13, -2.0, 0.7, 1.2, 2.3), ("Corridor", "x", 21, -2.0, 0.7, 1.2, 2.3),
    ("Corridor", "z", -3, 9.5, 0.9, 1.1, 2.3), ("Corridor", "z", -3, 15.5, 0.9, 1.1, 2.3),
    ("MasterBedroom", "x", -13, -4.5, 1.0, 0.9, 2.3), ("MasterBedroom", "z", -11, -6.3, 0.9, 0.9, 2.3),
    ("Bathroom", "z", -11, -3.0, 0.7, 1.6, 2.3),
    ("LilysRoom", "z", -11, 2.3, 1.0, 0.9, 2.2), ("LilysRoom", "x", 6, -7.5, 1.0, 0.9, 2.2),
]
LIGHTNING_WINDOW = "House/Hall/LightningWindow"


# --- the house description, walked ------------------------------------------------------------
class Box:
    """An axis-aligned box in game coordinates (metres)."""

    def __init__(self, lo, hi, name="", kind="wall"):
        self.lo, self.hi, self.name, self.kind = list(lo), list(hi), name, kind

    @classmethod
    def of(cls, pos, size, **kw):
        return cls([p - s / 2 for p, s in zip(pos, size)], [p + s / 2 for p, s in zip(pos, size)], **kw)

    def contains(self, p):
        return all(self.lo[i] < p[i] < self.hi[i] for i in range(3))


def yaw_matrix(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    # The game's yaw (left-handed, Y up): +Z turns towards +X.
    return np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])


def walk(objects, prefix="", m=np.eye(3), t=np.zeros(3), active=True):
    """(path, object, world matrix, world origin, active) for every object, prefabs unexpanded."""
    for o in objects:
        name = o.get("name") or os.path.basename(o.get("prefab", ""))
        path = prefix + name
        rot = o.get("rotation", [0, 0, 0])
        if abs(rot[0]) > 1e-6 or abs(rot[2]) > 1e-6:
            raise SystemExit("house_shell: %s turns about X or Z, which the shell does not place" % path)
        om = m @ yaw_matrix(rot[1]) @ np.diag(o.get("scale", [1, 1, 1]))
        ot = t + m @ np.array(o.get("position", [0, 0, 0]), float)
        on = active and o.get("active", True)
        yield path, o, om, ot, on
        yield from walk(o.get("children", []), path + "/", om, ot, on)


class House:
    """What the shell needs of the description: boxes, rooms, lamps, furniture."""

    def __init__(self):
        self.scene = house.scene()
        self.objects = list(walk(self.scene["objects"]))
        self.by_path = {p: (o, m, t, a) for p, o, m, t, a in self.objects}
        self.walls = [self._box(p, kind="wall") for p, o, _, _, _ in self.objects
                      if p.startswith("House/Walls/") and p != "House/Walls/FrontDoor"]
        self.floors = [self._box(p, kind="floor") for p, o, _, _, _ in self.objects if p.startswith("House/Floors/")]
        self.rooms = list(house.ROOMS)
        self.rects = {r: [tuple(rect) for rect, _ in parts] for r, parts in house.ROOMS.items()}
        self.base = {r: parts[0][1] for r, parts in house.ROOMS.items()}
        self._claim_loose_floors()
        self._front_door_lintel()
        self.switched = self._switched_lights()

    def _box(self, path, kind):
        o, m, t, _ = self.by_path[path]
        col = [c for c in o["components"] if c["type"] == "BoxCollider"][0]
        size = np.abs(m @ np.array(col["size"], float))
        centre = t + m @ np.array(col.get("center", [0, 0, 0]), float)
        return Box.of(centre, size, name=path.rsplit("/", 1)[1], kind=kind)

    def wall_lines(self):
        lines = {}
        for w in house.WALLS:
            lines[(w[0], float(w[1]))] = w
        return lines

    def _snap(self, value, axis):
        """The wall line within half a wall of `value` along `axis`, else the value."""
        for w in house.WALLS:
            if w[0] == axis and abs(w[1] - value) <= house.WALL_T / 2 + EPS:
                return float(w[1])
        return value

    def _claim_loose_floors(self):
        """Floor boxes of no room's rectangle (the stone door's step and platform) widen the room
        they touch, up to the wall lines round them."""
        self.loose = {}
        for b in self.floors:
            name = b.name
            if any(name.startswith(r + "Floor") for r in self.rooms):
                continue
            rect = (self._snap(b.lo[0], "x"), self._snap(b.hi[0], "x"), self._snap(b.lo[2], "z"), self._snap(b.hi[2], "z"))
            for r in self.rooms:
                if any(touches(rect, q) for q in self.rects[r]):
                    self.rects[r].append(rect)
                    self.loose.setdefault(r, []).append(name)
                    break
            else:
                raise SystemExit("house_shell: floor %s touches no room" % name)

    def _front_door_lintel(self):
        """The front door's opening has no wall above the leaf: the shell fills it (out of reach)."""
        o, m, t, _ = self.by_path["House/Walls/FrontDoor"]
        door = self._box("House/Walls/FrontDoor", "wall")
        top = house.FLOOR + house.WALL_H
        axis, c, gaps = [(w[0], w[1], w[4]) for w in house.WALLS if any(len(g) > 2 and g[2] == "front" for g in w[4])][0]
        g = [g for g in gaps if len(g) > 2 and g[2] == "front"][0]
        lo, hi = [c - house.WALL_T / 2, door.hi[1], g[0]], [c + house.WALL_T / 2, top, g[1]]
        if axis == "z":
            lo, hi = [g[0], door.hi[1], c - house.WALL_T / 2], [g[1], top, c + house.WALL_T / 2]
        self.walls.append(Box(lo, hi, name="FrontDoorLintel", kind="wall"))
        self.front_door = door

    def _switched_lights(self):
        """Paths of the lamps the game switches or flickers, read from the components that do it."""
        out = set()
        for p, o, _, _, _ in self.objects:
            for c in o.get("components", []):
                refs = []
                if c["type"] == "RandomOnOffLinght":
                    refs = [c.get("lighting1"), c.get("lighting2")]
                elif c["type"] == "OuijaTable":
                    refs = list(c.get("lightGroup", [])) + [c.get("lightCandle")]
                out.update(r for r in refs if r)
        return out

    def room_of(self, x, z):
        for r in self.rooms:
            if any(q[0] < x < q[1] and q[2] < z < q[3] for q in self.rects[r]):
                return r
        return None

    def ceiling(self, room):
        return self.base[room] + house.WALL_H

    def floor_top(self, room, x, z):
        tops = [b.hi[1] for b in self.floors if b.lo[0] <= x <= b.hi[0] and b.lo[2] <= z <= b.hi[2]
                and self.room_of(x, z) == room]
        return max(tops) if tops else self.base[room]

    def fillers(self, room):
        """Wall tops lower than the room's ceiling (the stone door's wall seen from the ritual room)
        continue up to it, drawn only."""
        out = []
        c = self.ceiling(room)
        for w in self.walls:
            if w.hi[1] >= c - EPS:
                continue
            near = any(w.lo[0] - 0.2 < q[1] and q[0] < w.hi[0] + 0.2 and w.lo[2] - 0.2 < q[3] and q[2] < w.hi[2] + 0.2
                       for q in self.rects[room])
            if near and w.hi[1] >= house.FLOOR + house.WALL_H - EPS:
                out.append(Box([w.lo[0], w.hi[1], w.lo[2]], [w.hi[0], c, w.hi[2]], name=w.name + "Up", kind="wall"))
        return out

    def lamps(self):
        """Every lit lamp: (path, world position, intensity, range, shade colour, switched)."""
        out = []
        for p, o, m, t, active in self.objects:
            if not active or not p.startswith("House/"):
                continue
            for c in o.get("components", []):
                if c["type"] == "Light" and c.get("enabled", True) and c.get("intensity", 1.0) > 0:
                    shade = DEFAULT_SHADE
                    for holder in (o, self.by_path.get(p.rsplit("/", 1)[0], (None,))[0]):
                        for s in (holder or {}).get("components", []):
                            if s["type"] == "ShapeRenderer" and "emissive" in s:
                                shade = s["emissive"][:3]
                                break
                        if shade is not DEFAULT_SHADE:
                            break
                    out.append((p, t.copy(), c.get("intensity", 1.0), c.get("range", 10.0), shade, p in self.switched))
        return out

    def occluders(self):
        """The furniture as boxes (and cylinders) for the bake: the shapes the contents draw today,
        else their colliders. Lamps, glass, triggers and inactive things are left out."""
        out = []
        for p, o, m, t, active in self.objects:
            parts = p.split("/")
            if not active or len(parts) < 3 or parts[0] != "House" or parts[1] in ("Floors", "Walls"):
                continue
            if p.startswith(LIGHTNING_WINDOW) or "prefab" in o:
                continue
            comps = o.get("components", [])
            if any(c["type"] in ("Light", "GlassBreak") for c in comps) or parts[-1] == "Shards":
                continue
            shapes = [c for c in comps if c["type"] == "ShapeRenderer" and "emissive" not in c]
            if not shapes:
                shapes = [dict(c, shape=0) for c in comps if c["type"] == "BoxCollider" and not c.get("isTrigger")]
            for s in shapes:
                size = np.array(s["size"], float)
                centre = t + m @ np.array(s.get("center", [0, 0, 0]), float)
                out.append((s.get("shape", 0), centre, m @ np.diag(size)))
        return out


def touches(a, b):
    """Whether two rectangles (x0, x1, z0, z1) share an edge or overlap."""
    return a[0] <= b[1] + EPS and b[0] <= a[1] + EPS and a[2] <= b[3] + EPS and b[2] <= a[3] + EPS


# --- surfaces on the colliders' faces -----------------------------------------------------------
# The axes a plane's (u, v) run along: walls facing X or Z take the horizontal as u and the height
# as v; floors and ceilings take x and z.
OTHERS = {0: (2, 1), 1: (0, 2), 2: (0, 1)}


class Piece:
    """A rectangle on an axis plane: `axis` 0/1/2 (x/y/z) its normal, `sign` its direction,
    `at` the plane's coordinate, (u0, u1) and (v0, v1) its ranges along OTHERS[axis]."""

    def __init__(self, axis, sign, at, u, v, mat, src=None):
        self.axis, self.sign, self.at, self.u, self.v, self.mat, self.src = axis, sign, at, u, v, mat, src

    def others(self):
        return OTHERS[self.axis]

    def point(self, u, v, off=0.0):
        p = [0.0, 0.0, 0.0]
        a, b = self.others()
        p[self.axis] = self.at + self.sign * off
        p[a], p[b] = u, v
        return p

    def corners(self):
        (u0, u1), (v0, v1) = self.u, self.v
        return [self.point(u0, v0), self.point(u1, v0), self.point(u1, v1), self.point(u0, v1)]


def cuts(lo, hi, candidates, step=1.2):
    """The range (lo, hi) split at every candidate inside it, pieces at most `step` long (the
    carried lamp lights per vertex)."""
    xs = sorted({lo, hi} | {c for c in candidates if lo + 1e-3 < c < hi - 1e-3})
    out = [xs[0]]
    for x0, x1 in zip(xs, xs[1:]):
        n = max(1, int(math.ceil((x1 - x0) / step - 1e-6)))
        out += [x0 + (x1 - x0) * k / n for k in range(1, n)] + [x1]
    return out


class RoomSurfaces:
    """The pieces of one room: floor, walls, reveals, ceiling; and the runs along them that trims
    follow."""

    def __init__(self, h, room):
        self.h, self.room = h, room
        self.solids = h.walls + h.floors + h.fillers(room)
        self.ceiling = h.ceiling(room)
        floor_mat, self.ceiling_mat, self.bands, self.rails = ROOM_LOOK[room]
        self.floor_mat = floor_mat
        self.openings = self._openings()
        self.pieces = []
        xs = sorted({c for b in self.solids for c in (b.lo[0], b.hi[0])} | {c for q in h.rects[room] for c in q[:2]})
        ys = sorted({c for b in self.solids for c in (b.lo[1], b.hi[1])} | {self.ceiling} |
                    {h.base[room] + band for band, _ in self.bands})
        zs = sorted({c for b in self.solids for c in (b.lo[2], b.hi[2])} | {c for q in h.rects[room] for c in q[2:]})
        self.grid = (xs, ys, zs)
        for b in self.solids:
            for axis in range(3):
                for sign in (-1, 1):
                    self._face(b, axis, sign)
        self._ceiling()

    def in_air(self, p):
        x, y, z = p
        if self.h.room_of(x, z) != self.room:
            return False
        if not (self.h.floor_top(self.room, x, z) < y < self.ceiling):
            return False
        return not any(b.contains(p) for b in self.solids)

    def _face(self, b, axis, sign):
        at = b.hi[axis] if sign > 0 else b.lo[axis]
        a, c = OTHERS[axis]
        ua = cuts(b.lo[a], b.hi[a], self.grid[a])
        vc = cuts(b.lo[c], b.hi[c], self.grid[c])
        probe = Piece(axis, sign, at, None, None, None)
        for i in range(len(ua) - 1):
            for j in range(len(vc) - 1):
                mu, mv = (ua[i] + ua[i + 1]) / 2, (vc[j] + vc[j + 1]) / 2
                if self.in_air(probe.point(mu, mv, 2e-3)):
                    piece = Piece(axis, sign, at, (ua[i], ua[i + 1]), (vc[j], vc[j + 1]), None, b)
                    piece.mat = self._material(piece, b)
                    self.pieces.append(piece)

    def _ceiling(self):
        xs, _, zs = self.grid
        for q in self.h.rects[self.room]:
            ux, uz = cuts(q[0], q[1], xs), cuts(q[2], q[3], zs)
            probe = Piece(1, -1, self.ceiling, None, None, None)
            for i in range(len(ux) - 1):
                for j in range(len(uz) - 1):
                    mu, mv = (ux[i] + ux[i + 1]) / 2, (uz[j] + uz[j + 1]) / 2
                    if self.in_air(probe.point(mu, mv, 2e-3)):
                        self.pieces.append(Piece(1, -1, self.ceiling, (ux[i], ux[i + 1]), (uz[j], uz[j + 1]), self.ceiling_mat))

    def _openings(self):
        """Each opening of the description: (axis index of the wall's normal, line, a, b, kind)."""
        out = []
        for w in house.WALLS:
            for g in w[4]:
                kind = g[2] if len(g) > 2 else None
                kind = "gap" if isinstance(kind, (int, float)) else (kind or "door")
                out.append((0 if w[0] == "x" else 2, float(w[1]), g[0], g[1], kind, w[5] if len(w) > 5 else house.FLOOR))
        return out

    def opening_at(self, normal_axis, line, along):
        for o in self.openings:
            if o[0] == normal_axis and abs(o[1] - line) < 0.15 and o[2] - EPS <= along <= o[3] + EPS:
                return o
        return None

    def _material(self, piece, b):
        if b.kind == "floor":
            if piece.axis == 1 and piece.sign > 0:
                return "stone" if b.name in self.h.loose.get(self.room, []) else self.floor_mat
            return "stone"
        thin = 0 if (b.hi[0] - b.lo[0]) < (b.hi[2] - b.lo[2]) else 2   # the wall's normal axis
        line = (b.lo[thin] + b.hi[thin]) / 2
        along = 2 if thin == 0 else 0
        reveal = piece.axis == 1 or piece.axis == along
        if reveal:
            pos = piece.at if piece.axis == along else (piece.u[0] + piece.u[1]) / 2 if along == 0 else (piece.v[0] + piece.v[1]) / 2
            o = self.opening_at(thin, line, pos)
            kind = o[4] if o else None
            return {"door": "wood_painted", "front": "wood_dark", "stone": "stone", "gap": "wood_light"}.get(kind, self.band_at(0))
        # A wall face: its band by height above the floor.
        return self.band_at(piece.v[0] - self.h.base[self.room] + 1e-3)

    def band_at(self, height):
        mat = self.bands[0][1]
        for start, m in self.bands:
            if height >= start - 1e-6:
                mat = m
        return mat

    def is_wall_face(self, p):
        """A face of a wall along its length (not a reveal, floor or ceiling)."""
        if p.axis == 1 or p.src is None or p.src.kind != "wall":
            return False
        b = p.src
        return p.axis == (0 if (b.hi[0] - b.lo[0]) < (b.hi[2] - b.lo[2]) else 2)


# --- meshes ----------------------------------------------------------------------------------------
class MeshBuilder:
    """Quads and triangles in game coordinates, welded, each with a material; becomes one object."""

    def __init__(self):
        self.bm = bmesh.new()
        self.verts = {}
        self.mats = []

    def vert(self, p):
        key = tuple(round(c, 5) for c in p)
        v = self.verts.get(key)
        if v is None:
            v = self.verts[key] = self.bm.verts.new(G(*p))
        return v

    def face(self, pts, mat, normal=None):
        """A polygon (game points); `normal` (game direction) fixes its winding."""
        if mat not in self.mats:
            self.mats.append(mat)
        vs = []
        for p in pts:
            v = self.vert(p)
            if v not in vs:
                vs.append(v)   # a sphere's pole: the quad there is a triangle
        if len(vs) < 3:
            return
        if normal is not None:
            a, b, c = (Vector(v.co) for v in vs[:3])
            if (b - a).cross(c - a).dot(G(*normal)) < 0:
                vs.reverse()
        try:
            f = self.bm.faces.new(vs)
        except ValueError:
            return  # the same face twice (two boxes sharing it)
        f.material_index = self.mats.index(mat)

    def piece(self, p):
        n = [0, 0, 0]
        n[p.axis] = p.sign
        self.face(p.corners(), p.mat, n)

    def box(self, lo, hi, mat, skip=()):
        """An axis box (game coordinates); `skip` names faces left out ("-x", "+y", ...)."""
        for axis in range(3):
            for sign in (-1, 1):
                if ("+" if sign > 0 else "-") + "xyz"[axis] in skip:
                    continue
                at = hi[axis] if sign > 0 else lo[axis]
                a, b = OTHERS[axis]
                self.piece(Piece(axis, sign, at, (lo[a], hi[a]), (lo[b], hi[b]), mat))

    def prism(self, profile, axis_along, a0, a1, mat, caps=True):
        """A profile (list of (p, q) points across the run) extruded along game axis `axis_along`
        from a0 to a1. (p, q) are the other two axes in OTHERS order."""
        ia, ib = OTHERS[axis_along]

        def at(pq, s):
            pt = [0.0, 0.0, 0.0]
            pt[axis_along], pt[ia], pt[ib] = s, pq[0], pq[1]
            return pt
        cx = sum(p for p, _ in profile) / len(profile)
        cy = sum(q for _, q in profile) / len(profile)
        for i in range(len(profile)):
            p0, p1 = profile[i], profile[(i + 1) % len(profile)]
            out = [0.0, 0.0, 0.0]
            mid = ((p0[0] + p1[0]) / 2 - cx, (p0[1] + p1[1]) / 2 - cy)
            out[ia], out[ib] = mid
            self.face([at(p0, a0), at(p1, a0), at(p1, a1), at(p0, a1)], mat, out)
        if caps:
            n0, n1 = [0.0, 0.0, 0.0], [0.0, 0.0, 0.0]
            n0[axis_along], n1[axis_along] = -1, 1
            self.face([at(p, a0) for p in profile], mat, n0)
            self.face([at(p, a1) for p in profile], mat, n1)

    def object(self, name):
        if not self.bm.faces:
            self.bm.free()
            return None
        # Cut into triangles here, by a fixed rule: the exporter's own cut of some polygons comes
        # out in a different order from run to run.
        bmesh.ops.triangulate(self.bm, faces=self.bm.faces[:], quad_method="FIXED", ngon_method="EAR_CLIP")
        return mesh_object(name, self.bm, self.mats)


def run_box(axis, sign, at, u0, u1, y0, y1, depth, extend=True):
    """The box of a trim on a wall face: along u from u0 to u1 (lengthened by its depth at each
    end, to close outside corners), heights y0..y1, standing `depth` off the face."""
    if extend:
        u0, u1 = u0 - depth, u1 + depth
    lo, hi = [0.0] * 3, [0.0] * 3
    a = OTHERS[axis][0]
    lo[a], hi[a] = u0, u1
    lo[1], hi[1] = y0, y1
    f0, f1 = sorted((at, at + sign * depth))
    lo[axis], hi[axis] = f0, f1
    return lo, hi


def back_face(axis, sign):
    return ("-" if sign > 0 else "+") + "xyz"[axis]


class ShellBuilder:
    """Builds one room's shell object from its surfaces, trims, frames and dressing."""

    def __init__(self, h, room):
        self.h, self.room = h, room
        self.s = RoomSurfaces(h, room)
        self.mb = MeshBuilder()
        self.rng = random.Random(hash_name(room))
        self.windows = []           # (centre, normal, width, height) of the glass, for the moon

    def build(self):
        for p in self.s.pieces:
            self.mb.piece(p)
        self.trims()
        self.doorways()
        self.window_frames()
        extra = ROOM_EXTRAS.get(self.room)
        if extra:
            extra(self)
        return self.mb.object(self.room)

    # Trims along the wall faces.
    def edge_spans(self, which):
        """Spans of the wall faces' bottom ('floor') or top ('ceiling') edges that meet the floor
        or the ceiling: {(axis, sign, at, y): [(u0, u1)]}."""
        spans = {}
        for p in self.s.pieces:
            if not self.s.is_wall_face(p):
                continue
            y = p.v[0] if which == "floor" else p.v[1]
            mu = (p.u[0] + p.u[1]) / 2
            below, above = p.point(mu, y - 0.01, 0.01), p.point(mu, y + 0.01, 0.01)
            if which == "floor" and not self.s.in_air(below) and self.s.in_air(above):
                spans.setdefault((p.axis, p.sign, p.at, round(y, 4)), []).append(p.u)
            if which == "ceiling" and abs(y - self.s.ceiling) < 1e-4:
                spans.setdefault((p.axis, p.sign, p.at, round(y, 4)), []).append(p.u)
        return {k: merge_spans(v) for k, v in spans.items()}

    def height_spans(self, height):
        """Spans of the wall faces that the line `height` above the room's floor crosses."""
        y = self.h.base[self.room] + height
        spans = {}
        for p in self.s.pieces:
            if not self.s.is_wall_face(p):
                continue
            if p.v[0] - 1e-4 <= y <= p.v[1] + 1e-4 and self.s.in_air(p.point((p.u[0] + p.u[1]) / 2, y, 0.01)):
                spans.setdefault((p.axis, p.sign, p.at, y), []).append(p.u)
        return {k: merge_spans(v) for k, v in spans.items()}

    def trims(self):
        room = self.room
        if room in NO_TRIMS:
            return
        wood = "wood_dark" if room in ("Hall", "Study") else "wood_painted"
        for (axis, sign, at, y), spans in self.edge_spans("floor").items():
            for u0, u1 in spans:
                lo, hi = run_box(axis, sign, at, u0, u1, y, y + 0.14, 0.018)
                self.mb.box(lo, hi, wood, skip=(back_face(axis, sign), "-y"))
                lo, hi = run_box(axis, sign, at, u0, u1, y + 0.14, y + 0.16, 0.01)
                self.mb.box(lo, hi, wood, skip=(back_face(axis, sign), "-y"))
        if room not in NO_CORNICE:
            for (axis, sign, at, y), spans in self.edge_spans("ceiling").items():
                for u0, u1 in spans:
                    self.cornice(axis, sign, at, y, u0, u1)
        change = self.s.bands[1][0] if len(self.s.bands) > 1 else 1.0   # where the wall's lower band ends
        rails = {"dado": (change, 0.05, 0.022, "wood_dark"), "tile_cap": (change, 0.03, 0.012, self.s.bands[0][1]),
                 "picture_rail": (2.3, 0.04, 0.02, wood)}
        for rail in self.s.rails:
            height, tall, depth, mat = rails[rail]
            for (axis, sign, at, y), spans in self.height_spans(height).items():
                for u0, u1 in spans:
                    lo, hi = run_box(axis, sign, at, u0, u1, y - tall / 2, y + tall / 2, depth)
                    self.mb.box(lo, hi, mat, skip=(back_face(axis, sign),))

    def cornice(self, axis, sign, at, y, u0, u1, size=0.09):
        d = size
        u0, u1 = u0 - d, u1 + d
        along = OTHERS[axis][0]
        # Profile in OTHERS[along] order: a cove from the wall to the ceiling.
        prof = []
        for (p, q) in [(at, y), (at, y - d), (at + sign * d * 0.35, y - d * 0.75), (at + sign * d * 0.75, y - d * 0.35), (at + sign * d, y)]:
            pt = {axis: p, 1: q}
            ia, ib = OTHERS[along]
            prof.append((pt[ia], pt[ib]))
        self.mb.prism(prof, along, u0, u1, "plaster")

    # Door and gap frames.
    def doorways(self):
        for normal_axis, line, a, b, kind, base in self.s.openings:
            for sign in (-1, 1):
                face = line + sign * house.WALL_T / 2
                probe = [0.0, base + 1.0, 0.0]
                probe[normal_axis] = face + sign * 0.05
                probe[2 if normal_axis == 0 else 0] = (a + b) / 2
                if not self.s.in_air(probe):
                    continue
                if kind in ("door", "front"):
                    top = (self.h.front_door.hi[1] if kind == "front" else base + 2.3)
                    self.architrave(normal_axis, sign, face, a, b, base, top)
                elif kind == "stone":
                    stone_surround(self, normal_axis, sign, face, a, b)
                elif kind == "gap":
                    broken_gap(self, normal_axis, sign, face, a, b, base)

    def architrave(self, axis, sign, face, a, b, y0, top, width=0.09, depth=0.025, mat="wood_painted"):
        wood = "wood_dark" if self.room in ("Hall", "Study") else mat
        for u0, u1 in ((a - width, a), (b, b + width)):
            lo, hi = run_box(axis, sign, face, u0, u1, y0, top + width, depth, extend=False)
            self.mb.box(lo, hi, wood, skip=(back_face(axis, sign), "-y"))
        lo, hi = run_box(axis, sign, face, a, b, top, top + width, depth, extend=False)
        self.mb.box(lo, hi, wood, skip=(back_face(axis, sign), "-" + "xyz"[OTHERS[axis][0]], "+" + "xyz"[OTHERS[axis][0]]))

    # Windows.
    def window_frames(self):
        wins = [w for w in WINDOWS if w[0] == self.room]
        if self.room == "Hall":
            o, m, t, _ = self.h.by_path[LIGHTNING_WINDOW]
            size = [c for c in o["components"] if c["type"] == "ShapeRenderer"][0]["size"]
            base = self.h.base["Hall"]
            wins = [("Hall", "x", -13, float(t[2]), size[2], t[1] - size[1] / 2 - base, t[1] + size[1] / 2 - base)]
        for _, axis_name, line, centre, width, sill, head in wins:
            axis = 0 if axis_name == "x" else 2
            base = self.h.base[self.room]
            for sign in (-1, 1):
                face = line + sign * house.WALL_T / 2
                probe = [0.0, base + (sill + head) / 2, 0.0]
                probe[axis] = face + sign * 0.05
                probe[OTHERS[axis][0]] = centre
                if self.s.in_air(probe):
                    self.window(axis, sign, face, centre - width / 2, centre + width / 2, base + sill, base + head)

    def window(self, axis, sign, face, u0, u1, y0, y1):
        mb = self.mb
        along = OTHERS[axis][0]
        back = back_face(axis, sign)
        glass_at = face + sign * 0.004
        glass = Piece(axis, sign, glass_at, (u0, u1), (y0, y1), "night_window")
        mb.piece(glass)
        w, d = 0.07, 0.03
        for lo_u, hi_u in ((u0 - w, u0), (u1, u1 + w)):
            lo, hi = run_box(axis, sign, face, lo_u, hi_u, y0 - 0.02, y1 + w, d, extend=False)
            mb.box(lo, hi, "wood_painted", skip=(back,))
        lo, hi = run_box(axis, sign, face, u0, u1, y1, y1 + w, d, extend=False)
        mb.box(lo, hi, "wood_painted", skip=(back, "-" + "xyz"[along], "+" + "xyz"[along]))
        # The sill, and the bars of the sash.
        lo, hi = run_box(axis, sign, face, u0 - w - 0.04, u1 + w + 0.04, y0 - 0.06, y0, 0.055, extend=False)
        mb.box(lo, hi, "wood_painted", skip=(back,))
        lo, hi = run_box(axis, sign, face, u0, u1, y0, y0 + 0.05, 0.02, extend=False)
        mb.box(lo, hi, "wood_painted", skip=(back, "-y"))
        mid_u, mid_y = (u0 + u1) / 2, y0 + (y1 - y0) * 0.55
        lo, hi = run_box(axis, sign, face, mid_u - 0.018, mid_u + 0.018, y0 + 0.05, y1, 0.016, extend=False)
        mb.box(lo, hi, "wood_painted", skip=(back, "-y", "+y"))
        for yy in (mid_y,) if (y1 - y0) < 1.3 else (y0 + (y1 - y0) / 3, y0 + 2 * (y1 - y0) / 3):
            lo, hi = run_box(axis, sign, face, u0, u1, yy - 0.018, yy + 0.018, 0.016, extend=False)
            mb.box(lo, hi, "wood_painted", skip=(back,))
        centre = [0.0, (y0 + y1) / 2, 0.0]
        centre[axis] = glass_at + sign * 0.008   # behind the sash bars, which cast their shadow
        centre[along] = (u0 + u1) / 2
        normal = [0, 0, 0]
        normal[axis] = sign
        self.windows.append((centre, normal, u1 - u0, y1 - y0, axis))


def merge_spans(spans):
    spans = sorted(spans)
    out = [list(spans[0])]
    for s in spans[1:]:
        if s[0] <= out[-1][1] + 1e-4:
            out[-1][1] = max(out[-1][1], s[1])
        else:
            out.append(list(s))
    return out


def hash_name(name):
    """A seed from a name that is the same in every run (Python's hash() is salted)."""
    return zlib.crc32(name.encode("utf-8"))


# --- what some openings and rooms have besides -----------------------------------------------------
def wall_point(axis, face, u, y, off):
    """A game point on the wall plane `face` (normal axis `axis`), `off` in front of it."""
    p = [0.0, y, 0.0]
    p[axis] = face + off
    p[OTHERS[axis][0]] = u
    return p


def plaque(sb, axis, sign, face, cu, cy, w, h, depth, angle, mat):
    """A flat slab on a wall, turned by `angle` degrees in the wall's plane (crooked frames)."""
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    corners = [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)]
    pts = [(cu + x * c - y * s, cy + x * s + y * c) for x, y in corners]
    front = [wall_point(axis, face, u, y, sign * depth) for u, y in pts]
    back = [wall_point(axis, face, u, y, 0.0) for u, y in pts]
    n = [0, 0, 0]
    n[axis] = sign
    sb.mb.face(front, mat, n)
    for i in range(4):
        j = (i + 1) % 4
        mid = [(a + b) / 2 for a, b in zip(front[i], front[j])]
        centre = [sum(q[k] for q in front) / 4 for k in range(3)]
        sb.mb.face([back[i], back[j], front[j], front[i]], mat, [m - cc for m, cc in zip(mid, centre)])


def stone_surround(sb, axis, sign, face, a, b):
    """Rough stone blocks round the stone door: chunky on the side away from where the slab slides
    (towards +u), shallow on that side so the sliding slab passes in front of them."""
    rng = random.Random(hash_name(sb.room + "stone"))
    y0, y1 = house.HIGH, house.HIGH + 2.2
    back = back_face(axis, sign)
    for side, (u0, u1), depth in (("l", (a - 0.32, a), 0.08), ("r", (b, b + 0.3), 0.035)):
        y = y0
        while y < y1 - 1e-3:
            h = min(y1 - y, rng.uniform(0.36, 0.58))
            if y1 - (y + h) < 0.2:
                h = y1 - y
            wob = rng.uniform(-0.04, 0.03)
            d = depth + rng.uniform(-0.012, 0.012)
            lo, hi = run_box(axis, sign, face, u0 + (wob if side == "l" else 0), u1 + (0 if side == "l" else wob),
                             y + 0.006, y + h - 0.006, d, extend=False)
            sb.mb.box(lo, hi, "stone", skip=(back,))
            y += h
    # The lintel: two long stones over the opening.
    mid = (a + b) / 2 + rng.uniform(-0.3, 0.3)
    for u0, u1 in ((a - 0.34, mid), (mid, b + 0.32)):
        lo, hi = run_box(axis, sign, face, u0 + 0.004, u1 - 0.004, y1, y1 + rng.uniform(0.34, 0.4), 0.09 + rng.uniform(-0.01, 0.01), extend=False)
        sb.mb.box(lo, hi, "stone", skip=(back,))


def broken_gap(sb, axis, sign, face, a, b, base):
    """The crawl gap broken through: torn wallpaper round it showing plaster, splintered boards
    in its reveals, crumbs and a broken board on the floor."""
    rng = random.Random(hash_name(sb.room + "gap"))
    top = base + 1.6
    along = OTHERS[axis][0]
    n = [0, 0, 0]
    n[axis] = sign
    # The torn edge: a ring round the three sides, its outer line ragged.
    path = [(a, base + t * 1.6) for t in np.linspace(0, 1, 9)] + [(a + t * (b - a), top) for t in np.linspace(0, 1, 8)[1:]] + \
           [(b, top - t * 1.6) for t in np.linspace(0, 1, 9)[1:]]
    outward = [(-1, 0)] * 9 + [(0, 1)] * 7 + [(1, 0)] * 8
    ring = []
    for (u, y), (du, dy) in zip(path, outward):
        r = rng.uniform(0.05, 0.2) if y < top - 1e-3 or du == 0 else rng.uniform(0.08, 0.2)
        if du != 0 and dy == 0 and abs(y - top) < 1e-3:
            du, dy = du * 0.7, 0.7
        ring.append(((u, y), (u + du * r, y + dy * r)))
    off = sign * 0.004
    for (i0, o0), (i1, o1) in zip(ring, ring[1:]):
        quad = [wall_point(axis, face, i0[0], i0[1], off), wall_point(axis, face, i1[0], i1[1], off),
                wall_point(axis, face, o1[0], o1[1], off), wall_point(axis, face, o0[0], o0[1], off)]
        sb.mb.face(quad, "plaster", n)
    # Splinters: spikes from the reveals into the opening.
    for edge in ("l", "r", "t"):
        for _ in range(7):
            depth = rng.uniform(0.02, house.WALL_T / 2 - 0.02) * sign + (face - sign * house.WALL_T / 2)
            length = rng.uniform(0.04, 0.13)
            half = rng.uniform(0.006, 0.014)
            if edge == "t":
                u, y = rng.uniform(a + 0.05, b - 0.05), top
                base_pts = [(u - half, y, depth - half), (u + half, y, depth - half), (u + half, y, depth + half), (u - half, y, depth + half)]
                tip = (u + rng.uniform(-0.03, 0.03), y - length, depth)
            else:
                u = a if edge == "l" else b
                y = rng.uniform(base + 0.2, top - 0.05)
                s = 1 if edge == "l" else -1
                base_pts = [(u, y - half, depth - half), (u, y + half, depth - half), (u, y + half, depth + half), (u, y - half, depth + half)]
                tip = (u + s * length, y + rng.uniform(-0.04, 0.02), depth)

            def gp(q):
                p = [0.0, q[1], 0.0]
                p[along], p[axis] = q[0], q[2]
                return p
            bp = [gp(q) for q in base_pts]
            tp = gp(tip)
            for i in range(4):
                j = (i + 1) % 4
                mid = [(x + y_) / 2 for x, y_ in zip(bp[i], bp[j])]
                centre = [sum(q[k] for q in bp) / 4 for k in range(3)]
                sb.mb.face([bp[i], bp[j], tp], "wood_light", [m - c for m, c in zip(mid, centre)])
    # Crumbs and a board on the floor in front.
    for i in range(18):
        u = rng.uniform(a - 0.35, b + 0.35)
        d = rng.uniform(0.03, 0.55)
        size = rng.uniform(0.015, 0.05)
        hgt = rng.uniform(0.008, 0.025)
        p = wall_point(axis, face, u, base, sign * d)
        lo = [p[0] - size / 2, base, p[2] - size / 2]
        hi = [p[0] + size / 2, base + hgt, p[2] + size / 2]
        sb.mb.box(lo, hi, "plaster", skip=("-y",))
    u = rng.uniform(a, b)
    p = wall_point(axis, face, u, base, sign * rng.uniform(0.25, 0.45))
    half = [0.0, 0.0, 0.0]
    half[along], half[axis] = 0.22, 0.04
    sb.mb.box([p[0] - half[0], base, p[2] - half[2]], [p[0] + half[0], base + 0.015, p[2] + half[2]], "wood_light", skip=("-y",))


def disc_fan(sb, centre, radius, y, mat, rng, down=False, points=14, rough=0.35):
    """An irregular flat blot (a stain) on a floor (or under a ceiling, `down`)."""
    pts = []
    for k in range(points):
        ang = 2 * math.pi * k / points
        r = radius * (1 - rough + rough * rng.random())
        pts.append([centre[0] + r * math.cos(ang), y, centre[1] + r * math.sin(ang)])
    sb.mb.face(pts, mat, [0, -1 if down else 1, 0])


def ring(sb, centre, radius, width, y, mat, segments=40):
    for k in range(segments):
        a0, a1 = 2 * math.pi * k / segments, 2 * math.pi * (k + 1) / segments
        pts = [[centre[0] + r * math.cos(a), y, centre[1] + r * math.sin(a)]
               for r, a in ((radius - width / 2, a0), (radius - width / 2, a1), (radius + width / 2, a1), (radius + width / 2, a0))]
        sb.mb.face(pts, mat, [0, 1, 0])


def stroke(sb, p0, p1, width, y, mat):
    dx, dz = p1[0] - p0[0], p1[1] - p0[1]
    ln = math.hypot(dx, dz)
    nx, nz = -dz / ln * width / 2, dx / ln * width / 2
    sb.mb.face([[p0[0] + nx, y, p0[1] + nz], [p1[0] + nx, y, p1[1] + nz], [p1[0] - nx, y, p1[1] - nz], [p0[0] - nx, y, p0[1] - nz]], mat, [0, 1, 0])


def cylinder_between(sb, p0, p1, radius, mat, segments=8):
    """A pipe or cable from p0 to p1 (game points) along one axis."""
    axis = max(range(3), key=lambda i: abs(p1[i] - p0[i]))
    ia, ib = OTHERS[axis]
    prof = [(p0[ia] + radius * math.cos(2 * math.pi * k / segments), p0[ib] + radius * math.sin(2 * math.pi * k / segments))
            for k in range(segments)]
    lo, hi = sorted((p0[axis], p1[axis]))
    sb.mb.prism(prof, axis, lo, hi, mat)


def hall_extras(sb):
    # A runner rug down the hall's length, from the front door.
    y = house.FLOOR
    sb.mb.box([-11.6, y, 1.45], [1.2, y + 0.008, 2.55], "carpet", skip=("-y",))


def corridor_extras(sb):
    # Crooked frames hanging from the picture rail on the corridor's north wall.
    rng = random.Random(hash_name("frames"))
    face = -1 - house.WALL_T / 2
    for u, w, h in ((-10.2, 0.5, 0.65), (-8.4, 0.4, 0.5), (-1.5, 0.6, 0.45), (2.2, 0.45, 0.6), (12.6, 0.5, 0.7)):
        cy = house.FLOOR + 1.75 + rng.uniform(-0.05, 0.05)
        ang = rng.uniform(-7, 7)
        plaque(sb, 2, -1, face, u, cy, w, h, 0.025, ang, "wood_dark")
        plaque(sb, 2, -1, face - 0.026, u, cy, w - 0.1, h - 0.1, 0.003, ang, "paper")


def lilys_extras(sb):
    # Drawings pinned to the wall by the door, at a child's height.
    rng = random.Random(hash_name("drawings"))
    face = -3 - house.WALL_T / 2
    for u in (-0.3, 0.35, 4.6, 5.2):
        plaque(sb, 2, -1, face, u, house.FLOOR + rng.uniform(1.0, 1.35), 0.3, 0.22, 0.002, rng.uniform(-9, 9), "paper")


def bathroom_extras(sb):
    # The water stain spreading on the ceiling.
    rng = random.Random(hash_name("stain"))
    c = sb.s.ceiling - 0.003
    disc_fan(sb, (-2.4, -8.6), 0.7, c, "bone", rng, down=True, points=18, rough=0.45)


def utility_extras(sb):
    # Pipes along the walls, high up, and the box's cables to the ceiling.
    y = house.FLOOR
    face = 5 - house.WALL_T / 2
    cylinder_between(sb, [14.1, y + 2.62, face - 0.06], [20.9, y + 2.62, face - 0.06], 0.035, "metal_rust")
    cylinder_between(sb, [14.1, y + 2.78, face - 0.05], [20.9, y + 2.78, face - 0.05], 0.022, "metal")
    east = 21 - house.WALL_T / 2
    cylinder_between(sb, [east - 0.06, y + 0.15, 3.8], [east - 0.06, y + 2.62, 3.8], 0.03, "metal_rust")
    cylinder_between(sb, [east - 0.06, y + 2.62, -0.9], [east - 0.06, y + 2.62, 4.9], 0.035, "metal_rust")
    for k, x in enumerate((15.35, 15.5, 15.65)):
        cylinder_between(sb, [x, y + 2.3, face - 0.03 - 0.012 * k], [x, sb.s.ceiling, face - 0.03 - 0.012 * k], 0.009, "black", 6)


def garage_extras(sb):
    # The roller door on the north wall: slats, guides and the drum's housing.
    y = house.FLOOR
    face = 11 - house.WALL_T / 2
    x0, x1, top = 9.7, 13.3, y + 2.4
    for k in range(24):
        s0 = y + k * 0.1
        s1 = min(top, s0 + 0.1)
        prof = [(face, s0), (face - 0.028, s0 + 0.01), (face - 0.032, s1 - 0.05), (face - 0.024, s1), (face, s1)]
        sb.mb.prism(prof, 0, x0, x1, "metal_rust")  # profile in (z, y)
    for x in (x0 - 0.07, x1):
        sb.mb.box([x, y, face - 0.06], [x + 0.07, top + 0.05, face], "metal_rust", skip=("+z", "-y"))
    sb.mb.box([x0 - 0.15, top + 0.05, face - 0.3], [x1 + 0.15, top + 0.4, face], "steel", skip=("+z",))
    rng = random.Random(hash_name("oil"))
    for cx, cz, r in ((11.5, 7.2, 0.55), (11.9, 8.9, 0.35), (17.2, 9.8, 0.4), (14.6, 6.4, 0.25)):
        disc_fan(sb, (cx, cz), r, y + 0.002, "black", rng, points=16, rough=0.5)


def ritual_extras(sb):
    # Chalk circles and a star on the floor, blood marks, candle stubs round the circle.
    y = house.HIGH + 0.002
    c = (5.5, 12.5)
    ring(sb, c, 1.2, 0.04, y, "bone")
    ring(sb, c, 0.95, 0.03, y, "bone")
    star = [(c[0] + 0.95 * math.sin(2 * math.pi * k / 5), c[1] - 0.95 * math.cos(2 * math.pi * k / 5)) for k in range(5)]
    for k in range(5):
        stroke(sb, star[k], star[(k + 2) % 5], 0.03, y + 0.0005 * (k + 1), "bone")
    rng = random.Random(hash_name("ritual"))
    for k in range(8):
        ang = 2 * math.pi * (k + 0.5) / 8
        px, pz = c[0] + 1.45 * math.cos(ang), c[1] + 1.45 * math.sin(ang)
        stroke(sb, (px - 0.09, pz), (px + 0.09, pz), 0.025, y, "blood")
        stroke(sb, (px, pz - 0.12), (px, pz + 0.09), 0.025, y + 0.0005, "blood")
    for k in range(14):
        ang = 2 * math.pi * k / 14 + rng.uniform(-0.1, 0.1)
        r = 1.2 + rng.uniform(0.08, 0.18)
        px, pz = c[0] + r * math.cos(ang), c[1] + r * math.sin(ang)
        hgt = rng.uniform(0.03, 0.11)
        rad = rng.uniform(0.018, 0.032)
        cylinder_between(sb, [px, house.HIGH, pz], [px, house.HIGH + hgt, pz], rad, "wax", 8)


ROOM_EXTRAS = {"Hall": hall_extras, "Corridor": corridor_extras, "LilysRoom": lilys_extras, "Bathroom": bathroom_extras,
               "UtilityRoom": utility_extras, "Garage": garage_extras, "RitualRoom": ritual_extras}


# --- lightmap UVs ----------------------------------------------------------------------------------
def lightmap_uv(ob, density=TEXELS_PER_METRE):
    """A second UV layer packed for the lightmap; returns the lightmap's side in texels. Islands
    thinner than a few texels (trim tops, cornice ends) are widened so each gets texels of its own."""
    me = ob.data
    area = sum(p.area for p in me.polygons)
    side = int(math.ceil(math.sqrt(area * density * density / 0.6) / 4.0)) * 4
    me.uv_layers.new(name="Lightmap")
    me.uv_layers.active = me.uv_layers["Lightmap"]
    bpy.ops.object.select_all(action="DESELECT")
    ob.select_set(True)
    bpy.context.view_layer.objects.active = ob
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.uv.smart_project(angle_limit=math.radians(60), island_margin=0.0, area_weight=0.0,
                             correct_aspect=True, scale_to_bounds=False)
    bpy.ops.object.mode_set(mode="OBJECT")
    split_large_islands(ob)
    widen_thin_islands(me, side, min_texels=2.5)
    # Packing leaves gaps: pack, see how much of the square the islands fill, size the lightmap so
    # they get the density asked for, and pack again with that size's margin.
    for _ in range(2):
        bpy.ops.object.mode_set(mode="EDIT")
        bpy.ops.mesh.select_all(action="SELECT")
        bpy.ops.uv.select_all(action="SELECT")
        bpy.ops.uv.pack_islands(rotate=True, margin=3.0 / side)
        bpy.ops.object.mode_set(mode="OBJECT")
        filled = uv_area(me)
        side = int(math.ceil(math.sqrt(area * density * density / max(filled, 1e-6)) / 4.0)) * 4
    me.uv_layers.active = me.uv_layers["UVMap"]
    return side


def uv_area(me, layer="Lightmap"):
    """The part of the unit square the layer's faces cover."""
    uv = me.uv_layers[layer].data
    total = 0.0
    for p in me.polygons:
        pts = [uv[i].uv for i in p.loop_indices]
        total += abs(sum(pts[i].x * pts[i - 1].y - pts[i - 1].x * pts[i].y for i in range(len(pts)))) / 2
    return total


def split_large_islands(ob, cell=4.0):
    """Cuts islands into pieces of at most about `cell` metres (by where each face lies), so an
    L-shaped floor does not waste the corner of its bounding box when packed."""
    me = ob.data
    bm = bmesh.new()
    bm.from_mesh(me)
    uv = bm.loops.layers.uv["Lightmap"]
    for f in bm.faces:
        c = f.calc_center_median()
        key = (int(math.floor(c.x / cell)) + 50, int(math.floor(c.y / cell)) + 50, int(math.floor(c.z / cell)) + 50)
        shift = (key[0] * 3 + key[2] * 300, key[1] * 3)
        for lp in f.loops:
            lp[uv].uv = (lp[uv].uv.x + shift[0], lp[uv].uv.y + shift[1])
    bm.to_mesh(me)
    bm.free()


def uv_islands(bm, uv):
    """Faces grouped by UV connectivity (shared edges whose two loops agree in UV)."""
    parent = {f.index: f.index for f in bm.faces}

    def find(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i
    for e in bm.edges:
        lf = e.link_loops
        if len(lf) != 2:
            continue
        a, b = lf

        def key(loop, v):
            lp = loop if loop.vert == v else loop.link_loop_next
            return tuple(round(c, 6) for c in lp[uv].uv)
        if key(a, e.verts[0]) == key(b, e.verts[0]) and key(a, e.verts[1]) == key(b, e.verts[1]):
            parent[find(a.face.index)] = find(b.face.index)
    groups = {}
    for f in bm.faces:
        groups.setdefault(find(f.index), []).append(f)
    return list(groups.values())


def widen_thin_islands(me, side, min_texels):
    bm = bmesh.new()
    bm.from_mesh(me)
    bm.faces.ensure_lookup_table()
    uv = bm.loops.layers.uv["Lightmap"]
    islands = uv_islands(bm, uv)
    boxes = []
    for isl in islands:
        us = [lp[uv].uv.x for f in isl for lp in f.loops]
        vs = [lp[uv].uv.y for f in isl for lp in f.loops]
        boxes.append((min(us), max(us), min(vs), max(vs)))
    total = sum((b[1] - b[0]) * (b[3] - b[2]) for b in boxes)
    texel = 1.0 / (side * math.sqrt(0.6 / max(total, 1e-9)))  # UV units (before packing) per texel
    for isl, (u0, u1, v0, v1) in zip(islands, boxes):
        w, h = u1 - u0, v1 - v0
        sx = max(1.0, min_texels * texel / max(w, 1e-9))
        sy = max(1.0, min_texels * texel / max(h, 1e-9))
        if sx == 1.0 and sy == 1.0:
            continue
        cu, cv = (u0 + u1) / 2, (v0 + v1) / 2
        for f in isl:
            for lp in f.loops:
                p = lp[uv].uv
                lp[uv].uv = (cu + (p.x - cu) * sx, cv + (p.y - cv) * sy)
    bm.to_mesh(me)
    bm.free()


# --- the bake --------------------------------------------------------------------------------------
def bake_material(name):
    """A plain diffuse stand-in for a material, bouncing light with its fixed albedo."""
    key = "bake_" + name
    mat = bpy.data.materials.get(key)
    if mat:
        return mat
    mat = bpy.data.materials.new(key)
    mat.use_nodes = True
    nt = mat.node_tree
    nt.nodes.clear()
    out = nt.nodes.new("ShaderNodeOutputMaterial")
    bsdf = nt.nodes.new("ShaderNodeBsdfDiffuse")
    colour = ALBEDO.get(name) or ALBEDO.get(common.MATERIALS.get(name, (None,))[0] or "", None)
    if colour is None:
        colour = common.MATERIALS[name][1][:3] if name in common.MATERIALS else OCCLUDER_ALBEDO
    bsdf.inputs["Color"].default_value = (*colour, 1)
    nt.links.new(bsdf.outputs[0], out.inputs[0])
    target = nt.nodes.new("ShaderNodeTexImage")
    target.name = "BakeTarget"
    nt.nodes.active = target
    return mat


def lamp_object(name, pos, intensity, rng, colour, soft=0.06):
    """A point lamp with the game's falloff: irradiance intensity × (1 - d/range)² at distance d
    (a constant-falloff Cycles lamp of 4π² W gives irradiance 1 in a diffuse bake)."""
    ld = bpy.data.lights.new(name, "POINT")
    ld.energy = 4 * math.pi ** 2 * intensity
    ld.color = colour
    ld.shadow_soft_size = soft
    ld.use_nodes = True
    nt = ld.node_tree
    em = nt.nodes["Emission"]
    fall = nt.nodes.new("ShaderNodeLightFalloff")
    fall.inputs["Strength"].default_value = 1.0
    path = nt.nodes.new("ShaderNodeLightPath")
    div = nt.nodes.new("ShaderNodeMath")
    div.operation = "DIVIDE"
    div.inputs[1].default_value = rng
    nt.links.new(path.outputs["Ray Length"], div.inputs[0])
    sub = nt.nodes.new("ShaderNodeMath")
    sub.operation = "SUBTRACT"
    sub.use_clamp = True
    sub.inputs[0].default_value = 1.0
    nt.links.new(div.outputs[0], sub.inputs[1])
    sq = nt.nodes.new("ShaderNodeMath")
    sq.operation = "MULTIPLY"
    nt.links.new(sub.outputs[0], sq.inputs[0])
    nt.links.new(sub.outputs[0], sq.inputs[1])
    mul = nt.nodes.new("ShaderNodeMath")
    mul.operation = "MULTIPLY"
    nt.links.new(sq.outputs[0], mul.inputs[0])
    nt.links.new(fall.outputs["Constant"], mul.inputs[1])
    nt.links.new(mul.outputs[0], em.inputs["Strength"])
    ob = bpy.data.objects.new(name, ld)
    bpy.context.scene.collection.objects.link(ob)
    ob.location = G(*pos)
    return ob


def moon_object(name, centre, normal, width, height):
    ld = bpy.data.lights.new(name, "AREA")
    ld.shape = "RECTANGLE"
    ld.size, ld.size_y = width, height
    ld.energy = MOON_POWER * width * height
    ld.color = MOON
    ob = bpy.data.objects.new(name, ld)
    bpy.context.scene.collection.objects.link(ob)
    ob.location = G(*centre)
    ob.rotation_mode = "QUATERNION"
    ob.rotation_quaternion = G(*normal).to_track_quat("-Z", "Y")
    return ob


def tungsten(shade):
    """The lamp's colour: tungsten, tinted by its shade when that is not the usual glow."""
    if list(shade[:3]) == DEFAULT_SHADE:
        return TUNGSTEN
    lum = 0.2126 * shade[0] + 0.7152 * shade[1] + 0.0722 * shade[2]
    tint = [0.4 + 0.6 * c / max(lum, 1e-3) for c in shade[:3]]  # the shade tints; the bulb stays tungsten
    out = [t * c for t, c in zip(TUNGSTEN, tint)]
    m = max(out)
    return tuple(c / m for c in out) if m > 1.0 else tuple(out)


def occluder_objects(h):
    mat = bake_material("occluder")
    out = []
    for i, (kind, centre, m) in enumerate(h.occluders()):
        bm = bmesh.new()
        if kind in (2, 3):
            bmesh.ops.create_cone(bm, cap_ends=True, segments=12, radius1=0.5, radius2=0.5, depth=1.0)
            # The cone stands along Blender Z, the game's Y: fine for upright cylinders.
        elif kind == 1:
            bmesh.ops.create_uvsphere(bm, u_segments=10, v_segments=6, radius=0.5)
        else:
            bmesh.ops.create_cube(bm, size=1.0)
        me = bpy.data.meshes.new("Occluder%03d" % i)
        bm.to_mesh(me)
        bm.free()
        ob = bpy.data.objects.new(me.name, me)
        bpy.context.scene.collection.objects.link(ob)
        # Game matrix (columns: the shape's axes, scaled) in Blender's axes.
        conv = np.array([[-1, 0, 0], [0, 0, -1], [0, 1, 0]], float)
        # Blender local (x, y, z) stands for game local (x, z, y) of the unit shape.
        local = np.array([[-1, 0, 0], [0, 0, -1], [0, 1, 0]], float)
        mb = conv @ m @ np.linalg.inv(local)
        from mathutils import Matrix
        mw = Matrix.Identity(4)
        for r in range(3):
            for c in range(3):
                mw[r][c] = mb[r, c]
        mw.translation = G(*centre)
        ob.matrix_world = mw
        me.materials.append(mat)
        out.append(ob)
    return out


class Baker:
    """The whole house in one Cycles scene: every room's shell (so light stops at walls and
    passes doorways), the furniture occluders, the lamps and the moon at the windows."""

    def __init__(self, h, shells, windows, samples):
        self.h, self.shells = h, shells
        scene = bpy.context.scene
        scene.render.engine = "CYCLES"
        cy = scene.cycles
        cy.device = "CPU"
        cy.seed = 0
        cy.samples = samples
        cy.use_adaptive_sampling = False
        cy.use_denoising = False
        cy.max_bounces = 4
        cy.diffuse_bounces = 3
        cy.glossy_bounces = 0
        cy.transmission_bounces = 0
        cy.transparent_max_bounces = 0
        cy.sample_clamp_indirect = 2.0
        cy.caustics_reflective = cy.caustics_refractive = False
        scene.view_layers[0].cycles.use_denoising = False
        scene.render.threads_mode = "AUTO"
        scene.world = None
        for room, ob in shells.items():
            me = ob.data
            for i, m in enumerate(me.materials):
                me.materials[i] = bake_material(m.name)
        self.occluders = occluder_objects(h)
        self.lamps = []
        for path, pos, intensity, rng, shade, switched in h.lamps():
            colour = (1.0, 1.0, 1.0) if switched else tungsten(shade)
            ob = lamp_object(path.replace("/", "_"), pos, 1.0 if switched else intensity, rng, colour)
            self.lamps.append((path, pos, rng, switched, ob))
        self.moons = []
        for room, wins in windows.items():
            for k, (centre, normal, w, hgt, _) in enumerate(wins):
                self.moons.append((room, centre, moon_object("Moon%s%d" % (room, k), centre, normal, w, hgt)))

    def reaches(self, room, pos, rng):
        """Whether a lamp's range reaches the room's outline."""
        for q in self.h.rects[room]:
            dx = max(q[0] - pos[0], 0, pos[0] - q[1])
            dz = max(q[2] - pos[2], 0, pos[2] - q[3])
            if math.hypot(dx, dz) < rng:
                return True
        return False

    def bake(self, room, side, lit):
        """Bakes the room's shell with the lamps `lit` (path -> bool) and, when `moon`, the moon;
        returns (light RGB float array, covered mask), rows top first."""
        ob = self.shells[room]
        img = bpy.data.images.new("LM_" + room, side, side, alpha=True, float_buffer=True)
        for m in ob.data.materials:
            m.node_tree.nodes["BakeTarget"].image = img
            m.node_tree.nodes.active = m.node_tree.nodes["BakeTarget"]
        ob.data.uv_layers.active = ob.data.uv_layers["Lightmap"]
        for path, pos, rng, switched, lob in self.lamps:
            lob.hide_render = not lit(path, pos, rng, switched)
        for r, centre, mob in self.moons:
            mob.hide_render = not lit("moon", centre, 12.0, False)
        bpy.ops.object.select_all(action="DESELECT")
        ob.select_set(True)
        bpy.context.view_layer.objects.active = ob
        bpy.ops.object.bake(type="DIFFUSE", pass_filter={"DIRECT", "INDIRECT"}, margin=0, use_clear=True,
                            target="IMAGE_TEXTURES")
        px = np.array(img.pixels[:], dtype=np.float32).reshape(side, side, 4)[::-1]
        bpy.data.images.remove(img)
        ob.data.uv_layers.active = ob.data.uv_layers["UVMap"]
        return px[..., :3].astype(np.float64), px[..., 3] > 0.5

    def room_lightmap(self, room, side):
        t0 = time.time()
        rgb, mask = self.bake(room, side, lambda p, pos, rng, sw: (not sw or p == "moon") and self.reaches(room, pos, rng))
        own = [p for p, pos, rng, sw, _ in self.lamps if sw and p.startswith("House/%s/" % room)]
        alpha = None
        if own:
            mono, _ = self.bake(room, side, lambda p, pos, rng, sw: p in own)
            alpha = mono.mean(axis=2)
        return rgb, alpha, mask, own, time.time() - t0


def smooth(values, mask, passes=2):
    """A small blur inside the covered texels (islands lie 3 texels apart, so none bleeds into
    another): takes the sampling noise out."""
    k = np.array([1.0, 2.0, 1.0])
    v = values * mask[..., None] if values.ndim == 3 else values * mask
    w = mask.astype(np.float64)
    for _ in range(passes):
        v, w = blur3(v, k), blur3(w, k)
    w = np.maximum(w, 1e-9)
    out = v / (w[..., None] if values.ndim == 3 else w)
    return np.where(mask[..., None] if values.ndim == 3 else mask, out, 0.0)


def blur3(a, k):
    pad = [(1, 1), (1, 1)] + ([(0, 0)] if a.ndim == 3 else [])
    p = np.pad(a, pad, mode="edge")
    rows = k[0] * p[:-2] + k[1] * p[1:-1] + k[2] * p[2:]
    return (k[0] * rows[:, :-2] + k[1] * rows[:, 1:-1] + k[2] * rows[:, 2:]) / 16.0


def dilate(img, mask, passes=6):
    """Spreads covered texels into the gaps round them, so filtering at island edges reads light,
    not black."""
    img, mask = img.copy(), mask.copy()
    for _ in range(passes):
        acc = np.zeros_like(img)
        cnt = np.zeros(mask.shape)
        for dy, dx in ((-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (-1, 1), (1, -1), (1, 1)):
            m = np.roll(np.roll(mask, dy, 0), dx, 1)
            acc += np.roll(np.roll(img, dy, 0), dx, 1) * m[..., None]
            cnt += m
        grow = (~mask) & (cnt > 0)
        img[grow] = acc[grow] / cnt[grow][:, None]
        mask = mask | grow
    return img


def encode(rgb, alpha, mask):
    """RGBA8 texels: sqrt(light / scale), with the ambient floor added to RGB."""
    light = smooth(rgb, mask) + np.array(AMBIENT)
    a = smooth(alpha, mask) if alpha is not None else np.zeros(mask.shape)
    texels = np.concatenate([np.sqrt(np.clip(light, 0, None) / LIGHTMAP_SCALE), np.sqrt(np.clip(a, 0, None) / LIGHTMAP_SCALE)[..., None]], axis=2)
    texels = dilate(np.where(mask[..., None], texels, 0.0), mask)
    return np.clip(np.round(texels * 255.0), 0, 255).astype(np.uint8)


def write_png(path, rgba):
    """An RGBA8 PNG with no time stamp or other chunk that would change between runs."""
    h, w, _ = rgba.shape
    raw = rgba.reshape(h, w * 4).astype(np.int16)
    sub = np.concatenate([raw[:, :4], (raw[:, 4:] - raw[:, :-4]) % 256], axis=1).astype(np.uint8)
    rows = np.concatenate([np.ones((h, 1), np.uint8), sub], axis=1)  # filter 1 (Sub) on every row
    data = zlib.compress(rows.tobytes(), 9)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) + chunk(b"IDAT", data) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# --- the door leaf and the stone slab ---------------------------------------------------------------
DOOR_SIZE = (1.3, 2.2, 0.08)     # the Door prefab's Leaf collider
KNOB_SQUASH = 1 / 1.4            # doors stand scaled 1.23–1.54 in X: the knob is drawn narrow to stay round


def door_model():
    """A four-panelled wooden door with a brass knob each side: the Leaf's collider, origin at its
    base centre (x across, y up, z through)."""
    w, hgt, t = DOOR_SIZE
    hx, hz = w / 2, t / 2
    mb = MeshBuilder()
    core = 0.022
    mb.box([-hx, 0, -core], [hx, hgt, core], "wood_dark")
    stile, top_rail, lock, bottom = 0.12, (2.06, hgt), (0.92, 1.1), (0, 0.24)
    for s in (-1, 1):
        z0, z1 = sorted((s * core, s * hz))
        members = [(-hx, -hx + stile, 0, hgt), (hx - stile, hx, 0, hgt),
                   (-hx + stile, hx - stile) + top_rail, (-hx + stile, hx - stile) + lock,
                   (-hx + stile, hx - stile) + bottom, (-0.05, 0.05, bottom[1], lock[0]), (-0.05, 0.05, lock[1], top_rail[0])]
        for x0, x1, y0, y1 in members:
            mb.box([x0, y0, z0], [x1, y1, z1], "wood_dark", skip=("+z" if s < 0 else "-z",))
        # Raised fields in the four panels.
        fz0, fz1 = sorted((s * core, s * (core + 0.008)))
        for x0, x1 in ((-hx + stile, -0.05), (0.05, hx - stile)):
            for y0, y1 in ((bottom[1], lock[0]), (lock[1], top_rail[0])):
                mb.box([x0 + 0.04, y0 + 0.04, fz0], [x1 - 0.04, y1 - 0.04, fz1], "wood_dark", skip=("+z" if s < 0 else "-z",))
        knob(mb, s, hx - 0.15, 1.0, hz)
    ob = mb.object("Door")
    uv_box(ob)
    return ob


def knob(mb, s, x, y, face):
    """A brass rose, neck and ball on the face z = s × face, and the keyhole plate below."""
    def disc(z0, z1, r, segs=16):
        prof = [(x + r * KNOB_SQUASH * math.cos(2 * math.pi * k / segs), y + r * math.sin(2 * math.pi * k / segs)) for k in range(segs)]
        lo, hi = sorted((s * z0, s * z1))
        mb.prism(prof, 2, lo, hi, "brass")
    disc(face, face + 0.008, 0.034)
    disc(face + 0.008, face + 0.032, 0.011, 10)
    ball(mb, [x, y, s * (face + 0.055)], 0.025, (KNOB_SQUASH, 1, 1), "brass")
    lo, hi = sorted((s * face, s * (face + 0.004)))
    mb.box([x - 0.022 * KNOB_SQUASH, y - 0.16, lo], [x + 0.022 * KNOB_SQUASH, y - 0.07, hi], "brass", skip=("+z" if s < 0 else "-z",))
    lo, hi = sorted((s * (face + 0.004), s * (face + 0.005)))
    mb.box([x - 0.005, y - 0.14, lo], [x + 0.005, y - 0.11, hi], "black", skip=("+z" if s < 0 else "-z",))


def ball(mb, centre, r, squash, mat, rings=7, segs=14):
    """A sphere of rings and segments (game axes: poles along y), scaled by `squash`."""
    def pt(i, j):
        th, ph = math.pi * i / rings, 2 * math.pi * j / segs
        return [centre[0] + squash[0] * r * math.sin(th) * math.cos(ph), centre[1] + squash[1] * r * math.cos(th),
                centre[2] + squash[2] * r * math.sin(th) * math.sin(ph)]
    for i in range(rings):
        for j in range(segs):
            quad = [pt(i, j), pt(i + 1, j), pt(i + 1, j + 1), pt(i, j + 1)]
            mid = [sum(q[k] for q in quad) / 4 - centre[k] for k in range(3)]
            mb.face(quad, mat, mid)


SLAB_SIZE = (0.3, 2.2, 2.0)      # the stone door's Slab collider (x through, z across)


def stone_slab_model():
    """The stone door: rough stone in three courses, a sigil in old blood on its hall side
    (local +x), all inside the Slab's collider; origin at its base centre."""
    t, hgt, w = SLAB_SIZE
    hx, hz = t / 2, w / 2
    rng = random.Random(hash_name("slab"))
    phases = [rng.uniform(0, 6.283) for _ in range(8)]
    joints = (0.78, 1.52)

    def depth(y, z):
        n = (math.sin(7.1 * y + phases[0]) * math.sin(5.3 * z + phases[1]) + 0.5 * math.sin(13.7 * y + 3.1 * z + phases[2])
             + 0.35 * math.sin(23.0 * z - 11.0 * y + phases[3]))
        d = 0.004 + 0.006 * (n + 1.85) / 3.7
        for j in joints:
            d += 0.012 * max(0.0, 1 - abs(y - j) / 0.025)
        if abs(z) > hz - 0.04 or y > hgt - 0.04 or y < 0.04:
            d *= max(0.0, min(abs(abs(z) - hz), abs(y - hgt), y) / 0.04)
        return d
    mb = MeshBuilder()
    ys = np.linspace(0, hgt, 45)
    zs = np.linspace(-hz, hz, 41)
    for s in (-1, 1):
        for i in range(len(ys) - 1):
            for j in range(len(zs) - 1):
                quad = [(ys[i], zs[j]), (ys[i], zs[j + 1]), (ys[i + 1], zs[j + 1]), (ys[i + 1], zs[j])]
                mb.face([[s * (hx - depth(y, z)), y, z] for y, z in quad], "stone", [s, 0, 0])
    mb.box([-hx, 0, -hz], [hx, hgt, hz], "stone", skip=("-x", "+x"))
    # The sigil: a ring, a star inside it, horns over it.
    cy, cz, r = 1.5, 0.0, 0.34
    x = hx - 0.0015
    segs = 36

    def on_face(y, z):
        return [x, y, z]
    for k in range(segs):
        a0, a1 = 2 * math.pi * k / segs, 2 * math.pi * (k + 1) / segs
        pts = [on_face(cy + rr * math.sin(a), cz + rr * math.cos(a)) for rr, a in ((r - 0.02, a0), (r - 0.02, a1), (r + 0.02, a1), (r + 0.02, a0))]
        mb.face(pts, "blood", [1, 0, 0])
    star = [(cy - r * math.cos(2 * math.pi * k / 5), cz + r * math.sin(2 * math.pi * k / 5)) for k in range(5)]
    for k in range(5):
        (y0, z0), (y1, z1) = star[k], star[(k + 2) % 5]
        ln = math.hypot(y1 - y0, z1 - z0)
        ny, nz = -(z1 - z0) / ln * 0.012, (y1 - y0) / ln * 0.012
        off = 0.0002 * (k + 1)
        mb.face([[x + off, y0 + ny, z0 + nz], [x + off, y1 + ny, z1 + nz], [x + off, y1 - ny, z1 - nz], [x + off, y0 - ny, z0 - nz]], "blood", [1, 0, 0])
    ob = mb.object("StoneDoor")
    uv_box(ob)
    return ob


# --- looking at it ---------------------------------------------------------------------------------
def preview_material(name, lightmap, switch_gain, flat=None):
    """Emission = base colour (texture when there is one) × decoded lightmap (or a `flat` light):
    what the renderer shows."""
    mat = bpy.data.materials.new("preview_" + name)
    mat.use_nodes = True
    nt = mat.node_tree
    nt.nodes.clear()
    out = nt.nodes.new("ShaderNodeOutputMaterial")
    em = nt.nodes.new("ShaderNodeEmission")
    texture_set, colour = None, (0.5, 0.5, 0.5, 1)
    if name in common.MATERIALS:
        texture_set, colour = common.MATERIALS[name][0], common.MATERIALS[name][1]
    base = nt.nodes.new("ShaderNodeRGB")
    path = os.path.join(common.TEXTURES, "%s_color.png" % texture_set) if texture_set else None
    if path and os.path.exists(path):
        uvn = nt.nodes.new("ShaderNodeUVMap")
        uvn.uv_map = "UVMap"
        tex = nt.nodes.new("ShaderNodeTexImage")
        tex.image = bpy.data.images.load(path, check_existing=True)
        nt.links.new(uvn.outputs[0], tex.inputs[0])
        tint = nt.nodes.new("ShaderNodeMixRGB")
        tint.blend_type = "MULTIPLY"
        tint.inputs[0].default_value = 1.0
        nt.links.new(tex.outputs[0], tint.inputs[1])
        tint.inputs[2].default_value = colour
        base_out = tint.outputs[0]
    else:
        fallback = ALBEDO.get(texture_set or name, colour[:3])
        base.outputs[0].default_value = (*fallback[:3], 1) if texture_set else colour
        base_out = base.outputs[0]
    if flat is not None:
        mul = nt.nodes.new("ShaderNodeVectorMath")
        mul.operation = "SCALE"
        mul.inputs["Scale"].default_value = flat
        nt.links.new(base_out, mul.inputs[0])
        nt.links.new(mul.outputs[0], em.inputs["Color"])
        nt.links.new(em.outputs[0], out.inputs[0])
        return mat
    uv1 = nt.nodes.new("ShaderNodeUVMap")
    uv1.uv_map = "Lightmap"
    lm = nt.nodes.new("ShaderNodeTexImage")
    lm.image = lightmap
    lm.interpolation = "Linear"
    nt.links.new(uv1.outputs[0], lm.inputs[0])
    sq = nt.nodes.new("ShaderNodeVectorMath")
    sq.operation = "MULTIPLY"
    nt.links.new(lm.outputs["Color"], sq.inputs[0])
    nt.links.new(lm.outputs["Color"], sq.inputs[1])
    sc = nt.nodes.new("ShaderNodeVectorMath")
    sc.operation = "SCALE"
    sc.inputs["Scale"].default_value = LIGHTMAP_SCALE
    nt.links.new(sq.outputs[0], sc.inputs[0])
    light = sc.outputs[0]
    if switch_gain:
        a2 = nt.nodes.new("ShaderNodeMath")
        a2.operation = "POWER"
        a2.inputs[1].default_value = 2.0
        nt.links.new(lm.outputs["Alpha"], a2.inputs[0])
        g = nt.nodes.new("ShaderNodeMath")
        g.operation = "MULTIPLY"
        g.inputs[1].default_value = LIGHTMAP_SCALE * switch_gain
        nt.links.new(a2.outputs[0], g.inputs[0])
        add = nt.nodes.new("ShaderNodeVectorMath")
        add.operation = "ADD"
        nt.links.new(light, add.inputs[0])
        nt.links.new(g.outputs[0], add.inputs[1])
        light = add.outputs[0]
    mul = nt.nodes.new("ShaderNodeVectorMath")
    mul.operation = "MULTIPLY"
    nt.links.new(base_out, mul.inputs[0])
    nt.links.new(light, mul.inputs[1])
    nt.links.new(mul.outputs[0], em.inputs["Color"])
    emissive = common.MATERIALS.get(name, (None, None, None, None, None))[4]
    if emissive:
        add = nt.nodes.new("ShaderNodeVectorMath")
        add.operation = "ADD"
        nt.links.new(mul.outputs[0], add.inputs[0])
        add.inputs[1].default_value = emissive
        nt.links.new(add.outputs[0], em.inputs["Color"])
    nt.links.new(em.outputs[0], out.inputs[0])
    return mat


def preview(h, shells, names, rooms, slab):
    """Renders each room from inside at eye height, every baked shell lit by its lightmap alone
    (the switched lamps at their starting intensity), to /tmp/house_shell_<Room>_<n>.png."""
    scene = bpy.context.scene
    for o in scene.objects:
        o.hide_render = True
    for room, ob in shells.items():
        path = os.path.join(LIGHTMAP_DIR, room + ".png")
        if not os.path.exists(path):
            continue
        lm = bpy.data.images.load(path)
        lm.colorspace_settings.name = "Non-Color"
        lm.alpha_mode = "CHANNEL_PACKED"
        gain = 0.0
        own = sorted(p for p, _, intensity, _, _, sw in h.lamps() if sw and p.startswith("House/%s/" % room))
        if own:
            gain = [intensity for p, _, intensity, _, _, sw in h.lamps() if p == own[0]][0]
        for i, n in enumerate(names[room]):
            ob.data.materials[i] = preview_material(n, lm, gain)
        ob.hide_render = False
    # The slab where it stands, lit evenly and dimly (it is lit at run time).
    o, m, t, _ = h.by_path["Doors/StoneDoorFrame/StoneDoor/Slab"]
    slab.location = G(*(t - m @ np.array([0, SLAB_SIZE[1] / 2, 0])))
    slab.rotation_euler = (0, 0, math.radians(-90))  # the frame's yaw of 90°
    slab.hide_render = False
    slab.data.materials[0] = preview_material("stone", None, 0.0, flat=0.12)
    if len(slab.data.materials) > 1:
        slab.data.materials[1] = preview_material("blood", None, 0.0, flat=0.12)
    cam = bpy.data.objects.get("PreviewCamera")
    if cam is None:
        cam = bpy.data.objects.new("PreviewCamera", bpy.data.cameras.new("PreviewCamera"))
        scene.collection.objects.link(cam)
    cam.data.lens_unit = "FOV"
    cam.data.sensor_fit = "HORIZONTAL"
    cam.data.angle = math.radians(70)
    cam.data.clip_start = 0.05
    scene.camera = cam
    scene.world = None
    scene.cycles.samples = 8
    scene.render.resolution_x, scene.render.resolution_y = 800, 450
    scene.view_settings.view_transform = "Standard"
    scene.display_settings.display_device = "sRGB"
    out = []
    for room in rooms:
        for k, (eye, target) in enumerate(preview_views(h, room)):
            cam.location = G(*eye)
            cam.rotation_mode = "QUATERNION"
            cam.rotation_quaternion = (G(*target) - G(*eye)).to_track_quat("-Z", "Y")
            scene.render.filepath = "/tmp/house_shell_%s_%d.png" % (room, k)
            bpy.ops.render.render(write_still=True)
            out.append(scene.render.filepath)
    return out


def model_preview(ob, name):
    """A moving part (door leaf, slab) under a plain lamp, from the front and a little aside."""
    scene = bpy.context.scene
    lo = [min((ob.matrix_world @ v.co)[i] for v in ob.data.vertices) for i in range(3)]
    hi = [max((ob.matrix_world @ v.co)[i] for v in ob.data.vertices) for i in range(3)]
    centre = Vector([(a + b) / 2 for a, b in zip(lo, hi)])
    sun = bpy.data.objects.new("PreviewSun", bpy.data.lights.new("PreviewSun", "SUN"))
    sun.data.energy = 3.0
    scene.collection.objects.link(sun)
    sun.rotation_euler = (math.radians(50), 0, math.radians(-30))
    world = bpy.data.worlds.new("PreviewWorld")
    world.color = (0.15, 0.15, 0.15)
    scene.world = world
    cd = bpy.data.cameras.new("ModelCamera")
    cam = bpy.data.objects.new("ModelCamera", cd)
    scene.collection.objects.link(cam)
    cd.lens_unit = "FOV"
    cd.angle = math.radians(40)
    scene.camera = cam
    cam.location = centre + Vector((1.6, -4.2, 0.4))
    cam.rotation_mode = "QUATERNION"
    cam.rotation_quaternion = (centre - cam.location).to_track_quat("-Z", "Y")
    scene.cycles.samples = 16
    scene.cycles.use_denoising = False
    scene.render.resolution_x, scene.render.resolution_y = 500, 600
    scene.render.filepath = "/tmp/house_shell_%s.png" % name
    bpy.ops.render.render(write_still=True)
    for o in (sun, cam):
        bpy.data.objects.remove(o)
    scene.world = None
    return scene.render.filepath


def preview_views(h, room):
    """Looks from the room's tester place at eye height: to its far corner and back, and any of
    PREVIEW_VIEWS."""
    x, z = house.WAYPOINTS[room]
    eye_y = h.floor_top(room, x, z) + 1.6
    q = h.rects[room][0]
    corners = [(q[0] + 0.3, q[2] + 0.3), (q[1] - 0.3, q[2] + 0.3), (q[0] + 0.3, q[3] - 0.3), (q[1] - 0.3, q[3] - 0.3)]
    far = max(corners, key=lambda c: (c[0] - x) ** 2 + (c[1] - z) ** 2)
    back = (2 * x - far[0], 2 * z - far[1])
    views = [((x, eye_y, z), (far[0], eye_y - 0.5, far[1])), ((x, eye_y, z), (back[0], eye_y - 0.4, back[1]))]
    return views + PREVIEW_VIEWS.get(room, [])


PREVIEW_VIEWS = {
    "Hall": [((5.5, house.FLOOR + 1.6, 5.5), (5.5, house.HIGH + 1.0, 11)), ((-8, house.FLOOR + 1.6, 2), (-13, house.FLOOR + 1.2, 0))],
    "RitualRoom": [((5.5, house.HIGH + 1.6, 11.6), (5.5, house.HIGH, 13.5)), ((5.5, house.HIGH + 1.6, 14.6), (5.5, house.HIGH + 1.0, 11))],
    "Corridor": [((-3.5, house.FLOOR + 1.6, -1.6), (-1.8, house.FLOOR + 0.4, -3))],
}


# --- the dressing file -------------------------------------------------------------------------------
def dressing(h):
    """What puts the shells on the house: a shell object under each room, the old grey boxes of
    floors and walls stripped (their colliders stay), the stone slab and the front door dressed."""
    adds = []
    for room in h.rooms:
        if not os.path.exists(os.path.join(MODEL_DIR, room + ".glb")):
            continue  # not built yet: the room keeps its grey boxes' look
        a = {"parent": "House/" + room, "name": room + "Shell", "position": [0, 0, 0], "model": "models/house/%s.glb" % room}
        own = sorted(p for p, *_, sw in h.lamps() if sw and p.startswith("House/%s/" % room))
        if own:
            a["switchLight"] = own[0]
        adds.append(a)
    built = [a["parent"].split("/")[1] for a in adds]
    if len(built) == len(h.rooms):
        strips = ["House/Floors/*", "House/Walls/*", LIGHTNING_WINDOW]
    else:
        # Walls are shared by two rooms: they keep their boxes until every room has its shell.
        strips = sorted("House/Floors/" + b.name for b in h.floors
                        if any(b.name.startswith(r + "Floor") or b.name in h.loose.get(r, []) for r in built))
        strips += [LIGHTNING_WINDOW] if "Hall" in built else []
    door = h.front_door
    size = [door.hi[i] - door.lo[i] for i in range(3)]
    front = {"model": "models/house/Door.glb", "offset": [0, -round(size[1] / 2, 4), 0], "rotation": [0, 90, 0],
             "scale": [round(size[2] / DOOR_SIZE[0], 4), round(size[1] / DOOR_SIZE[1], 4), round(size[0] / DOOR_SIZE[2], 4)]}
    return {
        "add": adds,
        "strip": strips,
        "dress": {"Doors/StoneDoorFrame/StoneDoor/Slab": {"model": "models/house/StoneDoor.glb", "offset": [0, -SLAB_SIZE[1] / 2, 0]},
                  "House/Walls/FrontDoor": front},
    }


def dressing_text(d):
    """The dressing as JSON with one entry a line (diffs stay readable)."""
    one = lambda x: json.dumps(x, sort_keys=True)
    lines = ["{", ' "add": [']
    lines += ["  %s%s" % (one(a), "," if i < len(d["add"]) - 1 else "") for i, a in enumerate(d["add"])]
    lines += [" ],", ' "dress": {']
    items = sorted(d["dress"].items())
    lines += ["  %s: %s%s" % (one(k), one(v), "," if i < len(items) - 1 else "") for i, (k, v) in enumerate(items)]
    lines += [" },", ' "strip": %s' % one(d["strip"]), "}", ""]
    text = "\n".join(lines)
    assert json.loads(text) == d
    return text


def triangles(ob):
    return sum(len(p.vertices) - 2 for p in ob.data.polygons)


def main():
    opts = args()
    rooms = None
    samples = 512
    for i, a in enumerate(opts):
        if a == "--rooms":
            rooms = opts[i + 1].split(",")
        if a == "--samples":
            samples = int(opts[i + 1])
    bake, look = "--no-bake" not in opts, "--preview" in opts
    reset()
    t0 = time.time()
    h = House()
    rooms = rooms or h.rooms
    unknown = [r for r in rooms if r not in h.rooms]
    if unknown:
        raise SystemExit("house_shell: no room %s (rooms: %s)" % (", ".join(unknown), ", ".join(h.rooms)))

    # The door leaf and the slab go out first: they move, so they take no part in the bake.
    for build, name in ((door_model, "Door"), (stone_slab_model, "StoneDoor")):
        ob = build()
        export_glb(os.path.join(MODEL_DIR, name + ".glb"), [ob])
        print("%s: %d triangles" % (name, triangles(ob)))
        if look:
            if name == "Door":   # as the house scales its doors in X
                ob.scale = (1.54, 1, 1)
                print("preview", model_preview(ob, name + "154"))
                ob.scale = (1.23, 1, 1)
                print("preview", model_preview(ob, name + "123"))
                ob.scale = (1, 1, 1)
            print("preview", model_preview(ob, name))
        if name == "StoneDoor" and look:
            slab = ob
            slab.hide_render = True
        else:
            bpy.data.objects.remove(ob)

    shells, windows, names, sides = {}, {}, {}, {}
    for room in h.rooms:
        sb = ShellBuilder(h, room)
        ob = sb.build()
        uv_box(ob)
        shells[room], windows[room] = ob, sb.windows
        names[room] = [m.name for m in ob.data.materials]
    for room in rooms:
        ob = shells[room]
        sides[room] = lightmap_uv(ob)
        export_glb(os.path.join(MODEL_DIR, room + ".glb"), [ob],
                   {room: {"lightmap": "../../textures/lightmaps/%s.png" % room, "lightmapScale": LIGHTMAP_SCALE}})
        print("%s: %d triangles, lightmap %d×%d" % (room, triangles(ob), sides[room], sides[room]))
    os.makedirs(os.path.dirname(DRESSING), exist_ok=True)
    with open(DRESSING, "w") as f:
        f.write(dressing_text(dressing(h)))
    print("wrote", os.path.relpath(DRESSING, ROOT), "(%.1f s)" % (time.time() - t0))
    if not bake:
        return
    baker = Baker(h, shells, windows, samples)
    total = 0.0
    for room in rooms:
        rgb, alpha, mask, own, secs = baker.room_lightmap(room, sides[room])
        total += secs
        path = os.path.join(LIGHTMAP_DIR, room + ".png")
        texels = encode(rgb, alpha, mask)
        write_png(path, texels)
        if look:
            for k, name in ((slice(0, 3), "rgb"), (slice(3, 4), "alpha")):
                view = np.concatenate([np.repeat(texels[..., k], 3 // (k.stop - k.start), axis=2), np.full(mask.shape + (1,), 255, np.uint8)], axis=2)
                write_png("/tmp/house_shell_%s_lightmap_%s.png" % (room, name), view)
        print("%s: baked in %.1f s, %s, %d KB%s" % (room, secs, "%d×%d" % mask.shape, os.path.getsize(path) // 1024,
                                                   ", alpha: " + ", ".join(own) if own else ""))
    print("baked %d rooms in %.1f s" % (len(rooms), total))
    if look:
        for p in preview(h, shells, names, rooms, slab):
            print("preview", p)


if __name__ == "__main__":
    main()
