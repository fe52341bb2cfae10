"""The people: Mom, Lily, the zombie and the player character as skinned, animated figures.

blender -b --factory-startup -t 1 -P tools/art/figures.py [-- [--out ASSETS] Name ...]

Writes assets/models/figures/<Name>.glb as tools/art/FIGURES.md describes: one skinned mesh on
its armature, every clip of figure_clips as a glTF animation with its extras; its textures to
assets/textures/figures/. With --out, into models/figures and textures/figures under ASSETS
instead (the same bytes: the images are named relative to the model the same way).
"""
import math
import os
import sys

import bmesh

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
import figure_body as body  # noqa: E402
import figure_looks as looks  # noqa: E402
import figure_paint as paint  # noqa: E402
from figure_pose import FPS, Rig, key_actions  # noqa: E402
from figure_rig import armature, skeleton  # noqa: E402

common.MATERIALS.update(looks.MATERIALS)


def build(name, assets):
    look = looks.FIGURES[name]
    scene = common.reset()
    scene.render.fps = FPS
    p = look["proportions"]
    bones = skeleton(p)
    rig_ob = armature(name + "Rig", bones)
    mat = lambda k: common.material(look["materials"][k])  # noqa: E731

    skin = body.skin_mesh(name + "Body", body.body_sticks(p, bones, look["radii"]))
    slots = sorted(set(look["paint"].values()) | {look["materials"]["skin"]})
    for m in slots:
        skin.data.materials.append(common.material(m))
    body.paint_by_bone(skin, look["paint"], look["materials"]["skin"])
    head, eyes, head_shape = body.head_mesh(name + "Head", p, look["face"],
                                            {"skin": mat("skin"), "socket": mat("socket"), "mouth": mat("mouth")})
    eye = body.eye_mesh(name + "Eyes", eyes, mat("eye"))
    parts = [skin, head, eye] + look["dress"](p, head_shape, mat, skin)
    tint = look["tint"]
    for part in parts:
        paint.add_tint(part, looks.head_tint(tint, head_shape) if part is head else
                       looks.eye_tint(eyes) if part is eye else looks.grime_tint(tint))
    ob = common.join(name, parts)
    _triangulate(ob)
    # Texels where they show: twice the density on the face, a third on the plain hair.
    names = [m.name for m in ob.data.materials]
    hair = look["materials"]["hair"]
    paint.unwrap(ob, lambda f: 0.35 if names[f.material_index] == hair else
                 2.0 if f.calc_center_median().z > p.neck - 0.03 else 1.0)
    textures = os.path.join(assets, "textures")
    paint.bake(ob, name, looks.SURFACES, look["texture"], os.path.join(textures, "figures"))
    # Loop normals by smoothing fans are summed in a fixed order; plain vertex normals are summed
    # by threads in any order, so their last bits would vary from build to build.
    ob.data.use_auto_smooth = True
    ob.data.auto_smooth_angle = math.pi
    body.finish_weights(ob)
    ob.parent = rig_ob
    mod = ob.modifiers.new("Armature", "ARMATURE")
    mod.object = rig_ob

    rig = Rig(rig_ob)
    clip_list = look["clips"](rig, p)
    for c in clip_list:
        c.rig = rig
    key_actions(rig_ob, rig, [(c.name, c.frames()) for c in clip_list])
    common.export_figure_glb(os.path.join(assets, "models", "figures", name + ".glb"), rig_ob, ob,
                             {c.name: c.extras() for c in clip_list}, textures)


def _triangulate(ob):
    bm = bmesh.new()
    bm.from_mesh(ob.data)
    bmesh.ops.triangulate(bm, faces=bm.faces[:], quad_method="BEAUTY", ngon_method="BEAUTY")
    bm.to_mesh(ob.data)
    bm.free()


def main():
    names, assets = common.args(), common.ASSETS
    if names[:1] == ["--out"]:
        assets, names = names[1], names[2:]
    unknown = [n for n in names if n not in looks.FIGURES]
    if unknown:
        sys.exit("figures.py: no figure %s (there are %s)" % (", ".join(unknown), ", ".join(looks.FIGURES)))
    for n in names or list(looks.FIGURES):
        build(n, assets)


main()
