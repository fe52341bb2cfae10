"""Who each figure is: proportions, body radii, face, materials, what they wear and their clips.

Radii are the Skin modifier's per-point (x, y) half-widths in metres (figure_body.body_sticks
names the points).
"""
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
    "fig_zombie_skin": (None, (0.24, 0.26, 0.19, 1), 0.6, 0.0, None),
    "fig_zombie_shirt": (None, (0.22, 0.19, 0.13, 1), 1.0, 0.0, None),
    "fig_zombie_trousers": (None, (0.07, 0.08, 0.1, 1), 1.0, 0.0, None),
    "fig_boots":       (None, (0.035, 0.028, 0.022, 1), 0.6, 0.0, None),
    "fig_player_skin": (None, (0.56, 0.38, 0.3, 1), 0.55, 0.0, None),
    "fig_player_coat": (None, (0.045, 0.045, 0.05, 1), 0.85, 0.0, None),
    "fig_player_jeans": (None, (0.05, 0.08, 0.15, 1), 0.95, 0.0, None),
    "fig_player_hair": (None, (0.09, 0.05, 0.03, 1), 0.55, 0.0, None),
}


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
    cap = clothes.cap("MomHairCap", head, mat("hair"), lambda x, f, z: z > -0.2 and not (f > 0.5 and z < 0.75),
                      push=1.05)
    roots = []
    for i, x in enumerate((-0.42, -0.26, -0.1, 0.06, 0.22, 0.38)):
        roots.append((x, 0.72, 0.62, 0.48 + 0.04 * (i % 2), "HairFront.L" if x > 0 else "HairFront.R"))
    for x, f, z in ((0.8, 0.35, 0.45), (0.9, 0.0, 0.4), (0.8, -0.35, 0.45)):
        for k in (1, -1):
            bone = ("HairFront." + ("L" if k > 0 else "R")) if f > 0.2 else "HairBack"
            roots.append((k * x, f, z, 0.58, bone))
    for x in (-0.45, -0.15, 0.15, 0.45):
        roots.append((x, -0.85, 0.35, 0.64, "HairBack"))
    hair = clothes.strands("MomHair", head, mat("hair"), roots, width=0.06, thick=0.012, segments=6)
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
    hair = clothes.cap("LilyHair", head, mat("hair"),
                       lambda x, f, z: z > (0.42 if f > 0.45 else (-0.5 if f < 0.05 else -0.5 + 2.1 * (f - 0.05))),
                       push=1.1, jag=0.03)
    clip = clothes.cap("LilyClip", head, mat("clip"), lambda x, f, z: x > 0.55 and 0.1 < f < 0.45 and 0.35 < z < 0.62,
                       push=1.16)
    return [dress, cardigan, hair, clip]


def _zombie_dress(p, head, mat, skin):
    tail = [(p.waist, 0.185, 0.155, 0.0), (p.hip + 0.02, 0.19, 0.15, 0.0), (p.hip - 0.07, 0.195, 0.155, 0.0)]
    shirt = clothes.garment("ZombieShirtTail", tail, mat("shirt"), clothes.skirt_weights(p), segments=18, jag=0.08)
    hair = clothes.cap("ZombieHair", head, mat("hair"), lambda x, f, z: z > 0.35 and f < 0.3 and (x * 7 + z * 5) % 1 > 0.3,
                       push=1.03)
    return [shirt, hair]


def _player_dress(p, head, mat, skin):
    coat = [(p.waist, 0.135, 0.105, 0.0), (p.hip, 0.16, 0.12, 0.0), (p.hip - 0.15, 0.175, 0.135, 0.0),
            (p.knee + 0.1, 0.18, 0.14, 0.0)]
    skirt = clothes.garment("PlayerCoat", coat, mat("coat"), clothes.skirt_weights(p), segments=20, gap=0.5)
    hair = clothes.cap("PlayerHair", head, mat("hair"),
                       lambda x, f, z: z > (0.45 if f > 0.45 else (-0.75 if f < 0.0 else -0.75 + 2.6 * f)), push=1.08)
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
        materials=dict(skin="fig_lily_skin", socket="fig_lily_skin", mouth="fig_mouth", eye="fig_eye",
                       cloth="fig_lily_dress", cardigan="fig_lily_cardigan", hair="fig_lily_hair",
                       clip="fig_lily_clip"),
        paint={"Chest": "fig_lily_cardigan", "Shoulder": "fig_lily_cardigan", "UpperArm": "fig_lily_cardigan",
               "LowerArm": "fig_lily_cardigan", "Spine": "fig_lily_dress", "Hips": "fig_lily_dress",
               "Foot": "fig_lily_shoe", "Toes": "fig_lily_shoe"},
        dress=_lily_dress, clips=clips.lily_clips),
    "Zombie": dict(
        proportions=Proportions(
            ankle=0.085, knee=0.5, hip=0.93, waist=1.1, chest=1.3, shoulder=1.48, neck=1.56, top=1.8,
            shoulder_half=0.23, hip_half=0.11, upper_arm=0.32, forearm=0.29, palm=0.1, finger=0.09,
            hand_width=0.09, foot=0.18, toes=0.05),
        radii=dict(pelvis=(0.15, 0.11), hips=(0.17, 0.13), waist=(0.175, 0.145), belly=(0.185, 0.155),
                   chest=(0.18, 0.13), upperchest=(0.17, 0.11), neckbase=0.075, neck=0.06, clav=0.06,
                   shoulder=0.065, upperarm=0.055, elbow=0.045, forearm=0.045, wrist=0.032, palm=(0.045, 0.02),
                   knuckle=0.014, finger=0.012, fingertip=0.009, hip=0.1, thigh=0.09, knee=0.065, shin=0.062,
                   ankle=0.048, heel=0.05, ball=0.052, toe=0.038),
        face=dict(width=0.2, depth=0.22, socket=0.11, nose=0.1, cheek=0.05, jaw=0.1),
        materials=dict(skin="fig_zombie_skin", socket="fig_socket", mouth="fig_mouth", eye="fig_eye_dark",
                       shirt="fig_zombie_shirt", hair="fig_lily_hair"),
        paint={"Hips": "fig_zombie_trousers", "UpperLeg": "fig_zombie_trousers", "LowerLeg": "fig_zombie_trousers",
               "Foot": "fig_boots", "Toes": "fig_boots", "Spine": "fig_zombie_shirt", "Chest": "fig_zombie_shirt",
               "Shoulder": "fig_zombie_shirt", "UpperArm": "fig_zombie_shirt"},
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
        materials=dict(skin="fig_player_skin", socket="fig_player_skin", mouth="fig_mouth", eye="fig_eye",
                       coat="fig_player_coat", hair="fig_player_hair"),
        paint={"Hips": "fig_player_jeans", "UpperLeg": "fig_player_jeans", "LowerLeg": "fig_player_jeans",
               "Foot": "fig_boots", "Toes": "fig_boots", "Spine": "fig_player_coat", "Chest": "fig_player_coat",
               "Shoulder": "fig_player_coat", "UpperArm": "fig_player_coat", "LowerArm": "fig_player_coat"},
        dress=_player_dress, clips=clips.player_clips),
}
