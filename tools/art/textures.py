"""Bakes the material library's tiling texture sets to assets/textures/<set>_{color,normal,mr}.png.

    blender -b --factory-startup -P tools/art/textures.py -- [--size-scale F] [--only a,b] [--out DIR]
                                                            [--preview out.png]

Each set is a Cycles shader graph over the plane's UVs, baked onto a plane one repeat (TILE metres)
wide: base colour as the DIFFUSE colour pass, the tangent-space normal from a Bump node (OpenGL:
green is +V), and glTF metallic-roughness (R 255, G roughness, B metal) through an emission bake.
Every pattern is periodic over the unit square (cells counted in whole numbers, noise taken on a
torus in 4D), so the maps tile without seams. Seeds are fixed and the PNGs are written here, so
the same script gives the same bytes.

--preview renders every set tiled 3x3 under a warm lamp, in the order of SETS, to a PNG.
"""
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

TAU = 2 * math.pi

# ---------------------------------------------------------------------------------------------
# A small expression layer over shader nodes: F is a float socket, C a colour socket, and
# arithmetic on them adds Math / Mix nodes to the material being built.

_tree = None


def _node(kind, **props):
    n = _tree.nodes.new(kind)
    for k, val in props.items():
        setattr(n, k, val)
    return n


def _feed(sock, val):
    if isinstance(val, (F, C)):
        _tree.links.new(val.out, sock)
    elif isinstance(val, (tuple, list)):
        sock.default_value = tuple(val) + ((1.0,) if len(val) == 3 and len(sock.default_value) == 4 else ())
    else:
        sock.default_value = val


class F:
    def __init__(self, out):
        self.out = out

    def __add__(self, o): return op("ADD", self, o)
    def __radd__(self, o): return op("ADD", o, self)
    def __sub__(self, o): return op("SUBTRACT", self, o)
    def __rsub__(self, o): return op("SUBTRACT", o, self)
    def __mul__(self, o): return op("MULTIPLY", self, o)
    def __rmul__(self, o): return op("MULTIPLY", o, self)
    def __truediv__(self, o): return op("DIVIDE", self, o)
    def __rtruediv__(self, o): return op("DIVIDE", o, self)
    def __neg__(self): return op("MULTIPLY", self, -1.0)


class C:
    def __init__(self, out):
        self.out = out


def op(name, *args, clamp=False):
    n = _node("ShaderNodeMath", operation=name, use_clamp=clamp)
    for i, a in enumerate(args):
        _feed(n.inputs[i], a)
    return F(n.outputs[0])


def floor(x): return op("FLOOR", x)
def fract(x): return op("FRACT", x)
def fabs(x): return op("ABSOLUTE", x)
def fmin(a, b): return op("MINIMUM", a, b)
def fmax(a, b): return op("MAXIMUM", a, b)
def sin(x): return op("SINE", x)
def cos(x): return op("COSINE", x)
def sqrt(x): return op("SQRT", x)
def powf(x, e): return op("POWER", x, e)
def atan2(y, x): return op("ARCTAN2", y, x)
def clamp01(x): return op("ADD", x, 0.0, clamp=True)
def wrap(x, n): return op("WRAP", x, n, 0.0)  # x mod n, for whole-number cell indices
def gt(x, t): return op("GREATER_THAN", x, t)


def edge(x):
    """Distance of x to the nearest whole number (0 at cell borders, 0.5 in the middle)."""
    f = fract(x)
    return fmin(f, 1 - f)


def smooth(x, e0, e1):
    """0 below e0, 1 above e1, a smoothstep between (or the reverse when e0 > e1)."""
    n = _node("ShaderNodeMapRange", interpolation_type="SMOOTHSTEP", clamp=True)
    _feed(n.inputs["Value"], x)
    if e0 > e1:
        e0, e1 = e1, e0
        n.inputs["To Min"].default_value, n.inputs["To Max"].default_value = 1.0, 0.0
    n.inputs["From Min"].default_value, n.inputs["From Max"].default_value = e0, e1
    return F(n.outputs["Result"])


def lerp(a, b, t):
    return a + (b - a) * t


def mix(a, b, t, blend="MIX"):
    n = _node("ShaderNodeMixRGB", blend_type=blend)
    _feed(n.inputs["Fac"], t)
    _feed(n.inputs["Color1"], a)
    _feed(n.inputs["Color2"], b)
    return C(n.outputs[0])


def shade(c, f):
    """Colour c times a brightness f."""
    return mix(c, C(_grey(f)), 1.0, "MULTIPLY")


def _grey(f):
    n = _node("ShaderNodeCombineXYZ")
    for i in range(3):
        _feed(n.inputs[i], f)
    return n.outputs[0]


def ramp(t, stops):
    """A colour ramp: stops are (position, (r, g, b)) in linear colour."""
    n = _node("ShaderNodeValToRGB")
    el = n.color_ramp.elements
    while len(el) < len(stops):
        el.new(0.5)
    for e, (pos, col) in zip(el, stops):
        e.position = pos
        e.color = (*col, 1.0)
    _feed(n.inputs[0], t)
    return C(n.outputs[0])


def channel(c, i):
    n = _node("ShaderNodeSeparateXYZ")
    _feed(n.inputs[0], c)
    return F(n.outputs[i])


# Periodic noise: the unit square wrapped onto a torus in 4D, (u, v) -> (ru cos, ru sin, rv cos,
# rv sin) of 2*pi*(u, v); a radius of f / 2pi gives about f features a repeat.

_trig = {}


def _torus(x):
    key = x.out.as_pointer(), x.out.identifier, id(_tree)
    if key not in _trig:
        a = x * TAU
        _trig[key] = (cos(a), sin(a))
    return _trig[key]


def _seed_offsets(seed):
    r = random.Random(seed * 7919 + 13)
    return [r.uniform(-40, 40) for _ in range(4)]


def _torus_coords(u, v, fu, fv, seed, shift):
    cu, su = _torus(u)
    cv, sv = _torus(v)
    ru, rv = fu / TAU, fv / TAU
    off = _seed_offsets(seed)
    xs = [cu * ru + off[0], su * ru + off[1], cv * rv + off[2], sv * rv + off[3]]
    if shift is not None:
        xs = [xs[0] + shift, xs[1], xs[2] + shift * 0.7, xs[3] - shift * 1.3]
    vec = _node("ShaderNodeCombineXYZ")
    for i in range(3):
        _feed(vec.inputs[i], xs[i])
    return vec.outputs[0], xs[3]


def noise(u, v, fu, fv=None, detail=3.0, rough=0.5, seed=0, shift=None, distort=0.0):
    """Periodic fractal noise about fu x fv features a repeat; returns (value ~0..1, colour)."""
    vec, w = _torus_coords(u, v, fu, fv if fv is not None else fu, seed, shift)
    n = _node("ShaderNodeTexNoise", noise_dimensions="4D")
    _tree.links.new(vec, n.inputs["Vector"])
    _feed(n.inputs["W"], w)
    n.inputs["Scale"].default_value = 1.0
    n.inputs["Detail"].default_value = detail
    n.inputs["Roughness"].default_value = rough
    n.inputs["Distortion"].default_value = distort
    return F(n.outputs["Fac"]), C(n.outputs["Color"])


def cells(u, v, count, seed=0, feature="F1", shift=None, randomness=1.0):
    """Periodic Voronoi cells, about `count` across a repeat: (distance, cell colour)."""
    vec, w = _torus_coords(u, v, count, count, seed, shift)
    n = _node("ShaderNodeTexVoronoi", voronoi_dimensions="4D", feature=feature)
    _tree.links.new(vec, n.inputs["Vector"])
    _feed(n.inputs["W"], w)
    n.inputs["Scale"].default_value = 1.0
    n.inputs["Randomness"].default_value = randomness
    return F(n.outputs["Distance"]), (C(n.outputs["Color"]) if feature != "DISTANCE_TO_EDGE" else None)


def cracks(u, v, count, seed, wobble_count, wobble_seed, wobble, width):
    """Hairline cracks along the edges of about `count` wobbled cells: 1 on a crack, 0 away."""
    bend, _ = noise(u, v, wobble_count, wobble_count, detail=3, seed=wobble_seed)
    crack, _ = cells(u, v, count, seed=seed, feature="DISTANCE_TO_EDGE", shift=bend * wobble)
    return smooth(crack, width, 0.0)


def rand(a, b=0.0, seed=0):
    """A random 0..1 value for a cell index pair (whole numbers)."""
    n = _node("ShaderNodeTexWhiteNoise", noise_dimensions="3D")
    vec = _node("ShaderNodeCombineXYZ")
    _feed(vec.inputs[0], a)
    _feed(vec.inputs[1], b)
    vec.inputs[2].default_value = seed * 1.618 + 0.5
    _tree.links.new(vec.outputs[0], n.inputs["Vector"])
    return F(n.outputs["Value"])


def uv():
    tc = _node("ShaderNodeTexCoord")
    sep = _node("ShaderNodeSeparateXYZ")
    _tree.links.new(tc.outputs["UV"], sep.inputs[0])
    return F(sep.outputs[0]), F(sep.outputs[1])


# ---------------------------------------------------------------------------------------------
# The sets. Each returns its colour (linear), roughness, metal and height (metres, across a plane
# one repeat wide). Colours stay in a lived-in range: nothing near pure white or black.

def _wood_grain(u, v, light, dark, rings, seed, shift=None, across=40.0):
    """Grain running along u: growth rings gently bent by noise (a sharp dark edge where late
    wood starts), long streaks and fine pores; returns colour, tone 0..1 and the pores."""
    bend, _ = noise(u, v, 2, across * 0.3, detail=2, seed=seed, shift=shift)
    ring = fract(v * rings + bend * 2.5)
    late = smooth(ring, 0.55, 0.95)
    streak, _ = noise(u, v, 3, across * 4, detail=3, rough=0.6, seed=seed + 1, shift=shift)
    pores, _ = noise(u, v, 24, across * 10, detail=1, seed=seed + 2, shift=shift)
    t = clamp01(0.62 + (streak - 0.5) * 1.6 + (pores - 0.5) * 0.5 - late * 0.35)
    return ramp(t, [(0.0, dark), (0.55, lerp3(dark, light, 0.55)), (1.0, light)]), t, pores


def lerp3(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def wood_floor(u, v):
    rows = 12  # 1.6 m / 12 = 13.3 cm boards
    tile = common.TILE["wood_floor"]
    row = floor(v * rows)
    vloc = fract(v * rows)
    per_row = 1 + gt(rand(row, 1, seed=2), 0.45)  # boards 1.6 m or 0.8 m long
    pos = u * per_row + rand(row, 0, seed=1)
    seg = wrap(floor(pos), per_row)
    board = rand(row, seg, seed=3)
    tone = rand(row, seg, seed=4)
    col, t, pores = _wood_grain(u, v, (0.12, 0.066, 0.033), (0.035, 0.018, 0.009), rows * 3, 5,
                                shift=board * 50, across=rows * 4)
    col = shade(col, 0.6 + tone * 0.7)
    col = mix(col, (0.1, 0.07, 0.05), smooth(board, 0.6, 1.0) * 0.5)  # some boards greyer, weathered
    # dust and scuffs: wide patches a little paler and duller
    dust, _ = noise(u, v, 6, 6, detail=5, rough=0.6, seed=8)
    dusty = smooth(dust, 0.48, 0.7)
    col = mix(col, (0.12, 0.095, 0.07), dusty * 0.3)
    d = fmin(edge(v * rows) * (tile / rows), edge(pos) * (tile / per_row))
    gap = smooth(d, 0.0022, 0.0008)
    col = mix(col, (0.018, 0.012, 0.008), gap)
    height = smooth(d, 0.0, 0.005) * 0.0012 + t * 0.0002 + (tone - 0.5) * 0.0004
    rough = clamp01(0.5 + pores * 0.25 + dusty * 0.25 + gap * 0.3 - t * 0.1)
    return col, rough, 0.0, height


def _furniture_wood(u, v, light, dark, seed):
    col, t, pores = _wood_grain(u, v, light, dark, 14, seed, across=30)
    blotch, _ = noise(u, v, 4, 4, detail=3, seed=seed + 3)
    col = shade(col, 0.85 + blotch * 0.3)
    height = t * 0.0003 + pores * 0.0002
    rough = clamp01(0.45 + pores * 0.3 + blotch * 0.15)
    return col, rough, 0.0, height


def wood_dark(u, v):
    return _furniture_wood(u, v, (0.12, 0.06, 0.03), (0.035, 0.017, 0.009), 11)


def wood_light(u, v):
    return _furniture_wood(u, v, (0.42, 0.27, 0.14), (0.2, 0.11, 0.05), 12)


def wood_painted(u, v):
    # Old cream gloss over wood: the grain shows through as a faint ripple, brush marks run with
    # it, grime gathers in patches and a few chips show the undercoat and bare wood.
    wood, t, pores = _wood_grain(u, v, (0.2, 0.13, 0.08), (0.09, 0.06, 0.04), 14, 13, across=30)
    streak, _ = noise(u, v, 3, 60, detail=2, seed=14)  # brush strokes along the grain (u)
    paint = shade(mix((0.46, 0.43, 0.34), (0.42, 0.4, 0.32), streak), 0.88 + t * 0.16)
    chip, _ = noise(u, v, 24, 24, detail=4, rough=0.6, seed=15)
    wear, _ = noise(u, v, 3, 3, detail=2, seed=17)
    chipped = chip + smooth(wear, 0.45, 0.65) * 0.06
    under = smooth(chipped, 0.7, 0.71)  # the undercoat, a paler grey
    bare = smooth(chipped, 0.74, 0.75)
    grime, _ = noise(u, v, 3, 3, detail=3, seed=16)
    paint = mix(paint, (0.25, 0.23, 0.17), smooth(grime, 0.45, 0.7) * 0.4)
    col = mix(mix(paint, (0.36, 0.35, 0.31), under), wood, bare)
    height = (1 - under) * 0.0002 + (1 - bare) * 0.0002 + streak * 0.0001 + t * 0.0001
    rough = clamp01(lerp(0.45, 0.75, under) + streak * 0.1 + smooth(grime, 0.45, 0.7) * 0.15)
    return col, rough, 0.0, height


def plaster(u, v):
    big, _ = noise(u, v, 3, 3, detail=5, rough=0.55, seed=21)
    fine, _ = noise(u, v, 60, 60, detail=2, seed=22)
    col = mix((0.5, 0.46, 0.37), (0.58, 0.55, 0.45), big)
    # damp: a few brown tide-marked patches
    damp, _ = noise(u, v, 5, 5, detail=4, rough=0.55, seed=23)
    wet = smooth(damp, 0.54, 0.68)
    rim = smooth(damp, 0.6, 0.615) * smooth(damp, 0.64, 0.625)
    col = mix(col, (0.4, 0.34, 0.24), wet * 0.3)
    col = mix(col, (0.32, 0.26, 0.17), rim * 0.2)
    cracked = cracks(u, v, 4, 24, 12, 25, 0.6, 0.005) * smooth(big, 0.58, 0.66)
    col = mix(col, (0.22, 0.19, 0.14), cracked * 0.6)
    height = fine * 0.0006 + big * 0.001 - cracked * 0.0008
    rough = clamp01(0.85 + fine * 0.1 - wet * 0.1)
    return col, rough, 0.0, height


def _paper(u, v, col, seed):
    """What every wallpaper shares: yellowing, damp stains, a seam every 50 cm with a lifted edge."""
    age, _ = noise(u, v, 3, 3, detail=4, seed=seed)
    col = mix(col, (0.42, 0.36, 0.24), smooth(age, 0.4, 0.75) * 0.35)
    damp, _ = noise(u, v, 2, 2.5, detail=5, rough=0.6, seed=seed + 1)
    stain = smooth(damp, 0.6, 0.68)
    rim = smooth(damp, 0.6, 0.625) * smooth(damp, 0.66, 0.64)
    col = mix(col, (0.32, 0.26, 0.17), stain * 0.3 + rim * 0.15)
    seam_d = edge(u * 2)  # two strips a metre
    peel, _ = noise(u, v, 2, 6, detail=3, seed=seed + 2)
    lifted = smooth(seam_d, 0.008, 0.001) * smooth(peel, 0.55, 0.62)
    seam = smooth(seam_d, 0.0016, 0.0004)
    col = mix(col, (0.16, 0.13, 0.09), seam * 0.4 + lifted * 0.2)
    fibre, _ = noise(u, v, 150, 150, detail=1, seed=seed + 3)
    height = fibre * 0.00006 + lifted * 0.0009 - seam * 0.0002
    rough = clamp01(0.8 + fibre * 0.1 - stain * 0.05)
    return col, rough, 0.0, height


def wallpaper_stripe(u, v):
    # One 50 cm repeat holds three olive stripes 7 cm wide, each cream gap split by a thin
    # burgundy pinstripe, with a faint row of dots down the olive.
    x = fract(u * 6)  # 1/6 m: stripe and gap
    band = smooth(x, 0.0, 0.006) * smooth(x, 0.42, 0.414)
    col = mix((0.44, 0.43, 0.33), (0.26, 0.28, 0.17), band)
    pin = smooth(fabs(x - 0.71), 0.012, 0.006)
    col = mix(col, (0.3, 0.15, 0.1), pin * 0.55)
    dots = smooth(fabs(x - 0.21), 0.03, 0.015) * smooth(edge(v * 50), 0.2, 0.1)
    col = mix(col, (0.33, 0.34, 0.23), dots)
    return _paper(u, v, col, 31)


def _flower(x, y, petals, radius):
    """A flower shape centred at (0, 0): petal mask, centre mask, and angle-free ring distance."""
    r = sqrt(x * x + y * y)
    a = atan2(y, x)
    lobe = fabs(cos(a * (petals / 2.0)))
    outline = radius * (0.45 + 0.55 * lobe)
    petal = smooth(r - outline, 0.004, -0.004)
    centre = smooth(r, radius * 0.26, radius * 0.2)
    vein = smooth(fabs(r - outline * 0.65), 0.006, 0.002) * petal
    return petal, centre, vein, r


def _leaf(x, y, dx, dy, angle, length, width):
    """A pointed leaf from (dx, dy) along `angle`: its mask and its midrib."""
    ca, sa = math.cos(angle), math.sin(angle)
    px, py = x - dx, y - dy
    along = px * ca + py * sa
    across = py * ca - px * sa
    t = along / length  # 0 at the stalk, 1 at the tip
    half = width * 4 * fmax(t * (1 - t), 0.0)
    mask = smooth(fabs(across) - half, 0.0015, -0.0015)
    rib = smooth(fabs(across), 0.0012, 0.0004) * mask
    return mask, rib


def wallpaper_floral(u, v):
    # Flowers on a half-drop grid, 4 a metre each way (every other column half a step down), each
    # on a winding stem with two pointed leaves; small buds in between on a grid of their own.
    n = 4
    cx = floor(u * n)
    y = v * n + wrap(cx, 2) * 0.5
    lx = (fract(u * n) - 0.5) / n
    ly = (fract(y) - 0.5) / n
    petal, centre, vein, r = _flower(lx, ly, 5, 0.065)
    bcx = floor(u * n + 0.5)
    by_ = v * n + wrap(bcx, 2) * 0.5 + 0.5
    bx = (fract(u * n + 0.5) - 0.5) / n
    by = (fract(by_) - 0.5) / n
    bud, bcentre, _, br = _flower(bx, by, 4, 0.022)
    stem_x = sin(ly * (TAU * n)) * 0.025
    stem = smooth(fabs(lx - stem_x), 0.0028, 0.0016)
    leaf_a, rib_a = _leaf(lx, ly, 0.008, -0.06, -0.5, 0.075, 0.016)
    leaf_b, rib_b = _leaf(lx, ly, -0.012, 0.075, 2.4, 0.07, 0.015)
    leaf = fmax(leaf_a, leaf_b) * (1 - petal)
    rib = fmax(rib_a, rib_b) * (1 - petal)
    ground_n, _ = noise(u, v, 30, 30, detail=2, seed=41)
    damask = smooth(fabs(sin(u * (TAU * 16)) * sin(v * (TAU * 16))), 0.75, 0.9) * 0.5
    col = mix((0.24, 0.22, 0.13), (0.27, 0.25, 0.15), ground_n)  # dark olive ground
    col = mix(col, (0.28, 0.26, 0.16), damask)
    col = mix(col, (0.2, 0.2, 0.11), stem * (1 - petal))
    col = mix(col, (0.28, 0.31, 0.17), leaf)
    col = mix(col, (0.21, 0.23, 0.12), rib)
    col = mix(col, (0.5, 0.36, 0.27), petal)  # faded dusty rose
    col = mix(col, (0.4, 0.26, 0.2), vein * 0.7)
    col = mix(col, (0.5, 0.4, 0.2), centre)
    col = mix(col, (0.45, 0.4, 0.28), bud * (1 - bcentre))
    col = mix(col, (0.5, 0.36, 0.27), bcentre)
    return _paper(u, v, col, 42)


def wallpaper_pastel(u, v):
    # A child's paper: pale pink ground, rows of small blue dots and little four-point stars.
    n = 6
    y = v * n
    row = floor(y)
    x = u * n + wrap(row, 2) * 0.5
    lx, ly = fract(x) - 0.5, fract(y) - 0.5
    r = sqrt(lx * lx + ly * ly)
    star_r = 0.28 * (0.35 + 0.65 * powf(fabs(cos(atan2(ly, lx) * 2)), 3))
    star = smooth(r - star_r, 0.015, -0.015)
    dot = smooth(r, 0.12, 0.105)
    is_star = wrap(floor(x), 2)
    col = (0.55, 0.45, 0.43)
    col = mix(col, (0.33, 0.4, 0.5), dot * (1 - is_star))
    col = mix(col, (0.58, 0.5, 0.3), star * is_star)
    return _paper(u, v, col, 51)


def wallpaper_green(u, v):
    # Dusty green with a tone-on-tone trellis of diamonds, two a repeat across.
    n = 4
    a = u * n + v * n
    b = u * n - v * n
    lattice = fmin(edge(a * 0.5), edge(b * 0.5))
    line = smooth(lattice, 0.05, 0.03)
    # a quatrefoil in the middle of every diamond: the grid corners where the lines do not cross
    fx, fy = (fract(u * n + 0.5) - 0.5) / n, (fract(v * n + 0.5) - 0.5) / n
    inside = wrap(floor(u * n + 0.5) + floor(v * n + 0.5), 2)
    flower, heart, _, _ = _flower(fx, fy, 4, 0.055)
    flower, heart = flower * inside, heart * inside
    mottled, _ = noise(u, v, 20, 20, detail=3, seed=61)
    col = mix((0.25, 0.33, 0.25), (0.28, 0.36, 0.27), mottled)
    col = mix(col, (0.33, 0.4, 0.3), line)
    col = mix(col, (0.35, 0.41, 0.3), flower)
    col = mix(col, (0.27, 0.33, 0.24), heart)
    return _paper(u, v, col, 62)


def _tiles(u, v, count, tile_m, glaze, glaze_var, grout_col, seed, grout_w=0.003):
    """Square glazed tiles, `count` a repeat each way, with recessed grout."""
    cx, cy = floor(u * count), floor(v * count)
    d = fmin(edge(u * count), edge(v * count)) * (tile_m / count)
    grout = smooth(d, grout_w * 0.5 + 0.0004, grout_w * 0.5)
    tone = rand(cx, cy, seed=seed)
    wave, _ = noise(u, v, count * 2, count * 2, detail=2, seed=seed + 1)
    col = shade(mix(glaze, glaze_var, tone), 0.94 + wave * 0.1)
    dirt, _ = noise(u, v, 4, 4, detail=4, seed=seed + 2)
    dirty = smooth(dirt, 0.45, 0.8)
    col = mix(col, (0.32, 0.28, 0.2), dirty * 0.3)
    gcol = mix(grout_col, (0.05, 0.04, 0.03), dirty * 0.5)
    col = mix(col, gcol, grout)
    crack, _ = cells(u, v, 9, seed=seed + 3, feature="DISTANCE_TO_EDGE")
    cracked = smooth(crack, 0.003, 0.0) * gt(rand(cx, cy, seed=seed + 4), 0.94)
    col = mix(col, (0.12, 0.1, 0.08), cracked * 0.7)
    bevel = smooth(d, grout_w * 0.5, grout_w * 0.5 + 0.003)
    height = bevel * 0.002 + wave * 0.00015 - cracked * 0.0003
    rough = clamp01(0.12 + dirty * 0.3 + wave * 0.05 + grout * 0.75 + cracked * 0.4)
    return col, rough, 0.0, height


def tiles_white(u, v):
    return _tiles(u, v, 4, common.TILE["tiles_white"], (0.6, 0.6, 0.56), (0.55, 0.56, 0.53),
                  (0.07, 0.065, 0.06), 71)


def tiles_green(u, v):
    return _tiles(u, v, 4, common.TILE["tiles_green"], (0.38, 0.48, 0.38), (0.34, 0.45, 0.36),
                  (0.3, 0.3, 0.27), 81)


def tiles_checker(u, v):
    n = 4
    cx, cy = floor(u * n), floor(v * n)
    black = wrap(cx + cy, 2)
    tile_m = common.TILE["tiles_checker"]
    d = fmin(edge(u * n), edge(v * n)) * (tile_m / n)
    seam = smooth(d, 0.0015, 0.0007)
    tone = rand(cx, cy, seed=91)
    col = mix(mix((0.5, 0.48, 0.4), (0.46, 0.44, 0.36), tone),
              mix((0.05, 0.055, 0.05), (0.07, 0.07, 0.06), tone), black)
    wear, _ = noise(u, v, 6, 6, detail=5, seed=92)
    worn = smooth(wear, 0.5, 0.8)
    col = mix(col, (0.22, 0.2, 0.16), worn * 0.35)
    scuff, _ = noise(u, v, 24, 10, detail=3, seed=93)
    col = mix(col, (0.16, 0.15, 0.13), smooth(scuff, 0.64, 0.72) * 0.25)
    col = mix(col, (0.03, 0.025, 0.02), seam)
    height = smooth(d, 0.0007, 0.003) * 0.001 + wear * 0.0002
    rough = clamp01(0.3 + worn * 0.35 + seam * 0.5)
    return col, rough, 0.0, height


def concrete(u, v):
    big, _ = noise(u, v, 4, 4, detail=6, rough=0.6, seed=101)
    fine, _ = noise(u, v, 90, 90, detail=2, seed=102)
    pits, _ = cells(u, v, 160, seed=103)
    pit = smooth(pits, 0.08, 0.03)
    mottle, _ = noise(u, v, 14, 14, detail=4, seed=105)
    col = ramp(clamp01((big - 0.5) * 2.5 + (mottle - 0.5) * 1.2 + 0.5),
               [(0.0, (0.15, 0.15, 0.145)), (0.5, (0.24, 0.235, 0.22)), (1.0, (0.32, 0.31, 0.29))])
    col = shade(col, 0.88 + fine * 0.24)
    oil, _ = noise(u, v, 9, 9, detail=3, rough=0.5, seed=104)  # many small drips, none to spot
    stain = smooth(oil, 0.62, 0.68) * 0.8
    halo = smooth(oil, 0.55, 0.64)
    col = mix(col, (0.11, 0.1, 0.09), halo * 0.4)
    col = mix(col, (0.035, 0.033, 0.03), stain * 0.85)
    col = mix(col, (0.1, 0.1, 0.1), pit * 0.6)
    cracked = cracks(u, v, 3, 107, 10, 106, 0.8, 0.006) * smooth(mottle, 0.45, 0.55)
    col = mix(col, (0.07, 0.07, 0.065), cracked * 0.8)
    height = big * 0.002 + fine * 0.0004 - pit * 0.0008 - cracked * 0.001
    rough = clamp01(0.88 + fine * 0.1 - stain * 0.5 - halo * 0.1)
    return col, rough, 0.0, height


def stone(u, v):
    # Rough laid stones about 25 cm, rounded and pitted, in a recessed grey-brown mortar.
    wobble, _ = noise(u, v, 9, 9, detail=3, seed=114)
    d, _ = cells(u, v, 8, seed=111, feature="DISTANCE_TO_EDGE", randomness=0.8, shift=wobble * 0.5)
    _, cell = cells(u, v, 8, seed=111, randomness=0.8, shift=wobble * 0.5)
    tone = channel(cell, 0)
    coarse, _ = noise(u, v, 25, 25, detail=6, rough=0.6, seed=112)
    grain, _ = noise(u, v, 160, 160, detail=2, seed=115)
    pits, _ = cells(u, v, 90, seed=116)
    pit = smooth(pits, 0.12, 0.04)
    mortar = smooth(d - coarse * 0.03, 0.04, 0.025)
    col = mix((0.11, 0.11, 0.105), (0.21, 0.205, 0.19), tone)
    col = shade(col, 0.6 + coarse * 0.8 + grain * 0.15 - pit * 0.25)
    moss, _ = noise(u, v, 5, 5, detail=4, seed=113)
    col = mix(col, (0.09, 0.1, 0.06), smooth(moss, 0.6, 0.75) * 0.45)
    col = mix(col, shade((0.11, 0.1, 0.085), 0.8 + grain * 0.4), mortar)
    height = smooth(d, 0.015, 0.25) * 0.015 + coarse * 0.006 + grain * 0.0006 - pit * 0.0015
    rough = clamp01(0.82 + coarse * 0.1 + mortar * 0.08)
    return col, rough, 0.0, height


def carpet(u, v):
    # A 1970s carpet: a brown ground with ochre medallions and olive diamonds, three a repeat.
    n = 3
    lx, ly = fract(u * n) - 0.5, fract(v * n) - 0.5
    diamond = fabs(lx) + fabs(ly)
    ring = smooth(fabs(diamond - 0.32), 0.03, 0.015)
    inner = smooth(diamond, 0.14, 0.12)
    r = sqrt(lx * lx + ly * ly)
    petal = smooth(r - 0.1 * (0.5 + 0.5 * fabs(cos(atan2(ly, lx) * 4))), 0.01, -0.01)
    cross = smooth(fmin(edge(u * n), edge(v * n)), 0.02, 0.01)
    pile, _ = noise(u, v, 250, 250, detail=2, seed=121)
    tuft, _ = noise(u, v, 60, 60, detail=2, seed=122)
    col = (0.13, 0.075, 0.04)
    col = mix(col, (0.35, 0.22, 0.08), ring)
    col = mix(col, (0.15, 0.13, 0.05), inner)  # olive: the room's one red is the armchair
    col = mix(col, (0.36, 0.25, 0.1), petal)
    col = mix(col, (0.22, 0.16, 0.08), cross)
    worn, _ = noise(u, v, 3, 3, detail=4, seed=123)
    col = mix(col, (0.16, 0.13, 0.1), smooth(worn, 0.5, 0.8) * 0.5)
    col = shade(col, 0.75 + pile * 0.35 + tuft * 0.15)
    height = pile * 0.0015 + tuft * 0.001
    return col, 1.0, 0.0, height


def fabric(u, v):
    # Plain weave: warp along v, weft along u, each thread rising over and under the other.
    n = 64
    cu, cv = floor(u * n), floor(v * n)
    over = wrap(cu + cv, 2)
    warp_bump = sin(fract(u * n) * math.pi)
    weft_bump = sin(fract(v * n) * math.pi)
    h = lerp(weft_bump * 0.6, warp_bump, over)
    slub, _ = noise(u, v, 16, 90, detail=2, seed=131)
    slub2, _ = noise(u, v, 90, 16, detail=2, seed=132)
    tone = lerp(slub2, slub, over)
    col = shade(mix((0.42, 0.39, 0.34), (0.5, 0.47, 0.41), tone), 0.75 + h * 0.3)
    fuzz, _ = noise(u, v, 200, 200, detail=2, seed=133)
    col = shade(col, 0.92 + fuzz * 0.16)
    height = h * 0.0004
    return col, clamp01(0.85 + fuzz * 0.15), 0.0, height


def fabric_quilt(u, v):
    # Patchwork: 8 x 8 patches of faded cottons, quilted in a raised diamond across each one.
    n = 8
    cx, cy = floor(u * n), floor(v * n)
    pick = rand(cx, cy, seed=141)
    col = ramp(pick, [(0.0, (0.35, 0.3, 0.2)), (0.2, (0.26, 0.3, 0.22)), (0.4, (0.4, 0.35, 0.28)),
                      (0.6, (0.3, 0.2, 0.15)), (0.8, (0.25, 0.27, 0.3)), (1.0, (0.42, 0.38, 0.3))])
    lx, ly = fract(u * n) - 0.5, fract(v * n) - 0.5
    px, py = fract(u * n * 4) - 0.5, fract(v * n * 4) - 0.5
    dots = smooth(sqrt(px * px + py * py), 0.2, 0.15)
    printed = gt(rand(cx, cy, seed=142), 0.5)
    col = mix(col, (0.45, 0.42, 0.34), dots * printed * 0.6)
    puff = 1 - powf(fabs(lx) + fabs(ly), 2) * 1.6
    seam = smooth(fmin(edge(u * n), edge(v * n)), 0.02, 0.008)
    stitch = smooth(fabs(fabs(lx) + fabs(ly) - 0.5), 0.012, 0.006) * gt(fract((u + v) * n * 12), 0.4)
    weave, _ = noise(u, v, 250, 250, detail=1, seed=143)
    col = shade(col, 0.8 + weave * 0.2 + puff * 0.12)
    col = mix(col, (0.2, 0.17, 0.12), seam * 0.6)
    col = mix(col, (0.5, 0.47, 0.4), stitch * 0.5)
    height = puff * 0.006 - seam * 0.004 - stitch * 0.0008 + weave * 0.0002
    return col, 1.0, 0.0, height


def metal(u, v):
    brush, _ = noise(u, v, 3, 300, detail=2, seed=151)
    blot, _ = noise(u, v, 4, 4, detail=4, seed=152)
    scratch_n, _ = noise(u, v, 30, 2, detail=2, seed=153)
    scratch = smooth(fabs(scratch_n - 0.5), 0.01, 0.003)
    col = shade((0.6, 0.6, 0.6), 0.85 + brush * 0.15 + blot * 0.1)
    col = mix(col, (0.38, 0.37, 0.35), smooth(blot, 0.55, 0.75) * 0.5)
    rough = clamp01(0.35 + brush * 0.15 + smooth(blot, 0.55, 0.75) * 0.3 - scratch * 0.2)
    height = brush * 0.00005 - scratch * 0.0001
    return col, rough, 1.0, height


def metal_rust(u, v):
    patch, _ = noise(u, v, 6, 2.5, detail=6, rough=0.6, seed=161)  # streaks run down (along v)
    grain, _ = noise(u, v, 60, 60, detail=3, seed=162)
    rust = smooth(patch + grain * 0.2, 0.56, 0.64)
    base = shade((0.2, 0.2, 0.2), 0.8 + grain * 0.3)
    rcol = ramp(clamp01((grain - 0.5) * 2.0 + (patch - 0.5) * 1.5 + 0.5),
                [(0.0, (0.05, 0.028, 0.018)), (0.5, (0.11, 0.056, 0.03)), (1.0, (0.18, 0.1, 0.052))])
    col = mix(base, rcol, rust)
    height = rust * 0.0006 + grain * rust * 0.0006
    rough = clamp01(lerp(0.45, 0.95, rust))
    return col, rough, 1 - rust, height


def grass(u, v):
    # blades as short strokes both ways across, the brighter of the two on top
    blade_u, _ = noise(u, v, 40, 160, detail=2, seed=171)
    blade_v, _ = noise(u, v, 160, 40, detail=2, seed=175)
    blades = smooth(fmax(blade_u, blade_v), 0.45, 0.75)
    clumps, _ = noise(u, v, 20, 20, detail=3, seed=172)
    mud_n, _ = noise(u, v, 3, 3, detail=3, rough=0.5, seed=173)
    mud = smooth(mud_n, 0.6, 0.7) * 0.8
    dead, _ = noise(u, v, 6, 6, detail=3, seed=174)
    col = mix((0.035, 0.05, 0.02), (0.08, 0.1, 0.035), blades)
    col = mix(col, (0.12, 0.1, 0.05), smooth(dead, 0.45, 0.75) * 0.5)
    col = shade(col, 0.7 + clumps * 0.6)
    col = mix(col, (0.06, 0.045, 0.03), mud)
    height = blades * 0.004 + clumps * 0.01 - mud * 0.004
    rough = clamp01(0.6 - mud * 0.35 + blades * 0.2)  # wet: patches of sheen
    return col, rough, 0.0, height


def gravel(u, v):
    d, cell = cells(u, v, 45, seed=181)
    edge_d, _ = cells(u, v, 45, seed=181, feature="DISTANCE_TO_EDGE")
    tone = channel(cell, 0)
    hue = channel(cell, 1)
    stone_n, _ = noise(u, v, 200, 200, detail=2, seed=182)
    col = mix(mix((0.16, 0.15, 0.14), (0.3, 0.28, 0.25), tone), (0.22, 0.18, 0.14), hue * 0.5)
    col = shade(col, 0.8 + stone_n * 0.4)
    gap = smooth(edge_d, 0.08, 0.02)
    col = mix(col, (0.04, 0.035, 0.03), gap)
    height = smooth(edge_d, 0.0, 0.35) * 0.012 + stone_n * 0.0008
    rough = clamp01(0.7 + gap * 0.3 - tone * 0.1)
    return col, rough, 0.0, height


def bark(u, v):
    ridges, _ = noise(u, v, 14, 3, detail=6, rough=0.6, seed=191, distort=0.4)
    fine, _ = noise(u, v, 80, 25, detail=3, seed=192)
    ridge = smooth(ridges, 0.35, 0.6)
    col = mix((0.035, 0.03, 0.025), (0.15, 0.13, 0.1), ridge)
    col = shade(col, 0.8 + fine * 0.4)
    lichen, _ = noise(u, v, 6, 6, detail=4, seed=193)
    col = mix(col, (0.17, 0.19, 0.13), smooth(lichen, 0.62, 0.72) * ridge * 0.6)
    height = ridge * 0.015 + fine * 0.002
    return col, clamp01(0.85 + fine * 0.15), 0.0, height


def roof(u, v):
    # Shingles 25 cm wide with 15 cm showing, every row offset by half a shingle.
    tile_m = common.TILE["roof"]
    cols_n, rows_n = round(tile_m / 0.25), round(tile_m / 0.15)
    y = v * rows_n
    row = floor(y)
    x = u * cols_n + wrap(row, 2) * 0.5
    sh = wrap(floor(x), cols_n)
    tone = rand(row, sh, seed=202)
    ly = fract(y)
    slot = smooth(edge(x) * 0.25, 0.004, 0.002)
    col = mix((0.07, 0.07, 0.075), (0.13, 0.12, 0.11), tone)
    grit, _ = noise(u, v, 160, 160, detail=2, seed=203)
    col = shade(col, 0.8 + grit * 0.4)
    moss, _ = noise(u, v, 4, 4, detail=5, seed=204)
    col = mix(col, (0.1, 0.12, 0.05), smooth(moss, 0.58, 0.7) * smooth(ly, 0.6, 0.1) * 0.7)
    shadow = smooth(ly, 1.0, 0.85)  # under the butt of the row above
    col = shade(col, 0.45 + shadow * 0.55)
    col = mix(col, (0.02, 0.02, 0.02), slot)
    height = (1 - ly) * 0.008 - slot * 0.004 + grit * 0.0005
    return col, clamp01(0.8 + grit * 0.15), 0.0, height


SETS = {f.__name__: f for f in (
    wood_floor, wood_dark, wood_light, wood_painted, plaster, wallpaper_stripe, wallpaper_floral,
    wallpaper_pastel, wallpaper_green, tiles_white, tiles_green, tiles_checker, concrete, stone,
    carpet, fabric, fabric_quilt, metal, metal_rust, grass, gravel, bark, roof)}

# Pixel size of each set's colour and normal maps (mr maps are half that): what the player sees
# close up gets more. Lower quality levels in the renderer drop mip levels of these.
QUALITY = {name: 512 for name in SETS}
QUALITY.update({n: 1024 for n in ("wood_floor", "wallpaper_stripe", "wallpaper_floral",
                                  "wallpaper_pastel", "wallpaper_green")})
SAMPLES = 16  # bake samples a pixel: enough to smooth grout and seams


# ---------------------------------------------------------------------------------------------
# Baking

def _plane(size_m):
    bm = bmesh.new()
    vs = [bm.verts.new(p) for p in ((0, 0, 0), (size_m, 0, 0), (size_m, size_m, 0), (0, size_m, 0))]
    face = bm.faces.new(vs)
    layer = bm.loops.layers.uv.new("UVMap")
    for loop, uvp in zip(face.loops, ((0, 0), (1, 0), (1, 1), (0, 1))):
        loop[layer].uv = uvp
    me = bpy.data.meshes.new("bake_plane")
    bm.to_mesh(me)
    bm.free()
    ob = bpy.data.objects.new("bake_plane", me)
    bpy.context.scene.collection.objects.link(ob)
    return ob


def _build_material(name):
    global _tree
    mat = bpy.data.materials.new("bake_" + name)
    mat.use_nodes = True
    _tree = mat.node_tree
    _tree.nodes.clear()
    _trig.clear()
    out = _node("ShaderNodeOutputMaterial")
    bsdf = _node("ShaderNodeBsdfPrincipled")
    u, v = uv()
    col, rough, metal, height = SETS[name](u, v)
    _feed(bsdf.inputs["Base Color"], col)
    _feed(bsdf.inputs["Roughness"], rough)
    bump = _node("ShaderNodeBump")
    bump.inputs["Strength"].default_value = 1.0
    bump.inputs["Distance"].default_value = 1.0
    _feed(bump.inputs["Height"], height)
    _tree.links.new(bump.outputs["Normal"], bsdf.inputs["Normal"])
    # metallic-roughness as an emitted colour: R 1, G roughness, B metal
    mr = _node("ShaderNodeCombineXYZ")
    mr.inputs[0].default_value = 1.0
    _feed(mr.inputs[1], rough)
    _feed(mr.inputs[2], metal)
    emit = _node("ShaderNodeEmission")
    _tree.links.new(mr.outputs[0], emit.inputs["Color"])
    target = _node("ShaderNodeTexImage")
    _tree.nodes.active = target
    return mat, out, bsdf, emit, target


def _bake(ob, target, kind, res):
    img = bpy.data.images.new("bake_%s_%d" % (kind, res), res, res, float_buffer=True, alpha=False)
    img.colorspace_settings.name = "Non-Color"
    target.image = img
    if kind == "color":
        bpy.ops.object.bake(type="DIFFUSE", pass_filter={"COLOR"}, margin=0)
    elif kind == "normal":
        bpy.ops.object.bake(type="NORMAL", normal_space="TANGENT", normal_r="POS_X",
                            normal_g="POS_Y", normal_b="POS_Z", margin=0)
    else:
        bpy.ops.object.bake(type="EMIT", margin=0)
    px = np.empty(res * res * 4, np.float32)
    img.pixels.foreach_get(px)
    bpy.data.images.remove(img)
    return px.reshape(res, res, 4)[::-1, :, :3].astype(np.float64)  # top row first, as PNG


def _srgb(lin):
    lin = np.clip(lin, 0.0, 1.0)
    return np.where(lin <= 0.0031308, lin * 12.92, 1.055 * np.power(lin, 1 / 2.4) - 0.055)


def _halve(img):
    return 0.25 * (img[0::2, 0::2] + img[1::2, 0::2] + img[0::2, 1::2] + img[1::2, 1::2])


def _bytes(x):
    return np.clip(np.round(x * 255.0), 0, 255).astype(np.uint8)


def write_png(path, rgb8):
    """An 8-bit RGB PNG with no time stamp: each row filtered the way that packs it best
    (none, sub, up or Paeth), so the same pixels always give the same file."""
    h, w, _ = rgb8.shape
    a = rgb8.astype(np.int16)
    left = np.zeros_like(a)
    left[:, 1:] = a[:, :-1]
    up = np.zeros_like(a)
    up[1:] = a[:-1]
    ul = np.zeros_like(a)
    ul[1:, 1:] = a[:-1, :-1]
    p = left + up - ul
    pa, pb, pc = np.abs(p - left), np.abs(p - up), np.abs(p - ul)
    paeth = np.where((pa <= pb) & (pa <= pc), left, np.where(pb <= pc, up, ul))
    cands = [a, a - left, a - up, a - paeth]
    filt = [((c % 256).astype(np.uint8)).reshape(h, w * 3) for c in cands]
    cost = np.stack([np.abs(f.astype(np.int8).astype(np.int16)).sum(axis=1) for f in filt])
    best = np.argmin(cost, axis=0)
    kinds = (0, 1, 2, 4)
    rows = bytearray()
    for y in range(h):
        rows.append(kinds[best[y]])
        rows += filt[best[y]][y].tobytes()

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def bake_set(name, size, out_dir):
    scene = bpy.context.scene
    tile = common.TILE[name]
    ob = _plane(tile)
    mat, out, bsdf, emit, target = _build_material(name)
    ob.data.materials.append(mat)
    bpy.ops.object.select_all(action="DESELECT")
    ob.select_set(True)
    bpy.context.view_layer.objects.active = ob
    scene.cycles.samples = SAMPLES
    _tree.links.new(bsdf.outputs[0], out.inputs["Surface"])
    color = _bake(ob, target, "color", size)
    normal = _bake(ob, target, "normal", size)
    _tree.links.new(emit.outputs[0], out.inputs["Surface"])
    mr = _halve(_bake(ob, target, "mr", size))
    os.makedirs(out_dir, exist_ok=True)
    base = os.path.join(out_dir, name)
    write_png(base + "_color.png", _bytes(_srgb(color)))
    n = normal * 2 - 1
    n /= np.maximum(np.linalg.norm(n, axis=2, keepdims=True), 1e-6)
    write_png(base + "_normal.png", _bytes(n * 0.5 + 0.5))
    write_png(base + "_mr.png", _bytes(mr))
    bpy.data.objects.remove(ob)
    bpy.data.materials.remove(mat)


def _pow2(x):
    return max(64, 2 ** int(round(math.log2(max(1.0, x)))))


def texture_sets():
    """The sets the material library names, in its order."""
    names = []
    for texture_set, *_ in common.MATERIALS.values():
        if texture_set and texture_set not in names:
            names.append(texture_set)
    return names


def preview(path, names, tex_dir):
    """Every set on a plane tiled 3 x 3 under a warm point light, in rows of six, seen from above."""
    scene = common.reset()
    scene.cycles.use_denoising = False
    scene.cycles.samples = 96
    per_row, gap = 6, 0.25
    for i, name in enumerate(names):
        cx, cy = (i % per_row) * (3 + gap), -(i // per_row) * (3 + gap)
        bpy.ops.mesh.primitive_plane_add(size=3, location=(cx + 1.5, cy - 1.5, 0))
        ob = bpy.context.active_object
        for loop_uv in ob.data.uv_layers.active.data:
            loop_uv.uv = (loop_uv.uv[0] * 3, loop_uv.uv[1] * 3)
        mat = bpy.data.materials.new(name)
        mat.use_nodes = True
        nt = mat.node_tree
        bsdf = nt.nodes["Principled BSDF"]
        for suffix, colour_space in (("color", "sRGB"), ("normal", "Non-Color"), ("mr", "Non-Color")):
            img = bpy.data.images.load(os.path.join(tex_dir, "%s_%s.png" % (name, suffix)))
            img.colorspace_settings.name = colour_space
            tex = nt.nodes.new("ShaderNodeTexImage")
            tex.image = img
            if suffix == "color":
                nt.links.new(tex.outputs[0], bsdf.inputs["Base Color"])
            elif suffix == "normal":
                nm = nt.nodes.new("ShaderNodeNormalMap")
                nt.links.new(tex.outputs[0], nm.inputs["Color"])
                nt.links.new(nm.outputs[0], bsdf.inputs["Normal"])
            else:
                sep = nt.nodes.new("ShaderNodeSeparateRGB")
                nt.links.new(tex.outputs[0], sep.inputs[0])
                nt.links.new(sep.outputs["G"], bsdf.inputs["Roughness"])
                nt.links.new(sep.outputs["B"], bsdf.inputs["Metallic"])
        ob.data.materials.append(mat)
        light = bpy.data.lights.new("lamp_%s" % name, "POINT")
        light.energy = 70
        light.color = (1.0, 0.72, 0.45)
        lo = bpy.data.objects.new("lamp_%s" % name, light)
        lo.location = (cx + 0.6, cy - 0.8, 2.2)
        scene.collection.objects.link(lo)
    rows = (len(names) + per_row - 1) // per_row
    width, height = per_row * (3 + gap), rows * (3 + gap)
    cam = bpy.data.cameras.new("cam")
    cam.type = "ORTHO"
    cam.ortho_scale = max(width, height)
    co = bpy.data.objects.new("cam", cam)
    co.location = (width / 2 - gap / 2, -height / 2 + gap / 2, 10)
    scene.collection.objects.link(co)
    scene.camera = co
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.01, 0.012, 0.02, 1)
    scene.world = world
    scene.render.resolution_x = 1800
    scene.render.resolution_y = int(1800 * height / width)
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)
    print("preview", path, "order:", ", ".join(names))


def main():
    argv = common.args()
    scale, only, preview_path, out_dir = 1.0, None, None, common.TEXTURES
    i = 0
    while i < len(argv):
        if argv[i] == "--size-scale":
            scale = float(argv[i + 1])
            i += 1
        elif argv[i] == "--only":
            only = argv[i + 1].split(",")
            i += 1
        elif argv[i] == "--out":
            out_dir = argv[i + 1]
            i += 1
        elif argv[i] == "--preview":
            preview_path = argv[i + 1]
            i += 1
        else:
            sys.exit("textures.py: unknown argument %r" % argv[i])
        i += 1
    names = texture_sets()
    missing = [n for n in names if n not in SETS]
    if missing:
        sys.exit("textures.py: no recipe for texture set(s) %s named in common.MATERIALS" % ", ".join(missing))
    if only:
        unknown = [n for n in only if n not in SETS]
        if unknown:
            sys.exit("textures.py: unknown texture set(s) %s" % ", ".join(unknown))
        names = [n for n in names if n in only]
    if preview_path:
        preview(preview_path, names, out_dir)
        return
    scene = common.reset()
    scene.cycles.use_denoising = False  # the build has no denoiser, and a bake with one on gives black
    start = time.time()
    for name in names:
        t = time.time()
        bake_set(name, _pow2(QUALITY[name] * scale), out_dir)
        print("baked %-18s %4d px  %.1f s" % (name, _pow2(QUALITY[name] * scale), time.time() - t))
    print("textures: %d sets in %.1f s" % (len(names), time.time() - start))


if __name__ == "__main__":
    main()
