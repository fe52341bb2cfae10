"""Baked textures of a figure: one UV atlas a figure, painted by Cycles from procedural surfaces.

Each material slot of the built figure names a surface recipe (figure_looks.SURFACES): a base
colour varied by noise, stains, veins, a vertex tint painted from the geometry (eye hollows,
lips, grime towards the floor), and a height (weave, wrinkles) for the normal map. The recipes
are baked in the rest pose, in object space so patterns run across UV seams, to
assets/textures/figures/<Name>_color.png (sRGB), _normal.png (tangent space) and _mr.png (glTF
metallic-roughness: G roughness, B metal); then every slot is replaced by the one material
that names them.
"""
import math
import os

import bmesh
import bpy
import numpy as np

import common
from textures import write_png

TINT = "tint"


def add_tint(ob, fn=None):
    """A colour attribute multiplying the recipe's colour: fn(co) -> (r, g, b), white by default.
    Every part gets one, so joining keeps it for all."""
    me = ob.data
    attr = me.color_attributes.new(TINT, "FLOAT_COLOR", "POINT")
    for v in me.vertices:
        c = fn(v.co) if fn else (1.0, 1.0, 1.0)
        attr.data[v.index].color = (c[0], c[1], c[2], 1.0)


def unwrap(ob, favour):
    """Smart-projected UVs packed into one atlas, each face's island scaled by favour(face) before
    packing, so some parts (the face) get more texels than others (plain hair)."""
    bpy.ops.object.select_all(action="DESELECT")
    bpy.context.view_layer.objects.active = ob
    ob.select_set(True)
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.uv.smart_project(angle_limit=math.radians(60), island_margin=0.004, area_weight=0.0,
                             correct_aspect=True, scale_to_bounds=False)
    bpy.ops.object.mode_set(mode="OBJECT")
    bm = bmesh.new()
    bm.from_mesh(ob.data)
    uv = bm.loops.layers.uv.active
    for f in bm.faces:
        k = favour(f)
        if k != 1.0:
            for loop in f.loops:
                loop[uv].uv = loop[uv].uv * k
    bm.to_mesh(ob.data)
    bm.free()
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.uv.pack_islands(rotate=False, margin=0.006)
    bpy.ops.object.mode_set(mode="OBJECT")


def _surface(mat, r):
    """Replaces mat's nodes with the recipe's: returns (output node, colour socket, roughness
    socket, BSDF with the bumped normal, image node)."""
    nt = mat.node_tree
    nt.nodes.clear()
    N = nt.nodes.new
    L = nt.links.new
    out = N("ShaderNodeOutputMaterial")
    co = N("ShaderNodeTexCoord").outputs["Object"]

    def noise(scale, detail=4.0, rough=0.55, distortion=0.0):
        n = N("ShaderNodeTexNoise")
        n.inputs["Scale"].default_value = scale
        n.inputs["Detail"].default_value = detail
        n.inputs["Roughness"].default_value = rough
        n.inputs["Distortion"].default_value = distortion
        L(co, n.inputs["Vector"])
        return n.outputs["Fac"]

    def map_range(x, a, b, c, d):
        m = N("ShaderNodeMapRange")
        m.clamp = True
        L(x, m.inputs["Value"])
        m.inputs["From Min"].default_value, m.inputs["From Max"].default_value = a, b
        m.inputs["To Min"].default_value, m.inputs["To Max"].default_value = c, d
        return m.outputs["Result"]

    def math_op(op, a, b=None):
        m = N("ShaderNodeMath")
        m.operation = op
        for i, x in enumerate((a, b)):
            if x is None:
                continue
            if isinstance(x, (int, float)):
                m.inputs[i].default_value = x
            else:
                L(x, m.inputs[i])
        return m.outputs[0]

    def mix(a, b, fac, blend="MIX"):
        m = N("ShaderNodeMixRGB")
        m.blend_type = blend
        for sock, x in ((m.inputs["Color1"], a), (m.inputs["Color2"], b)):
            if isinstance(x, tuple):
                sock.default_value = (*x, 1)
            else:
                L(x, sock)
        if isinstance(fac, (int, float)):
            m.inputs["Fac"].default_value = fac
        else:
            L(fac, m.inputs["Fac"])
        return m.outputs["Color"]

    low = noise(r.get("noise_scale", 4.0))
    col = mix(tuple(r["base"]), tuple(r.get("var_col", r["base"])), map_range(low, 0.3, 0.7, 0.0, r.get("var", 0.0)))
    stain = map_range(noise(r.get("stain_scale", 3.0), 6.0, 0.6, 0.3), 0.5, 0.62, 0.0, r.get("stain", 0.0))
    col = mix(col, tuple(r.get("stain_col", (0.3, 0.22, 0.1))), stain)
    vein = math_op("MULTIPLY",
                   map_range(math_op("ABSOLUTE", math_op("SUBTRACT", noise(r.get("vein_scale", 9.0), 3.0, 0.5, 0.6), 0.5)),
                             0.0, r.get("vein_width", 0.018), 1.0, 0.0),
                   map_range(noise(1.7, 2.0), r.get("vein_patch", 0.42), 0.6, 0.0, r.get("veins", 0.0)))
    col = mix(col, tuple(r.get("vein_col", (0.2, 0.22, 0.3))), vein)
    grain = noise(r.get("grain_scale", 60.0), 2.0)
    col = mix(col, (0.0, 0.0, 0.0), map_range(grain, 0.3, 0.7, 0.0, r.get("grain", 0.06)))
    if r.get("tear"):
        # Rips: patches where the cloth is gone and the skin beneath shows, with a dark frayed rim.
        rip = noise(r.get("tear_scale", 5.0), 3.0, 0.5, 0.4)
        col = mix(col, (0.03, 0.025, 0.02), map_range(rip, 0.6, 0.63, 0.0, 1.0))
        col = mix(col, tuple(r["tear_col"]), map_range(rip, 0.635, 0.65, 0.0, r["tear"]))
    attr = N("ShaderNodeAttribute")
    attr.attribute_name = TINT
    col = mix(col, attr.outputs["Color"], 1.0, "MULTIPLY")
    rough = math_op("ADD", map_range(low, 0.0, 1.0, -r.get("rough_var", 0.1), r.get("rough_var", 0.1)), r["rough"])
    rough = math_op("SUBTRACT", rough, math_op("MULTIPLY", stain, r.get("stain_gloss", 0.15)))
    height = math_op("MULTIPLY", noise(r.get("wrinkle", 25.0), 3.0), r.get("wrinkle_depth", 0.4))
    if r.get("weave"):
        wave = N("ShaderNodeTexWave")
        wave.wave_type = "BANDS"
        wave.bands_direction = r.get("weave_dir", "Z")
        wave.inputs["Scale"].default_value = r["weave"]
        wave.inputs["Distortion"].default_value = r.get("weave_wobble", 2.0)
        L(co, wave.inputs["Vector"])
        height = math_op("ADD", height, math_op("MULTIPLY", wave.outputs["Fac"], 0.6))
    height = math_op("ADD", height, math_op("MULTIPLY", vein, 0.6))
    bump = N("ShaderNodeBump")
    bump.inputs["Strength"].default_value = r.get("bump", 0.3)
    bump.inputs["Distance"].default_value = 0.01
    L(height, bump.inputs["Height"])
    bsdf = N("ShaderNodeBsdfPrincipled")
    L(bump.outputs["Normal"], bsdf.inputs["Normal"])
    img = N("ShaderNodeTexImage")
    nt.nodes.active = img
    return out, col, rough, bsdf, img


def bake(ob, name, recipes, size, out):
    """Bakes the figure's surfaces to PNGs in `out` and gives it the one material naming them."""
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.samples = 4
    scene.cycles.use_denoising = False
    nodes = []
    for mat in ob.data.materials:
        mat.use_nodes = True
        nodes.append(_surface(mat, recipes[mat.name]))
    bpy.ops.object.select_all(action="DESELECT")
    bpy.context.view_layer.objects.active = ob
    ob.select_set(True)
    os.makedirs(out, exist_ok=True)

    def run(kind, res):
        img = bpy.data.images.new("bake_%s_%s" % (name, kind), res, res, float_buffer=True, alpha=False)
        img.colorspace_settings.name = "Non-Color"
        for out, col, rough, bsdf, node in nodes:
            nt = node.id_data
            node.image = img
            for link in list(out.inputs["Surface"].links):
                nt.links.remove(link)
            if kind == "normal":
                nt.links.new(bsdf.outputs[0], out.inputs["Surface"])
            else:
                emit = nt.nodes.get("bake_emit") or nt.nodes.new("ShaderNodeEmission")
                emit.name = "bake_emit"
                for link in list(emit.inputs["Color"].links):
                    nt.links.remove(link)
                nt.links.new(col if kind == "color" else rough, emit.inputs["Color"])
                nt.links.new(emit.outputs[0], out.inputs["Surface"])
        if kind == "normal":
            bpy.ops.object.bake(type="NORMAL", normal_space="TANGENT", margin=max(2, res // 128))
        else:
            bpy.ops.object.bake(type="EMIT", margin=max(2, res // 128))
        px = np.empty(res * res * 4, np.float32)
        img.pixels.foreach_get(px)
        bpy.data.images.remove(img)
        return px.reshape(res, res, 4)[::-1, :, :3].astype(np.float64)

    colour = run("color", size)
    srgb = np.where(colour <= 0.0031308, colour * 12.92, 1.055 * np.power(np.clip(colour, 0, 1), 1 / 2.4) - 0.055)
    write_png(os.path.join(out, name + "_color.png"), _bytes(srgb))
    write_png(os.path.join(out, name + "_normal.png"), _bytes(run("normal", size // 2)))
    rough = run("rough", size // 2)[:, :, :1]
    mr = np.concatenate([np.ones_like(rough), np.clip(rough, 0.02, 1.0), np.zeros_like(rough)], axis=2)
    write_png(os.path.join(out, name + "_mr.png"), _bytes(mr))

    key = "figure_" + name
    common.MATERIALS[key] = ("figures/" + name, (1, 1, 1, 1), 1.0, 1.0, None)
    one = common.material(key)
    ob.data.materials.clear()
    ob.data.materials.append(one)
    for poly in ob.data.polygons:
        poly.material_index = 0
    ob.data.color_attributes.remove(ob.data.color_attributes[TINT])


def _bytes(x):
    return np.clip(np.round(x * 255.0), 0, 255).astype(np.uint8)
