"""Who each figure is: proportions, body radii, face, materials, what they wear and their clips.

Radii are the Skin modifier's per-point (x, y) half-widths in metres (figure_body.body_sticks
names the points).
"""
import math
import random

import figure_clips as clips
import figure_clothes as clothes
from figure_rig import Proportions

# name: (texture set or None, base colour (linear RGBA), roughness, metallic, emissive), as
# common.MATERIALS.
MATERIALS = {
    "fig_socket":      (None, (0.012, 0.009, 0.008, 1), 0.85, 0.0, None),
    "fig_mouth":       (None, (0.03, 0.006, 0.006, 1), 0.6, 0.0, None),
    "fig_eye_dark":    (None, (0.004, 0.004, 0.004, 1), 0.05, 0.0, None),
    "fig_eye":         (None, (0.03, 0.02, 0.015, 1), 0.1, 0.0, None),
    "fig_mom_skin":    (None, (0.42, 0.43, 0.42, 1), 0.55, 0.0, None),
    "fig_mom_gown":    (None, (0.58, 0.54, 0.44, 1), 0.9, 0.0, None),
    "fig_mom_hair":    (None, (0.27, 0.27, 0.26, 1), 0.65, 0.0, None),
    "fig_lily_skin":   (None, (0.62, 0.42, 0.33, 1), 0.55, 0.0, None),
    "fig_lily_dress":  (None, (0.72, 0.5, 0.08, 1), 0.85, 0.0, None),
    "fig_lily_cardigan": (None, (0.3, 0.36, 0.42, 1), 1.0, 0.0, None),
    "fig_lily_hair":   (None, (0.035, 0.022, 0.015, 1), 0.5, 0.0, None),
    "fig_lily_clip":   (None, (0.6, 0.05, 0.08, 1), 0.35, 0.0, None),
    "fig_lily_shoe":   (None, (0.15, 0.03, 0.03, 1), 0.4, 0.0, None),
    "fig_zombie_skin": (None, (0.16, 0.18, 0.13, 1), 0.6, 0.0, None),
    "fig_zombie_shirt": (None, (0.1, 0.13, 0.16, 1), 1.0, 0.0, None),
    "fig_zombie_trousers": (None, (0.13, 0.09, 0.05, 1), 1.0, 0.0, None),
    "fig_boots":       (None, (0.035, 0.028, 0.022, 1), 0.6, 0.0, None),
    "fig_player_skin": (None, (0.56, 0.38, 0.3, 1), 0.55, 0.0, None),
    "fig_player_coat": (None, (0.045, 0.045, 0.05, 1), 0.85, 0.0, None),
    "fig_player_jeans": (None, (0.05, 0.08, 0.15, 1), 0.95, 0.0, None),
    "fig_player_hair": (None, (0.09, 0.05, 0.03, 1), 0.55, 0.0, None),
}


# Surface recipes by material, baked by figure_paint: base colour (linear), colour noise toward
# var_col, stains, veins, fine grain, roughness, and a height (wrinkles, weave) for the normals.
SURFACES = {
    "fig_socket": dict(base=(0.02, 0.015, 0.015), rough=0.7, bump=0.1),
    "fig_mouth": dict(base=(0.05, 0.01, 0.012), rough=0.45, bump=0.1),
    "fig_eye_dark": dict(base=(0.006, 0.006, 0.006), rough=0.04, rough_var=0.0, bump=0.0, grain=0.0),
    "fig_eye": dict(base=(0.7, 0.68, 0.64), rough=0.06, rough_var=0.0, bump=0.0, grain=0.0),
    "fig_mom_skin": dict(base=(0.5, 0.51, 0.49), var_col=(0.4, 0.42, 0.45), var=0.6, noise_scale=5.0,
                         veins=1.0, vein_col=(0.13, 0.14, 0.21), vein_scale=6.0, vein_width=0.03,
                         vein_patch=0.25, stain=0.3,
                         stain_col=(0.36, 0.34, 0.3), rough=0.5, rough_var=0.12, wrinkle=40.0,
                         wrinkle_depth=0.3, bump=0.25, grain=0.08),
    "fig_mom_gown": dict(base=(0.6, 0.56, 0.45), var_col=(0.5, 0.46, 0.36), var=0.4, stain=0.85,
                         stain_col=(0.33, 0.25, 0.12), stain_scale=2.5, weave=180.0, weave_dir="X",
                         wrinkle=6.0, wrinkle_depth=1.0, bump=0.35, rough=0.92),
    "fig_mom_hair": dict(base=(0.3, 0.3, 0.29), var_col=(0.17, 0.17, 0.17), var=0.6, weave=260.0,
                         weave_dir="X", weave_wobble=0.3, rough=0.6, rough_var=0.15, bump=0.5, grain=0.2,
                         grain_scale=80.0, wrinkle_depth=0.08),
    "fig_lily_skin": dict(base=(0.66, 0.45, 0.36), var_col=(0.7, 0.42, 0.36), var=0.3, rough=0.5,
                          wrinkle=30.0, wrinkle_depth=0.15, bump=0.1, grain=0.03),
    "fig_lily_dress": dict(base=(0.75, 0.52, 0.08), var_col=(0.6, 0.4, 0.06), var=0.3, stain=0.35,
                           stain_col=(0.4, 0.3, 0.1), weave=150.0, bump=0.25, rough=0.85, wrinkle=8.0,
                           wrinkle_depth=0.8),
    "fig_lily_cardigan": dict(base=(0.3, 0.36, 0.42), var_col=(0.24, 0.3, 0.36), var=0.3, weave=140.0,
                              weave_wobble=0.6, rough=1.0, bump=0.25, wrinkle=8.0, wrinkle_depth=0.6),
    "fig_lily_hair": dict(base=(0.03, 0.019, 0.013), var_col=(0.05, 0.032, 0.02), var=0.5, weave=260.0,
                          weave_dir="X", weave_wobble=0.4, rough=0.5, bump=0.2, grain=0.1),
    "fig_lily_clip": dict(base=(0.6, 0.05, 0.08), rough=0.3, bump=0.05),
    "fig_lily_shoe": dict(base=(0.15, 0.03, 0.03), var_col=(0.08, 0.02, 0.02), var=0.3, stain=0.4,
                          stain_col=(0.25, 0.2, 0.18), rough=0.35, bump=0.15),
    "fig_zombie_skin": dict(base=(0.16, 0.18, 0.13), var_col=(0.22, 0.15, 0.14), var=0.7, veins=0.7,
                            vein_col=(0.12, 0.1, 0.14), stain=0.6, stain_col=(0.2, 0.04, 0.03), rough=0.45,
                            wrinkle=30.0, wrinkle_depth=0.5, bump=0.4, grain=0.12),
    "fig_zombie_shirt": dict(base=(0.1, 0.13, 0.16), var_col=(0.13, 0.13, 0.12), var=0.5, stain=0.9,
                             stain_col=(0.15, 0.05, 0.03), stain_scale=3.0, weave=120.0, rough=0.95,
                             wrinkle=6.0, wrinkle_depth=1.0, bump=0.4, grain=0.12, tear=1.0,
                             tear_col=(0.16, 0.15, 0.11)),
    "fig_zombie_trousers": dict(base=(0.13, 0.09, 0.05), var_col=(0.09, 0.07, 0.05), var=0.4, stain=0.7,
                                stain_col=(0.12, 0.1, 0.07), weave=140.0, rough=0.95, bump=0.35,
                                wrinkle=7.0, wrinkle_depth=0.8, tear=1.0, tear_col=(0.16, 0.15, 0.11),
                                tear_scale=4.0),
    "fig_boots": dict(base=(0.035, 0.028, 0.022), var_col=(0.07, 0.05, 0.035), var=0.3, stain=0.5,
                      stain_col=(0.12, 0.1, 0.08), rough=0.55, wrinkle=20.0, bump=0.3),
    "fig_player_skin": dict(base=(0.58, 0.4, 0.32), var_col=(0.6, 0.36, 0.3), var=0.25, rough=0.5,
                            wrinkle=30.0, wrinkle_depth=0.15, bump=0.1, grain=0.03),
    "fig_player_coat": dict(base=(0.045, 0.045, 0.05), var_col=(0.07, 0.065, 0.06), var=0.4, weave=160.0,
                            rough=0.85, bump=0.35, wrinkle=6.0, wrinkle_depth=0.9, stain=0.3,
                            stain_col=(0.1, 0.09, 0.08)),
    "fig_player_jeans": dict(base=(0.05, 0.08, 0.15), var_col=(0.09, 0.12, 0.2), var=0.5, weave=200.0,
                             weave_dir="X", rough=0.95, bump=0.3, wrinkle=7.0, wrinkle_depth=0.8),
    "fig_player_hair": dict(base=(0.08, 0.045, 0.027), var_col=(0.12, 0.07, 0.04), var=0.5, weave=260.0,
                            weave_dir="X", weave_wobble=0.4, rough=0.5, bump=0.2, grain=0.1),
}


def _g(x, z, cx, cz, sx, sz):
    return math.exp(-((x - cx) / sx) ** 2 - ((z - cz) / sz) ** 2)


def _blend(c, tint, k):
    return tuple(a * (1 - k) + a * b * k for a, b in zip(c, tint))


def head_tint(t, head):
    """The face painted from the head's shape: dark hollows round the eyes, lips, brows, cheeks."""
    centre, rx, rf, rz = head

    def fn(co):
        x, f, z = (co.x - centre.x) / rx, -(co.y - centre.y) / rf, (co.z - centre.z) / rz
        c = (1.0, 1.0, 1.0)
        if f > 0:
            front = min(1.0, f * 2)
            c = _blend(c, t["socket"], _g(abs(x), z, 0.34, 0.08, t["socket_size"], t["socket_size"] * 0.85) * front)
            c = _blend(c, t["lip"], _g(x, z, 0, -0.44, 0.16, 0.06) * front)
            if t.get("brow"):
                c = _blend(c, t["brow"], _g(abs(x), z, 0.33, 0.33, 0.15, 0.035) * front)
            if t.get("cheek"):
                c = _blend(c, t["cheek"], _g(abs(x), z, 0.47, -0.2, 0.15, 0.13) * front)
        return c
    return fn


def eye_tint(eyes):
    """Irises and pupils looking ahead on white eyeballs (a dark eyeball stays dark)."""
    def fn(co):
        c, r = min(eyes, key=lambda e: (co - e[0]).length)
        ahead = -(co - c).y / r
        if ahead > 0.9:
            return (0.02, 0.02, 0.02)
        if ahead > 0.7:
            return (0.1, 0.065, 0.04)
        return (1.0, 1.0, 1.0)
    return fn


def grime_tint(t):
    """Dirt rising from the floor up the feet, hems and legs."""
    def fn(co):
        k = max(0.0, 1 - co.z / t.get("grime_height", 0.2))
        return _blend((1.0, 1.0, 1.0), t.get("grime", (0.6, 0.55, 0.48)), k)
    return fn


def _mom_dress(p, head, mat, skin):
    clothes.trim_under(skin, {"UpperArm.L", "UpperArm.R", "LowerArm.L", "LowerArm.R", "Neck", "Head",
                              "Shoulder.L", "Shoulder.R", "LowerLeg.L", "LowerLeg.R"}
                       | {b for b in _hand_bones()} | {"Foot.L", "Foot.R", "Toes.L", "Toes.R"},
                       above=p.shoulder - 0.06)
    prof = [(p.shoulder - 0.02, 0.13, 0.075, 0.0), (p.chest + 0.05, 0.125, 0.085, -0.005),
            (p.chest - 0.05, 0.115, 0.085, -0.005), (p.waist, 0.1, 0.08, 0.0), (p.hip + 0.06, 0.14, 0.1, 0.0),
            (p.hip - 0.1, 0.17, 0.12, 0.0), (p.knee + 0.2, 0.19, 0.14, 0.0), (p.knee, 0.2, 0.15, 0.0),
            (p.knee - 0.22, 0.22, 0.17, 0.0), (p.ankle + 0.04, 0.235, 0.18, 0.0)]
    gown = clothes.garment("MomGown", prof, mat("cloth"), clothes.skirt_weights(p), segments=22, jag=0.03)
    cap = clothes.cap("MomHairCap", head, mat("hair"), clothes.hairline(0.55, -0.25, 0.45, 0.62), push=1.05)
    rnd = random.Random(11)
    roots = []
    # A curtain over the face, parted a little off the middle, the rest falling to the back.
    for i in range(14):
        x = -0.52 + i * 0.08 + rnd.uniform(-0.02, 0.02)
        if i in (9, 10):
            continue  # the parting, where one hollow eye shows
        roots.append((x, 0.72, 0.6 + rnd.uniform(-0.06, 0.06), 0.48 + rnd.uniform(-0.06, 0.1),
                      "HairFront.L" if x > 0 else "HairFront.R"))
    for k in (1, -1):
        for i in range(7):
            f = 0.5 - i * 0.17
            bone = ("HairFront." + ("L" if k > 0 else "R")) if f > 0.2 else "HairBack"
            roots.append((k * (0.86 + rnd.uniform(-0.05, 0.05)), f, 0.42 + rnd.uniform(-0.06, 0.1),
                          0.58 + rnd.uniform(-0.06, 0.12), bone))
    for i in range(10):
        roots.append((-0.6 + i * 0.133 + rnd.uniform(-0.03, 0.03), -0.85, 0.3 + rnd.uniform(-0.1, 0.1),
                      0.64 + rnd.uniform(-0.06, 0.12), "HairBack"))
    hair = clothes.strands("MomHair", head, mat("hair"), roots, width=0.036, thick=0.02, segments=7)
    return [gown, cap, hair]


def _hand_bones():
    out = []
    for s in ("L", "R"):
        out.append("Hand." + s)
        for f in ("Index", "Middle", "Ring", "Pinky", "Thumb"):
            out += ["%s1.%s" % (f, s), "%s2.%s" % (f, s)]
    return out


def _lily_dress(p, head, mat, skin):
    prof = [(p.chest + 0.02, 0.1, 0.075, 0.0), (p.waist + 0.02, 0.093, 0.08, 0.0), (p.hip + 0.02, 0.12, 0.1, 0.0),
            (p.hip - 0.08, 0.15, 0.125, 0.0), (p.knee + 0.06, 0.18, 0.15, 0.0)]
    dress = clothes.garment("LilyDress", prof, mat("cloth"), clothes.skirt_weights(p), segments=20)
    cardi = [(p.shoulder - 0.005, 0.105, 0.07, 0.003), (p.chest, 0.108, 0.083, 0.0), (p.waist - 0.03, 0.105, 0.088, 0.0)]
    cardigan = clothes.garment("LilyCardigan", cardi, mat("cardigan"), clothes.skirt_weights(p), segments=18, gap=0.8)
    hair = clothes.cap("LilyHair", head, mat("hair"), clothes.hairline(0.4, -0.55, 0.1, 0.45), push=1.1)
    clip = clothes.clip("LilyClip", head, mat("clip"), (0.72, 0.3, 0.5), 1.12)
    return [dress, cardigan, hair, clip]


def _zombie_dress(p, head, mat, skin):
    tail = [(p.waist, 0.19, 0.162, 0.0), (p.hip + 0.02, 0.192, 0.155, 0.0), (p.hip - 0.07, 0.197, 0.16, 0.0)]
    shirt = clothes.garment("ZombieShirtTail", tail, mat("shirt"), clothes.skirt_weights(p), segments=18, jag=0.08)
    hair = clothes.cap("ZombieHair", head, mat("hair"), clothes.hairline(0.6, 0.0, 0.1, 0.35), push=1.03)
    return [shirt, hair]


def _player_dress(p, head, mat, skin):
    coat = [(p.waist, 0.135, 0.105, 0.0), (p.hip, 0.16, 0.12, 0.0), (p.hip - 0.15, 0.175, 0.135, 0.0),
            (p.knee + 0.1, 0.18, 0.14, 0.0)]
    skirt = clothes.garment("PlayerCoat", coat, mat("coat"), clothes.skirt_weights(p), segments=20, gap=0.5)
    hair = clothes.cap("PlayerHair", head, mat("hair"), clothes.hairline(0.48, -0.8, 0.0, 0.45), push=1.08)
    return [skirt, hair]


FIGURES = {
    "Mom": dict(
        proportions=Proportions(
            ankle=0.085, knee=0.55, hip=1.0, waist=1.2, chest=1.42, shoulder=1.62, neck=1.75, top=2.0,
            shoulder_half=0.19, hip_half=0.085, upper_arm=0.42, forearm=0.38, palm=0.12, finger=0.14,
            hand_width=0.075, foot=0.17, toes=0.05,
            hair_bones=(("HairFront.L", (0.05, -0.13, 0.17), (0.06, -0.17, -0.2)),
                        ("HairFront.R", (-0.05, -0.13, 0.17), (-0.06, -0.17, -0.2)),
                        ("HairBack", (0.0, 0.1, 0.12), (0.0, 0.14, -0.32)))),
        radii=dict(pelvis=(0.1, 0.07), hips=(0.12, 0.08), waist=(0.085, 0.065), belly=(0.09, 0.07),
                   chest=(0.11, 0.075), upperchest=(0.12, 0.07), neckbase=(0.05, 0.05), neck=0.038,
                   clav=0.04, shoulder=0.042, upperarm=0.032, elbow=0.026, forearm=0.025, wrist=0.018,
                   palm=(0.03, 0.012), knuckle=0.01, finger=0.0075, fingertip=0.0055, hip=0.07, thigh=0.06,
                   knee=0.042, shin=0.04, ankle=0.028, heel=0.03, ball=0.03, toe=0.018),
        face=dict(width=0.17, depth=0.22, socket=0.16, nose=0.1, cheek=0.08, jaw=0.28),
        materials=dict(skin="fig_mom_skin", socket="fig_socket", mouth="fig_mouth", eye="fig_eye_dark",
                       cloth="fig_mom_gown", hair="fig_mom_hair"),
        paint={"Shoulder": "fig_mom_gown"},
        texture=1024,
        tint=dict(socket=(0.03, 0.03, 0.035), socket_size=0.22, lip=(0.5, 0.42, 0.48), cheek=(0.8, 0.8, 0.86),
                  grime=(0.45, 0.4, 0.33), grime_height=0.35),
        dress=_mom_dress, clips=clips.mom_clips),
    "Lily": dict(
        proportions=Proportions(
            ankle=0.055, knee=0.32, hip=0.58, waist=0.7, chest=0.83, shoulder=0.94, neck=1.0, top=1.2,
            shoulder_half=0.12, hip_half=0.06, upper_arm=0.19, forearm=0.16, palm=0.06, finger=0.055,
            hand_width=0.05, foot=0.12, toes=0.035),
        radii=dict(pelvis=(0.085, 0.065), hips=(0.095, 0.07), waist=(0.083, 0.068), belly=(0.087, 0.072),
                   chest=(0.09, 0.068), upperchest=(0.09, 0.062), neckbase=0.04, neck=0.032, clav=0.035,
                   shoulder=0.035, upperarm=0.028, elbow=0.024, forearm=0.023, wrist=0.018, palm=(0.025, 0.011),
                   knuckle=0.009, finger=0.0075, fingertip=0.0055, hip=0.055, thigh=0.05, knee=0.036, shin=0.034,
                   ankle=0.027, heel=0.03, ball=0.032, toe=0.024),
        face=dict(width=0.165, depth=0.18, socket=0.05, nose=0.06, cheek=0.0, jaw=0.18),
        materials=dict(skin="fig_lily_skin", socket="fig_lily_skin", mouth="fig_lily_skin", eye="fig_eye",
                       cloth="fig_lily_dress", cardigan="fig_lily_cardigan", hair="fig_lily_hair",
                       clip="fig_lily_clip"),
        paint={"Chest": "fig_lily_cardigan", "Shoulder": "fig_lily_cardigan", "UpperArm": "fig_lily_cardigan",
               "LowerArm": "fig_lily_cardigan", "Spine": "fig_lily_dress", "Hips": "fig_lily_dress",
               "Foot": "fig_lily_shoe", "Toes": "fig_lily_shoe"},
        texture=1024,
        tint=dict(socket=(0.8, 0.72, 0.7), socket_size=0.16, lip=(0.8, 0.4, 0.38), brow=(0.35, 0.3, 0.28),
                  cheek=(1.06, 0.86, 0.86), grime=(0.75, 0.7, 0.65), grime_height=0.12),
        dress=_lily_dress, clips=clips.lily_clips),
    "Zombie": dict(
        proportions=Proportions(
            ankle=0.088, knee=0.52, hip=0.967, waist=1.144, chest=1.352, shoulder=1.54, neck=1.622, top=1.872,
            shoulder_half=0.25, hip_half=0.11, upper_arm=0.32, forearm=0.29, palm=0.1, finger=0.09,
            hand_width=0.09, foot=0.18, toes=0.05),
        radii=dict(pelvis=(0.15, 0.11), hips=(0.17, 0.13), waist=(0.18, 0.15), belly=(0.19, 0.16),
                   chest=(0.2, 0.14), upperchest=(0.2, 0.12), neckbase=0.08, neck=0.065, clav=0.075,
                   shoulder=0.075, upperarm=0.062, elbow=0.05, forearm=0.05, wrist=0.032, palm=(0.045, 0.02),
                   knuckle=0.014, finger=0.012, fingertip=0.009, hip=0.1, thigh=0.09, knee=0.065, shin=0.062,
                   ankle=0.048, heel=0.05, ball=0.052, toe=0.038),
        face=dict(width=0.2, depth=0.22, socket=0.11, nose=0.1, cheek=0.05, jaw=0.1),
        materials=dict(skin="fig_zombie_skin", socket="fig_socket", mouth="fig_mouth", eye="fig_eye_dark",
                       shirt="fig_zombie_shirt", hair="fig_lily_hair"),
        paint={"Hips": "fig_zombie_trousers", "UpperLeg": "fig_zombie_trousers", "LowerLeg": "fig_zombie_trousers",
               "Foot": "fig_boots", "Toes": "fig_boots", "Spine": "fig_zombie_shirt", "Chest": "fig_zombie_shirt",
               "Shoulder": "fig_zombie_shirt", "UpperArm": "fig_zombie_shirt"},
        texture=512,
        tint=dict(socket=(0.08, 0.06, 0.06), socket_size=0.2, lip=(0.5, 0.3, 0.3), cheek=(0.8, 0.75, 0.7),
                  grime=(0.45, 0.4, 0.3), grime_height=0.6),
        dress=_zombie_dress, clips=clips.zombie_clips),
    "Player": dict(
        proportions=Proportions(
            ankle=0.08, knee=0.47, hip=0.86, waist=1.03, chest=1.22, shoulder=1.38, neck=1.47, top=1.68,
            shoulder_half=0.175, hip_half=0.085, upper_arm=0.29, forearm=0.25, palm=0.085, finger=0.08,
            hand_width=0.07, foot=0.16, toes=0.045),
        radii=dict(pelvis=(0.12, 0.09), hips=(0.14, 0.1), waist=(0.11, 0.085), belly=(0.115, 0.09),
                   chest=(0.13, 0.09), upperchest=(0.13, 0.085), neckbase=0.05, neck=0.04, clav=0.045,
                   shoulder=0.048, upperarm=0.042, elbow=0.034, forearm=0.033, wrist=0.024, palm=(0.034, 0.014),
                   knuckle=0.011, finger=0.009, fingertip=0.007, hip=0.085, thigh=0.075, knee=0.052, shin=0.05,
                   ankle=0.036, heel=0.04, ball=0.042, toe=0.032),
        face=dict(width=0.16, depth=0.2, socket=0.06, nose=0.09, cheek=0.0, jaw=0.2),
        materials=dict(skin="fig_player_skin", socket="fig_player_skin", mouth="fig_player_skin", eye="fig_eye",
                       coat="fig_player_coat", hair="fig_player_hair"),
        paint={"Hips": "fig_player_jeans", "UpperLeg": "fig_player_jeans", "LowerLeg": "fig_player_jeans",
               "Foot": "fig_boots", "Toes": "fig_boots", "Spine": "fig_player_coat", "Chest": "fig_player_coat",
               "Shoulder": "fig_player_coat", "UpperArm": "fig_player_coat", "LowerArm": "fig_player_coat"},
        texture=512,
        tint=dict(socket=(0.78, 0.7, 0.68), socket_size=0.16, lip=(0.95, 0.6, 0.58), brow=(0.3, 0.25, 0.22),
                  grime=(0.7, 0.65, 0.6), grime_height=0.1),
        dress=_player_dress, clips=clips.player_clips),
}
