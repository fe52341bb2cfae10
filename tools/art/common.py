"""What every art script shares: axes, the material library's names, UVs, export.

Run inside Blender (blender -b --factory-startup -P tools/art/<script>.py -- <args>).

Axes. Blender is Z up with its front along -Y; the glTF exporter turns that into glTF's +Y up,
+Z forward, and the game's reader negates X. So a point of the game (x, y, z) is Blender
(-x, -z, y): use `G(x, y, z)` to place things from the house description, and `GS(sx, sy, sz)`
for sizes. A model's front (what faces the player by default) looks along Blender -Y.

Materials. Models name materials from MATERIALS below (`material("wood_dark")`); each textured
entry is a tiling texture set that tools/art/textures.py bakes to assets/textures/<set>_color.png,
<set>_normal.png and <set>_mr.png (glTF metallic-roughness: G roughness, B metal). Export writes
real glTF images pointing at those files (shared by every model, so each PNG is stored once);
the material's colour multiplies the texture. UVs for tiling sets come from `uv_box`, in metres,
so texel density is the same everywhere.

Determinism: fixed seeds, no time stamps; the exporter's output depends only on the scene.
"""
import json
import math
import os
import struct
import sys

import bmesh
import bpy
from mathutils import Vector

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
MODELS = os.path.join(ASSETS, "models")
TEXTURES = os.path.join(ASSETS, "textures")
sys.path.insert(0, os.path.join(ROOT, "tools", "house"))

# name: (texture set or None, base colour multiplier (linear RGBA), roughness, metallic, emissive RGB)
# A set of None is a plain colour (small parts, glass, flames).
MATERIALS = {
    # wood
    "wood_floor":     ("wood_floor", (1, 1, 1, 1), 0.7, 0.0, None),
    "wood_dark":      ("wood_dark", (1, 1, 1, 1), 0.6, 0.0, None),
    "wood_light":     ("wood_light", (1, 1, 1, 1), 0.6, 0.0, None),
    "wood_painted":   ("wood_painted", (1, 1, 1, 1), 0.7, 0.0, None),
    # walls
    "plaster":        ("plaster", (1, 1, 1, 1), 0.9, 0.0, None),
    "wallpaper_stripe": ("wallpaper_stripe", (1, 1, 1, 1), 0.85, 0.0, None),
    "wallpaper_floral": ("wallpaper_floral", (1, 1, 1, 1), 0.85, 0.0, None),
    "wallpaper_pastel": ("wallpaper_pastel", (1, 1, 1, 1), 0.85, 0.0, None),
    "wallpaper_green": ("wallpaper_green", (1, 1, 1, 1), 0.85, 0.0, None),
    "tiles_white":    ("tiles_white", (1, 1, 1, 1), 0.3, 0.0, None),
    "tiles_green":    ("tiles_green", (1, 1, 1, 1), 0.3, 0.0, None),
    "tiles_checker":  ("tiles_checker", (1, 1, 1, 1), 0.4, 0.0, None),
    "concrete":       ("concrete", (1, 1, 1, 1), 0.95, 0.0, None),
    "stone":          ("stone", (1, 1, 1, 1), 0.9, 0.0, None),
    "carpet":         ("carpet", (1, 1, 1, 1), 1.0, 0.0, None),
    # soft things
    "fabric":         ("fabric", (1, 1, 1, 1), 1.0, 0.0, None),
    "fabric_red":     ("fabric", (0.55, 0.09, 0.08, 1), 1.0, 0.0, None),
    "fabric_quilt":   ("fabric_quilt", (1, 1, 1, 1), 1.0, 0.0, None),
    "linen":          ("fabric", (0.85, 0.82, 0.74, 1), 1.0, 0.0, None),
    "leather":        ("fabric", (0.25, 0.14, 0.08, 1), 0.6, 0.0, None),
    # metal
    "metal":          ("metal", (1, 1, 1, 1), 0.45, 1.0, None),
    "metal_rust":     ("metal_rust", (1, 1, 1, 1), 0.8, 0.6, None),
    "brass":          ("metal", (0.95, 0.75, 0.35, 1), 0.35, 1.0, None),
    "steel":          ("metal", (0.8, 0.8, 0.82, 1), 0.4, 1.0, None),
    "porcelain":      (None, (0.88, 0.87, 0.84, 1), 0.15, 0.0, None),
    # outdoors
    "grass":          ("grass", (1, 1, 1, 1), 1.0, 0.0, None),
    "gravel":         ("gravel", (1, 1, 1, 1), 1.0, 0.0, None),
    "bark":           ("bark", (1, 1, 1, 1), 1.0, 0.0, None),
    "roof":           ("roof", (1, 1, 1, 1), 0.9, 0.0, None),
    "car_paint":      ("metal", (0.12, 0.16, 0.2, 1), 0.5, 0.6, None),
    # plain colours
    "black":          (None, (0.02, 0.02, 0.02, 1), 0.9, 0.0, None),
    "glass":          (None, (0.06, 0.08, 0.1, 1), 0.05, 0.0, None),
    "night_window":   (None, (0.01, 0.015, 0.03, 1), 0.1, 0.0, (0.015, 0.02, 0.05)),
    "paper":          (None, (0.8, 0.75, 0.62, 1), 1.0, 0.0, None),
    "wax":            (None, (0.9, 0.86, 0.74, 1), 0.6, 0.0, None),
    "bone":           (None, (0.78, 0.72, 0.6, 1), 0.7, 0.0, None),
    "blood":          (None, (0.35, 0.02, 0.02, 1), 0.4, 0.0, None),
    "flame":          (None, (1, 0.6, 0.2, 1), 1.0, 0.0, (4.0, 2.0, 0.5)),
    "lamp_glow":      (None, (1, 0.85, 0.6, 1), 1.0, 0.0, (3.0, 2.2, 1.2)),
    "headlight":      (None, (1, 0.95, 0.8, 1), 0.2, 0.0, (6.0, 5.5, 4.5)),
    "moon":           (None, (0.8, 0.85, 1.0, 1), 1.0, 0.0, (1.6, 1.7, 2.0)),
    "sky":            (None, (0.01, 0.012, 0.025, 1), 1.0, 0.0, (0.01, 0.013, 0.03)),
}


# Metres one repeat of each tiling set covers (what `uv_box` divides by): boards and wallpaper
# a metre or two, tiles by their count, outdoor ground a few metres.
TILE = {
    "wood_floor": 1.6, "wood_dark": 1.0, "wood_light": 1.0, "wood_painted": 1.0, "plaster": 2.0,
    "wallpaper_stripe": 1.0, "wallpaper_floral": 1.0, "wallpaper_pastel": 1.0, "wallpaper_green": 1.0,
    "tiles_white": 0.6, "tiles_green": 0.6, "tiles_checker": 0.8, "concrete": 3.0, "stone": 2.0,
    "carpet": 1.5, "fabric": 0.25, "fabric_quilt": 1.0, "metal": 1.0, "metal_rust": 1.0,
    "grass": 2.5, "gravel": 1.5, "bark": 1.0, "roof": 1.5,
}


def G(x, y, z):
    """A point of the game's axes in Blender's."""
    return Vector((-x, -z, y))


def GS(sx, sy, sz):
    """A size along the game's X, Y, Z in Blender's axes (no signs: sizes)."""
    return Vector((sx, sz, sy))


def args():
    """The script's own arguments (after Blender's `--`)."""
    return sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []


def reset():
    """An empty scene with fixed settings, so the same script gives the same files."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.unit_settings.system = "METRIC"
    scene.render.engine = "CYCLES"
    scene.cycles.seed = 0
    scene.cycles.device = "CPU"
    return scene


def material(name):
    """The named material of MATERIALS, made once per file."""
    mat = bpy.data.materials.get(name)
    if mat:
        return mat
    texture_set, colour, rough, metal, emissive = MATERIALS[name]
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = colour
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    if emissive:
        bsdf.inputs["Emission"].default_value = (*emissive, 1)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    mat.diffuse_color = colour
    if texture_set:
        mat["wm_texture"] = texture_set
    return mat


def mesh_object(name, bm, mat_names=None, collection=None):
    """A new object from a bmesh (which is freed); `mat_names` sets its material slots in order."""
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    ob = bpy.data.objects.new(name, me)
    (collection or bpy.context.scene.collection).objects.link(ob)
    for m in mat_names or []:
        me.materials.append(material(m))
    return ob


def box(name, size, center=(0, 0, 0), mat="wood_dark", bevel=0.0):
    """A box in Blender's axes (size and centre as Blender vectors), optionally bevelled."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    bmesh.ops.scale(bm, vec=Vector(size), verts=bm.verts)
    bmesh.ops.translate(bm, vec=Vector(center), verts=bm.verts)
    if bevel > 0:
        bmesh.ops.bevel(bm, geom=bm.edges[:], offset=bevel, segments=1, affect="EDGES")
    return mesh_object(name, bm, [mat])


def cylinder(name, radius, depth, center=(0, 0, 0), mat="metal", segments=16, axis="Z"):
    """A cylinder along Blender's `axis`, centred at `center`."""
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=segments, radius1=radius, radius2=radius, depth=depth)
    if axis == "X":
        bmesh.ops.rotate(bm, verts=bm.verts, cent=(0, 0, 0), matrix=_rot(90, "Y"))
    elif axis == "Y":
        bmesh.ops.rotate(bm, verts=bm.verts, cent=(0, 0, 0), matrix=_rot(90, "X"))
    bmesh.ops.translate(bm, vec=Vector(center), verts=bm.verts)
    return mesh_object(name, bm, [mat])


def _rot(deg, axis):
    from mathutils import Matrix
    return Matrix.Rotation(math.radians(deg), 3, axis)


def join(name, objects):
    """One object of several (their materials kept per face)."""
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objects[0]
    bpy.ops.object.join()
    ob = bpy.context.view_layer.objects.active
    ob.name = name
    ob.data.name = name
    return ob


def uv_box(ob, tile=None, layer="UVMap"):
    """Box-projected UVs in world metres for tiling sets: each face takes the two world axes
    across its normal's strongest one, divided by `tile` (default: its material's TILE)."""
    me = ob.data
    if layer not in me.uv_layers:
        me.uv_layers.new(name=layer)
    me.uv_layers.active = me.uv_layers[layer]
    bm = bmesh.new()
    bm.from_mesh(me)
    uv = bm.loops.layers.uv[layer]
    mw = ob.matrix_world
    rot = mw.to_3x3()
    slots = [m.get("wm_texture") if m else None for m in me.materials]
    for f in bm.faces:
        face_tile = tile
        if face_tile is None:
            face_tile = TILE.get(slots[f.material_index] if f.material_index < len(slots) else None, 1.0)
        n = rot @ f.normal
        ax = max(range(3), key=lambda i: abs(n[i]))
        for loop in f.loops:
            p = mw @ loop.vert.co
            if ax == 0:
                u, v = p.y * (1 if n.x > 0 else -1), p.z
            elif ax == 1:
                u, v = p.x * (-1 if n.y > 0 else 1), p.z
            else:
                u, v = p.x, p.y * (1 if n.z > 0 else -1)
            loop[uv].uv = (u / face_tile, v / face_tile)
    bm.to_mesh(me)
    bm.free()


def export_glb(path, objects=None, mesh_extras=None):
    """Writes the objects (all of the scene when None) to `path` (.glb), modifiers applied, with
    material texture sets as images naming the shared PNGs, and `mesh_extras` (mesh name -> dict)
    in each mesh's extras (a lightmap: {"lightmap": uri, "lightmapScale": s})."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects if objects is not None else bpy.context.scene.objects:
        o.select_set(True)
        # Tangents (for normal maps) are computed on triangles and quads only: n-gons (cylinder
        # caps) would drop them for the whole mesh.
        if o.type == "MESH" and not any(m.type == "TRIANGULATE" for m in o.modifiers):
            o.modifiers.new("Triangulate", "TRIANGULATE")
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", use_selection=True, export_apply=True,
        export_image_format="NONE", export_extras=True, export_yup=True, export_texcoords=True,
        export_normals=True, export_tangents=True, export_materials="EXPORT", export_colors=False,
        export_cameras=False, export_lights=False, export_animations=False)
    _post_process(path, mesh_extras or {})
    print("wrote", os.path.relpath(path, ROOT))


def _read_glb(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, version, length = struct.unpack_from("<III", data, 0)
    assert magic == 0x46546C67 and version == 2, path
    off = 12
    doc, binary = None, b""
    while off < length:
        clen, ctype = struct.unpack_from("<II", data, off)
        chunk = data[off + 8: off + 8 + clen]
        if ctype == 0x4E4F534A:
            doc = json.loads(chunk.decode("utf-8"))
        elif ctype == 0x004E4942:
            binary = chunk
        off += 8 + clen
    return doc, binary


def _write_glb(path, doc, binary):
    js = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode("utf-8")
    js += b" " * (-len(js) % 4)
    binary += b"\0" * (-len(binary) % 4)
    out = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(js) + (8 + len(binary) if binary else 0))
    out += struct.pack("<II", len(js), 0x4E4F534A) + js
    if binary:
        out += struct.pack("<II", len(binary), 0x004E4942) + binary
    with open(path, "wb") as f:
        f.write(out)


def _post_process(path, mesh_extras):
    doc, binary = _read_glb(path)
    rel = os.path.relpath(TEXTURES, os.path.dirname(path)).replace(os.sep, "/")
    images, textures = [], []

    def texture(uri):
        for i, im in enumerate(images):
            if im["uri"] == uri:
                return i
        images.append({"uri": uri, "mimeType": "image/png"})
        textures.append({"sampler": 0, "source": len(images) - 1})
        return len(images) - 1

    for mat in doc.get("materials", []):
        extras = mat.get("extras", {})
        texture_set = extras.pop("wm_texture", None)
        if not extras:
            mat.pop("extras", None)
        if not texture_set:
            continue
        pbr = mat.setdefault("pbrMetallicRoughness", {})
        pbr["baseColorTexture"] = {"index": texture("%s/%s_color.png" % (rel, texture_set))}
        pbr["metallicRoughnessTexture"] = {"index": texture("%s/%s_mr.png" % (rel, texture_set))}
        mat["normalTexture"] = {"index": texture("%s/%s_normal.png" % (rel, texture_set))}
        # The texture carries the roughness and metal; the factors stay as the table says.
    if images:
        doc["images"] = images
        doc["textures"] = textures
        # Repeat, trilinear (glTF's numbers for GL_REPEAT and GL_LINEAR_MIPMAP_LINEAR).
        doc["samplers"] = [{"wrapS": 10497, "wrapT": 10497, "magFilter": 9729, "minFilter": 9987}]
    for mesh in doc.get("meshes", []):
        if mesh.get("name") in mesh_extras:
            mesh.setdefault("extras", {}).update(mesh_extras[mesh["name"]])
    doc.get("asset", {}).pop("generator", None)
    doc["asset"]["generator"] = "wraithmoor tools/art"
    _write_glb(path, doc, binary)


def export_figure_glb(path, armature, mesh, animation_extras, textures=TEXTURES):
    """Writes a skinned figure to `path` (.glb): the armature, its mesh (already triangulated, its
    only modifier the Armature) and every action in the armature's NLA tracks as an animation
    named after it, each given `animation_extras[name]` as extras; textures as export_glb, named
    relative to `path` in the folder `textures`."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.object.select_all(action="DESELECT")
    armature.select_set(True)
    mesh.select_set(True)
    bpy.context.view_layer.objects.active = armature
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", use_selection=True, export_apply=False,
        export_image_format="NONE", export_extras=False, export_yup=True, export_texcoords=True,
        export_normals=True, export_tangents=True, export_materials="EXPORT", export_colors=False,
        export_cameras=False, export_lights=False, export_skins=True, export_all_influences=False,
        export_def_bones=False, export_animations=True, export_frame_range=False,
        export_force_sampling=True, export_nla_strips=True, export_current_frame=False,
        export_morph=False, export_optimize_animation_size=True, export_anim_single_armature=True,
        export_reset_pose_bones=True)
    # Material extras carry the texture set; the exporter writes them only with export_extras,
    # which would also copy every custom property, so the texture sets are passed by name.
    doc, binary = _read_glb(path)
    for mat in doc.get("materials", []):
        m = bpy.data.materials.get(mat.get("name"))
        if m is not None and m.get("wm_texture"):
            mat["extras"] = {"wm_texture": m["wm_texture"]}
    _write_glb(path, doc, binary)
    _post_process(path, {})
    doc, binary = _read_glb(path)
    here = os.path.relpath(TEXTURES, os.path.dirname(path)).replace(os.sep, "/")
    there = os.path.relpath(textures, os.path.dirname(path)).replace(os.sep, "/")
    for im in doc.get("images", []):
        im["uri"] = there + im["uri"][len(here):]
    for anim in doc.get("animations", []):
        if anim.get("name") in animation_extras:
            anim["extras"] = animation_extras[anim["name"]]
    _write_glb(path, doc, binary)
    print("wrote", os.path.relpath(path, ROOT))
