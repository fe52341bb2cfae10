"""The figures' skeletons: joint positions from a few measurements, and the armature made of them.

Everything here is in Blender's axes with the figure facing -Y: +X is the figure's left, +Z up,
metres, origin between the feet on the ground (tools/art/FIGURES.md). A `Proportions` holds the
heights and lengths of one figure standing upright in its rest pose (arms hanging in an A, so
the shoulders skin well both hanging and raised); the clips bend it into its stance.
"""
import math
from dataclasses import dataclass, field

import bpy
from mathutils import Vector

FINGERS = ("Index", "Middle", "Ring", "Pinky")


@dataclass
class Proportions:
    ankle: float           # ankle joint height
    knee: float
    hip: float             # hip joints' height
    waist: float
    chest: float
    shoulder: float        # shoulder joints' height
    neck: float            # base of the skull
    top: float             # crown
    shoulder_half: float   # shoulder joint from the middle
    hip_half: float
    upper_arm: float
    forearm: float
    palm: float
    finger: float          # middle finger, knuckle to tip
    hand_width: float
    foot: float            # ankle to ball, along the ground
    toes: float
    arm_drop: float = 52.0  # rest arms: degrees below horizontal
    hair_bones: tuple = ()  # (name, head, tail) with head/tail relative to the base of the skull
    extra: dict = field(default_factory=dict)


@dataclass
class Bone:
    name: str
    parent: str
    head: Vector
    tail: Vector


def side_x(side):
    return 1.0 if side == "L" else -1.0


def skeleton(p):
    """The bones of one figure, parents before children."""
    bones = []

    def add(name, parent, head, tail):
        bones.append(Bone(name, parent, Vector(head), Vector(tail)))

    add("Hips", "", (0, 0, p.hip), (0, 0, p.waist))
    add("Spine", "Hips", (0, 0, p.waist), (0, 0.005, p.chest))
    add("Chest", "Spine", (0, 0.005, p.chest), (0, 0.01, p.shoulder + 0.01))
    add("Neck", "Chest", (0, 0.01, p.shoulder + 0.01), (0, 0.0, p.neck))
    add("Head", "Neck", (0, 0.0, p.neck), (0, 0.0, p.top))
    head_h = p.top - p.neck
    add("Jaw", "Head", (0, 0.01, p.neck + 0.28 * head_h), (0, -0.3 * head_h, p.neck - 0.02 * head_h))
    for name, h, t in p.hair_bones:
        add(name, "Head", Vector(h) + Vector((0, 0, p.neck)), Vector(t) + Vector((0, 0, p.neck)))
    drop = math.radians(p.arm_drop)
    for side in ("L", "R"):
        sx = side_x(side)
        base = Vector((sx * 0.2 * p.shoulder_half, 0.01, p.shoulder - 0.005))
        joint = Vector((sx * p.shoulder_half, 0.01, p.shoulder))
        arm = Vector((sx * math.cos(drop), 0, -math.sin(drop)))
        elbow = joint + arm * p.upper_arm
        fore = Vector((sx * math.cos(drop + 0.12), -0.18, -math.sin(drop + 0.12))).normalized()
        wrist = elbow + fore * p.forearm
        knuckles = wrist + fore * p.palm
        add("Shoulder." + side, "Chest", base, joint)
        add("UpperArm." + side, "Shoulder." + side, joint, elbow)
        add("LowerArm." + side, "UpperArm." + side, elbow, wrist)
        add("Hand." + side, "LowerArm." + side, wrist, knuckles)
        fwd = Vector((0, -1, 0))
        for i, f in enumerate(FINGERS):
            across = (0.36 - 0.24 * i) * p.hand_width
            length = p.finger * (0.92, 1.0, 0.95, 0.76)[i]
            root = knuckles + fwd * across - fore * 0.01 * i * (1 if i > 1 else 0)
            d = (fore + fwd * (0.09 - 0.06 * i)).normalized()
            mid = root + d * length * 0.55
            add("%s1.%s" % (f, side), "Hand." + side, root, mid)
            add("%s2.%s" % (f, side), "%s1.%s" % (f, side), mid, root + d * length)
        t_root = wrist + fore * (0.25 * p.palm) + fwd * (0.45 * p.hand_width)
        t_dir = (fore * 0.55 + fwd * 0.75 + Vector((-sx * 0.2, 0, 0))).normalized()
        t_len = p.finger * 0.78
        add("Thumb1." + side, "Hand." + side, t_root, t_root + t_dir * t_len * 0.5)
        add("Thumb2." + side, "Thumb1." + side, t_root + t_dir * t_len * 0.5, t_root + t_dir * t_len)
    for side in ("L", "R"):
        sx = side_x(side)
        hip = Vector((sx * p.hip_half, 0.0, p.hip))
        knee = Vector((sx * p.hip_half * 0.92, -0.012, p.knee))
        ankle = Vector((sx * p.hip_half * 0.85, 0.01, p.ankle))
        ball = Vector((sx * p.hip_half * 0.9, -p.foot, 0.022))
        toe = ball + Vector((0, -p.toes, -0.012))
        add("UpperLeg." + side, "Hips", hip, knee)
        add("LowerLeg." + side, "UpperLeg." + side, knee, ankle)
        add("Foot." + side, "LowerLeg." + side, ankle, ball)
        add("Toes." + side, "Foot." + side, ball, toe)
    return bones


def armature(name, bones):
    """An armature object of the bones (rolls zero, so rest axes depend only on the joints)."""
    arm = bpy.data.armatures.new(name)
    ob = bpy.data.objects.new(name, arm)
    bpy.context.scene.collection.objects.link(ob)
    bpy.context.view_layer.objects.active = ob
    ob.select_set(True)
    bpy.ops.object.mode_set(mode="EDIT")
    for b in bones:
        eb = arm.edit_bones.new(b.name)
        eb.head, eb.tail, eb.roll = b.head, b.tail, 0.0
        if b.parent:
            eb.parent = arm.edit_bones[b.parent]
            eb.use_connect = False
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in ob.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return ob
