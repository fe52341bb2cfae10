"""The figures' clips: each a function of normalized time (0..1) giving a Pose, sampled at FPS.

Lengths and loop flags follow assets/resources/Animation/*Controller.json where a state exists
(tools/art/FIGURES.md). Locomotion comes from figure_pose.Gait, so the feet stay planted at the
clip's groundSpeed; Walk and Run of a figure share their phase (left heel down at 0).
"""
import math

from mathutils import Vector

from figure_pose import FPS, Gait, Pose, bump, euler, leg, ramp

TAU = 2 * math.pi


class Clip:
    def __init__(self, name, length, loop, fn, speed=None, rig=None):
        self.name, self.length, self.loop, self.fn, self.speed, self.rig = name, length, loop, fn, speed, rig

    def frames(self):
        n = int(round(self.length * FPS))
        out = [self.pose(k / n) for k in range(n)]
        out.append(self.pose(0.0) if self.loop else self.pose(1.0))
        return out

    def pose(self, t):
        p = self.fn(t)
        if self.rig is not None:
            hang_hair(self.rig, p, t, self.length)
        return p

    def extras(self):
        e = {"loop": self.loop}
        if self.speed is not None:
            e["groundSpeed"] = round(self.speed, 4)
        return e


# --- shared pieces -------------------------------------------------------------------------------

def planted(rig, pose, crouch=0.0, width=1.0, feet=None, step=None):
    """Both feet on the ground at their rest places (or `feet`: side -> (ankle, pitch, toes flat)),
    the root lowered until both reach, then by `crouch`."""
    targets = {}
    for s in ("L", "R"):
        if feet and s in feet:
            targets[s] = feet[s]
        else:
            a = rig.head["Foot." + s].copy()
            a.x *= width
            targets[s] = (a, 0.0, False)
    g = Gait(rig, 1, 0, 1, 0)
    g.settle(pose, {s: t[0] for s, t in targets.items()})
    pose.root.z -= crouch
    for s, (a, pitch, flat) in targets.items():
        leg(rig, pose, s, a, pitch, flat)


def walk_legs(rig, pose, gait, phase, bob=0.02, sway=0.025, hip_yaw=6.0, hip_roll=4.0, crouch=0.0):
    """The legs of a gait at `phase`, the pelvis bobbing, swaying over the planted foot and
    turning with the stride."""
    c = math.cos(TAU * phase)
    pose.root.x += sway * math.sin(TAU * phase)
    pose.add("Hips", 0, hip_roll * math.sin(TAU * phase), -hip_yaw * c)
    pose.add("Spine", 0, -0.6 * hip_roll * math.sin(TAU * phase), 0.8 * hip_yaw * c)
    pose.add("Chest", 0, 0, 0.6 * hip_yaw * c)
    feet = {s: gait.foot(s, phase) for s in ("L", "R")}
    pose.root.z += bob * math.cos(2 * TAU * (phase - 0.25 * gait.duty)) - bob
    gait.settle(pose, {s: f[0] for s, f in feet.items()})
    pose.root.z -= crouch
    for s, (a, pitch, flat) in feet.items():
        leg(rig, pose, s, a, pitch, flat)
    return c


def arm_swing(pose, c, amount, elbow=10.0):
    pose.side("UpperArm", "L", x=amount * c)
    pose.side("UpperArm", "R", x=-amount * c)
    pose.side("LowerArm", "L", x=-elbow - 0.5 * amount * max(0, -c))
    pose.side("LowerArm", "R", x=-elbow - 0.5 * amount * max(0, c))


def curl(pose, s, amount, thumb=None):
    for f in ("Index", "Middle", "Ring", "Pinky"):
        pose.side(f + "1", s, y=amount)
        pose.side(f + "2", s, y=amount * 1.2)
    t = amount * 0.5 if thumb is None else thumb
    pose.side("Thumb1", s, y=t)
    pose.side("Thumb2", s, y=t)


HAIR = ("HairFront.L", "HairFront.R", "HairBack")


def hang_hair(rig, pose, t, length):
    """Long hair keeps hanging when the head turns or tips: each hair bone mostly keeps its rest
    (hanging) rotation in the world, swaying a little, a whole number of times a clip so loops
    close."""
    bones = [b for b in HAIR if b in rig.head]
    if not bones:
        return
    wq, _ = rig.fk(pose)
    cycles = max(1, round(length / 1.6))
    for i, b in enumerate(bones):
        sway = euler(4 * math.sin(TAU * (cycles * t + 0.3 * i)), 5 * math.sin(TAU * (cycles * t + 0.25 + 0.2 * i)), 0)
        rig.set_world(pose, b, wq["Head"].slerp(sway, 0.8), wq)


def shoulder(rig, pose, s, fwd, side, up):
    """A point ahead of the shoulder of side s, in the chest's turned frame: `side` outward."""
    wq, wh = rig.fk(pose)
    k = 1.0 if s == "L" else -1.0
    return wh["UpperArm." + s] + wq["Chest"] @ Vector((k * side, -fwd, up))


def reach(rig, pose, s, target, pole=(0.4, 0.6, -0.3)):
    """The hand of side s to `target` (armature space), the elbow toward pole (x mirrored)."""
    k = 1.0 if s == "L" else -1.0
    pv = Vector((pole[0] * k, pole[1], pole[2]))
    rig.two_bone(pose, "UpperArm." + s, "LowerArm." + s, Vector(target), pv)


def at(x, fwd, z):
    return Vector((x, -fwd, z))


def lerp(a, b, t):
    return a + (b - a) * t


# --- Mom ----------------------------------------------------------------------------------------

def mom_stance(pose, t, hunch=1.0):
    """Her hunch: the back rounded forward, the head pushed out and lifted to look ahead, the
    shoulders rolled in, the long arms hanging a little ahead of her."""
    pose.add("Spine", 12 * hunch)
    pose.add("Chest", 16 * hunch)
    pose.add("Neck", 14 * hunch)
    pose.add("Head", -22 * hunch)
    pose.both("Shoulder", 0, 0, -10 * hunch)
    pose.both("UpperArm", -30 * hunch, 30, 0)
    pose.both("LowerArm", -14, 0, 0)
    pose.both("Hand", 8, 0, 0)
    for s in ("L", "R"):
        curl(pose, s, 12 + 4 * math.sin(TAU * (t + (0.3 if s == "R" else 0))))


def mom_clips(rig, p):
    walk = Gait(rig, 1.1, 0.7, 0.66, 0.05, strike=6, push=16, width=0.9)
    run = Gait(rig, 0.7, 0.8, 0.35, 0.2, strike=10, push=30, width=0.9)

    def idle(t):
        pose = Pose()
        mom_stance(pose, t)
        pose.add("Chest", 2.0 * math.sin(TAU * t))
        pose.add("Head", 0, 5 * math.sin(TAU * t + 1), 3 * math.sin(TAU * t))
        pose.root.x = 0.015 * math.sin(TAU * t)
        planted(rig, pose, crouch=0.05, width=0.9)
        return pose

    def walk_fn(t):
        pose = Pose()
        mom_stance(pose, t)
        c = walk_legs(rig, pose, walk, t, bob=0.01, sway=0.03, hip_yaw=5, crouch=0.0)
        arm_swing(pose, c, 10)
        pose.add("Head", 0, 3 * math.sin(TAU * t), -2 * c)
        return pose

    def run_fn(t):
        pose = Pose()
        mom_stance(pose, t, 1.2)
        pose.add("Spine", 10)
        pose.add("Chest", 8 + 4 * math.sin(2 * TAU * t))
        pose.add("Head", -18)
        pose.root.z += 0.05 * max(0.0, math.sin(2 * TAU * (t - 0.3)))
        c = walk_legs(rig, pose, run, t, bob=0.0, sway=0.05, hip_yaw=10, hip_roll=6, crouch=0.0)
        pose.add("Chest", 0, 6 * math.sin(TAU * t), 0)
        # Arms thrown forward, clawing at what is ahead in turn.
        for s, k in (("L", 1), ("R", -1)):
            claw = k * c
            reach(rig, pose, s, shoulder(rig, pose, s, 0.62 + 0.12 * claw, -0.05, -0.1 + 0.12 * claw),
                  pole=(0.25, 0.2, -1.0))
            curl(pose, s, 25 + 20 * max(0.0, claw))
        return pose

    def look(t):
        pose = Pose()
        mom_stance(pose, t)
        listen = bump(t, 0.0, 0.42)
        left = bump(t, 0.3, 0.68)
        right = bump(t, 0.6, 1.0)
        pose.add("Neck", 6 * listen, 8 * listen, 25 * left - 25 * right)
        pose.add("Head", -6 * listen, 22 * listen, 30 * left - 32 * right)
        pose.add("Chest", 0, 0, 12 * left - 12 * right)
        pose.both("UpperArm", -6 * listen)
        planted(rig, pose, crouch=0.05 + 0.03 * listen, width=0.9)
        return pose

    def howl(t):
        pose = Pose()
        gather = bump(t, 0.0, 0.35)
        up = ramp(t, 0.2, 0.4) * (1 - ramp(t, 0.82, 1.0))
        mom_stance(pose, t, 1 - 0.7 * up)
        pose.add("Spine", 10 * gather - 10 * up)
        pose.add("Chest", 12 * gather - 14 * up)
        pose.add("Neck", 10 * gather - 30 * up)
        pose.add("Head", 10 * gather - 42 * up + 3 * math.sin(TAU * 9 * t) * up)
        pose.add("Jaw", 34 * up + 4 * math.sin(TAU * 7 * t) * up)
        pose.both("UpperArm", 25 * up, -25 * up, 0)
        pose.both("LowerArm", -10 * up)
        for s in ("L", "R"):
            curl(pose, s, 35 * up - 10 * gather)
        planted(rig, pose, crouch=0.06 + 0.06 * gather - 0.03 * up, width=0.9)
        return pose

    def attack(t):
        pose = Pose()
        lunge = ramp(t, 0.1, 0.4) * (1 - ramp(t, 0.7, 1.0))
        mom_stance(pose, t)
        pose.add("Spine", 14 * lunge)
        pose.add("Chest", 8 * lunge)
        pose.add("Head", -14 * lunge)
        pose.add("Jaw", 20 * lunge)
        pose.root.y -= 0.2 * lunge
        step = rig.head["Foot.L"] + at(0, 0.2 * lunge, 0)
        feet = {"L": (Vector((step.x * 0.9, step.y, step.z)), 0.0, False)}
        planted(rig, pose, crouch=0.03 + 0.04 * lunge, width=0.9, feet=feet)
        for s, k in (("L", 1), ("R", -1)):
            wq, wh = rig.fk(pose)
            target = wh["Hand." + s].lerp(shoulder(rig, pose, s, 0.72, -0.1, 0.05), lunge)
            reach(rig, pose, s, target, pole=(0.25, 0.1, -1.0))
            pose.side("Hand", s, x=-25 * lunge)
            curl(pose, s, 10 + 45 * ramp(t, 0.35, 0.5) * lunge)
        return pose

    def turn(direction):
        def fn(t):
            pose = Pose()
            mom_stance(pose, t)
            lead = direction * 14
            pose.add("Head", 0, 0, lead)
            pose.add("Chest", 0, 0, 0.5 * lead)
            feet = {}
            for s, ph in (("L", 0.0), ("R", 0.5)):
                u = ((t - ph) % 1.0) / 0.5
                lift = 0.07 * math.sin(math.pi * u) if u < 1 else 0.0
                a = rig.head["Foot." + s].copy()
                a.x *= 0.9
                a.z += lift
                feet[s] = (a, 8.0 * (lift / 0.07), False)
            pose.add("Hips", 0, 3 * math.sin(TAU * t), 0)
            planted(rig, pose, crouch=0.05, width=0.9, feet=feet)
            return pose
        return fn

    def kill(t):
        pose = Pose()
        lunge = ramp(t, 0.05, 0.3)
        shake = math.sin(TAU * 6 * t) * ramp(t, 0.35, 0.45)
        mom_stance(pose, t, 1 - 0.4 * lunge)
        pose.add("Spine", 6 * lunge)
        pose.add("Head", -10 * lunge, 6 * shake, 0)
        pose.add("Jaw", 30 * lunge)
        pose.root.y -= 0.2 * lunge
        feet = {"L": (Vector((rig.head["Foot.L"].x * 0.9, rig.head["Foot.L"].y - 0.22 * lunge, rig.head["Foot.L"].z)),
                      0.0, False)}
        planted(rig, pose, crouch=0.04, width=0.9, feet=feet)
        for s, k in (("L", 1), ("R", -1)):
            wq, wh = rig.fk(pose)
            target = wh["Hand." + s].lerp(at(k * 0.1, 0.62, 1.6 + 0.02 * shake), lunge)
            reach(rig, pose, s, target, pole=(0.3, 0.1, -1.0))
            curl(pose, s, 12 + 50 * ramp(t, 0.25, 0.35))
        return pose

    def greet(t):
        pose = Pose()
        mom_stance(pose, t, 1.15)
        raise_ = ramp(t, 0.1, 0.3) * (1 - ramp(t, 0.85, 1.0))
        beck = math.sin(TAU * 3 * (t - 0.3)) * ramp(t, 0.3, 0.4) * (1 - ramp(t, 0.75, 0.85))
        pose.add("Head", 0, 10, 0)
        planted(rig, pose, crouch=0.07, width=0.9)
        wq, wh = rig.fk(pose)
        target = wh["Hand.R"].lerp(shoulder(rig, pose, "R", 0.45, 0.05, -0.05), raise_)
        reach(rig, pose, "R", target, pole=(0.6, 0.2, -0.6))
        pose.side("Hand", "R", x=-40 * raise_)
        curl(pose, "R", 5 + 40 * max(0.0, beck) * raise_)
        return pose

    def seize(t):
        pose = Pose()
        down = ramp(t, 0.05, 0.35) * (1 - ramp(t, 0.5, 0.8))
        pull = ramp(t, 0.45, 0.8)
        mom_stance(pose, t)
        pose.add("Spine", 30 * down - 6 * pull)
        pose.add("Chest", 14 * down - 4 * pull)
        pose.add("Head", -14 * down)
        planted(rig, pose, crouch=0.04 + 0.1 * down, width=0.95)
        for s, k in (("L", 1), ("R", -1)):
            wq, wh = rig.fk(pose)
            grab = at(k * 0.15, 0.75, 0.85)
            held = at(k * 0.14, 0.45, 1.15)
            target = wh["Hand." + s].lerp(grab, ramp(t, 0.05, 0.35)).lerp(held, pull)
            reach(rig, pose, s, target, pole=(0.35, 0.2, -1.0))
            curl(pose, s, 10 + 50 * ramp(t, 0.35, 0.45))
        return pose

    return [
        Clip("Idle", 2.0, True, idle),
        Clip("Walk", 1.1, True, walk_fn, walk.speed),
        Clip("Run", 0.7, True, run_fn, run.speed),
        Clip("Howl", 2.5, False, howl),
        Clip("Attack", 1.2, False, attack),
        Clip("LookAround", 3.0, False, look),
        Clip("TurnLeft", 1.0, True, turn(1)),
        Clip("TurnRight", 1.0, True, turn(-1)),
        Clip("Kill", 2.0, False, kill),
        Clip("Greet", 3.0, False, greet),
        Clip("Seize", 2.0, False, seize),
    ]


# --- Lily ---------------------------------------------------------------------------------------

def lily_clips(rig, p):
    walk = Gait(rig, 1.0, 0.52, 0.6, 0.06, strike=12, push=24)
    run = Gait(rig, 0.6, 0.48, 0.38, 0.1, strike=12, push=30)

    def hands_together(pose, t):
        for s, k in (("L", 1), ("R", -1)):
            reach(rig, pose, s, at(k * 0.035, 0.13, p.waist + 0.02 + 0.01 * math.sin(TAU * t)), pole=(0.5, 0.5, -0.4))
            curl(pose, s, 30)

    def idle(t):
        pose = Pose()
        look = math.sin(TAU * t) * 28 + 8 * math.sin(TAU * 3 * t)
        pose.add("Spine", 4)
        pose.add("Neck", 4, 0, 0.3 * look)
        pose.add("Head", -2, 4 * math.sin(TAU * 2 * t), 0.7 * look)
        pose.add("Chest", 0, 0, 0.15 * look)
        pose.root.x = 0.012 * math.sin(TAU * t)
        pose.both("Shoulder", 0, 0, -4)
        planted(rig, pose, crouch=0.015)
        hands_together(pose, t)
        return pose

    def walk_fn(t):
        pose = Pose()
        pose.add("Spine", 4)
        c = walk_legs(rig, pose, walk, t, bob=0.012, sway=0.015, hip_yaw=6)
        pose.both("UpperArm", 0, 28, 0)
        arm_swing(pose, c, 16, 16)
        pose.add("Head", 0, 0, 14 * math.sin(TAU * t * 1.0))
        for s in ("L", "R"):
            curl(pose, s, 20)
        return pose

    def run_fn(t):
        pose = Pose()
        pose.add("Spine", 10)
        pose.add("Chest", 4)
        pose.add("Head", -8)
        c = walk_legs(rig, pose, run, t, bob=0.03, sway=0.02, hip_yaw=10, crouch=0.02)
        pose.both("UpperArm", 0, 30, 0)
        arm_swing(pose, c, 35, 50)
        for s in ("L", "R"):
            curl(pose, s, 40)
        return pose

    def scared(t):
        pose = Pose()
        pose.both("UpperArm", 0, 28, 0)
        k = ramp(t, 0.0, 0.25)
        shiver = math.sin(TAU * 10 * t) * k
        pose.add("Spine", -8 * k)
        pose.add("Chest", -6 * k + 1.5 * shiver)
        pose.add("Neck", 10 * k, 0, 20 * k)
        pose.add("Head", 8 * k, 6 * k, 15 * k)
        pose.root.y += 0.08 * k
        feet = {"R": (rig.head["Foot.R"] + at(0, -0.12 * k, 0), 0.0, False)}
        planted(rig, pose, crouch=0.04 * k, feet=feet)
        for s, kk in (("L", 1), ("R", -1)):
            wq, wh = rig.fk(pose)
            target = wh["Hand." + s].lerp(at(kk * 0.09, 0.16, p.neck + 0.03), k)
            reach(rig, pose, s, target, pole=(0.6, 0.3, -0.6))
            pose.side("Hand", s, x=-30 * k)
            curl(pose, s, 10 * k)
        return pose

    def taken(t):
        pose = Pose()
        kick = math.sin(TAU * 2 * t)
        pose.add("Spine", -14 + 4 * kick)
        pose.add("Chest", -8 + 3 * math.sin(TAU * 2 * t + 1))
        pose.add("Head", 10, 8 * math.sin(TAU * t), 0)
        pose.root.z -= 0.02
        feet = {}
        for s, ph in (("L", 0.0), ("R", 0.5)):
            u = (2 * t + ph) % 1.0
            a = rig.head["Foot." + s] + at(0, 0.12 * math.sin(TAU * u), 0.05 + 0.05 * math.sin(TAU * u))
            feet[s] = (a, 20.0, False)
        planted(rig, pose, feet=feet)
        for s, kk, ph in (("L", 1, 0.0), ("R", -1, 0.5)):
            reach(rig, pose, s, at(kk * 0.12, 0.42 + 0.05 * math.sin(TAU * (2 * t + ph)), p.shoulder + 0.05), pole=(0.6, 0.4, -0.4))
            curl(pose, s, 15 + 20 * max(0.0, math.sin(TAU * (2 * t + ph))))
        return pose

    def caged(t):
        pose = Pose()
        rock = math.sin(TAU * t)
        # Sitting: the pelvis on the floor, the thighs drawn up to the chest.
        pose.root.z = -p.hip + 0.09
        pose.root.y = 0.1
        pose.add("Hips", -15, 0, 0)
        pose.add("Spine", 28 + 3 * rock)
        pose.add("Chest", 18 + 2 * rock)
        pose.add("Neck", 18)
        pose.add("Head", 12, 10, 0)
        for s, k in (("L", 1), ("R", -1)):
            wq, wh = rig.fk(pose)
            ankle = at(k * 0.08, 0.22, 0.07)
            ql = rig.two_bone(pose, "UpperLeg." + s, "LowerLeg." + s, ankle, Vector((0, -0.3, 1)), wq, wh)
            pose.q["Foot." + s] = ql.inverted() @ euler(x=-10)
        for s, k in (("L", 1), ("R", -1)):
            wq, wh = rig.fk(pose)
            knee = wh["LowerLeg." + ("R" if s == "L" else "L")]
            target = knee + at(-k * 0.0, 0.05, -0.04)
            reach(rig, pose, s, target, pole=(0.8, 0.1, 0.0))
            curl(pose, s, 40)
        return pose

    def hug(t):
        pose = Pose()
        pose.both("UpperArm", 0, 28, 0)
        k = ramp(t, 0.05, 0.4)
        pose.add("Spine", -6 * k)
        pose.add("Head", -22 * k)
        feet = {s: (rig.head["Foot." + s] + at(0, 0, 0.03 * k), -18 * k, True) for s in ("L", "R")}
        planted(rig, pose, feet=feet)
        for s, kk in (("L", 1), ("R", -1)):
            wq, wh = rig.fk(pose)
            target = wh["Hand." + s].lerp(at(kk * 0.14, 0.22, p.top + 0.18), k)
            reach(rig, pose, s, target, pole=(0.7, 0.2, -0.5))
            curl(pose, s, 15 * k)
        return pose

    return [
        Clip("Idle", 2.0, True, idle),
        Clip("Walk", 1.0, True, walk_fn, walk.speed),
        Clip("Run", 0.6, True, run_fn, run.speed),
        Clip("Scared", 1.5, False, scared),
        Clip("Taken", 2.0, True, taken),
        Clip("Caged", 3.0, True, caged),
        Clip("Hug", 2.0, False, hug),
    ]


# --- the zombie ---------------------------------------------------------------------------------

def zombie_stance(pose, t):
    pose.add("Spine", 7)
    pose.add("Chest", 8, -4, 0)
    pose.add("Neck", 14, 8, 0)
    pose.add("Head", -6, 10 + 3 * math.sin(TAU * t), 0)
    pose.both("Shoulder", 0, 0, -8)
    pose.side("Shoulder", "R", 0, 0, 0)
    pose.both("UpperArm", -18, 34, 0)
    pose.both("LowerArm", -20)
    for s in ("L", "R"):
        curl(pose, s, 30)


def zombie_clips(rig, p):
    walk = Gait(rig, 1.2, 0.25, 0.7, 0.07, strike=6, push=14, drag={"R": 1.0})
    run = Gait(rig, 0.8, 0.36, 0.45, 0.14, strike=10, push=24, drag={"R": 0.6})

    def idle(t):
        pose = Pose()
        zombie_stance(pose, t)
        pose.add("Chest", 2 * math.sin(TAU * t))
        pose.root.x = 0.02 * math.sin(TAU * t)
        planted(rig, pose, crouch=0.05)
        return pose

    def walk_fn(t):
        pose = Pose()
        zombie_stance(pose, t)
        c = walk_legs(rig, pose, walk, t, bob=0.02, sway=0.04, hip_yaw=8, hip_roll=6, crouch=0.03)
        arm_swing(pose, c, 8)
        pose.add("Chest", 0, 5 * math.sin(TAU * t), 0)
        return pose

    def run_fn(t):
        pose = Pose()
        zombie_stance(pose, t)
        pose.add("Spine", 12)
        c = walk_legs(rig, pose, run, t, bob=0.04, sway=0.05, hip_yaw=12, hip_roll=6, crouch=0.05)
        for s, k in (("L", 1), ("R", -1)):
            reach(rig, pose, s, shoulder(rig, pose, s, 0.45 + 0.1 * k * c, -0.02, -0.22), pole=(0.3, 0.2, -1.0))
        return pose

    def swipe(t):
        pose = Pose()
        zombie_stance(pose, t)
        wind = bump(t, 0.0, 0.45)
        hit = ramp(t, 0.35, 0.55) * (1 - ramp(t, 0.7, 1.0))
        pose.add("Chest", 0, 0, -25 * wind + 30 * hit)
        pose.add("Spine", 8 * hit)
        planted(rig, pose, crouch=0.06)
        wq, wh = rig.fk(pose)
        up = at(-0.45, -0.1, 1.75)
        down = at(0.15, 0.6, 1.05)
        target = wh["Hand.R"].lerp(up, wind).lerp(down, hit)
        reach(rig, pose, "R", target, pole=(0.6, 0.5, -0.3))
        pose.side("UpperArm", "L", x=-20 * hit)
        return pose

    def smash(t):
        pose = Pose()
        zombie_stance(pose, t)
        up = ramp(t, 0.05, 0.4) * (1 - ramp(t, 0.45, 0.6))
        down = ramp(t, 0.45, 0.6) * (1 - ramp(t, 0.8, 1.0))
        pose.add("Spine", -10 * up + 25 * down)
        pose.add("Chest", -6 * up + 10 * down)
        planted(rig, pose, crouch=0.04 + 0.1 * down)
        for s, k in (("L", 1), ("R", -1)):
            wq, wh = rig.fk(pose)
            target = wh["Hand." + s].lerp(at(k * 0.15, 0.1, 2.05), up).lerp(at(k * 0.12, 0.65, 0.75), down)
            reach(rig, pose, s, target)
        return pose

    def look(t):
        pose = Pose()
        zombie_stance(pose, t)
        y = 40 * math.sin(TAU * t)
        pose.add("Neck", 0, 0, 0.4 * y)
        pose.add("Head", 0, 0, 0.6 * y)
        pose.add("Chest", 0, 0, 0.25 * y)
        planted(rig, pose, crouch=0.05)
        return pose

    def scream(t):
        pose = Pose()
        zombie_stance(pose, t)
        k = ramp(t, 0.1, 0.3) * (1 - ramp(t, 0.8, 1.0))
        shake = math.sin(TAU * 11 * t) * k
        pose.add("Spine", -8 * k)
        pose.add("Chest", -10 * k)
        pose.add("Neck", -14 * k)
        pose.add("Head", -16 * k + 2 * shake)
        pose.add("Jaw", 40 * k)
        pose.both("UpperArm", 28 * k, -20 * k, 0)
        pose.both("LowerArm", -20 * k)
        planted(rig, pose, crouch=0.05 + 0.05 * k, width=1.15)
        return pose

    def stun(t):
        pose = Pose()
        zombie_stance(pose, t)
        w = math.sin(TAU * t)
        pose.add("Hips", 0, 5 * w, 0)
        pose.add("Spine", 8, -6 * w, 0)
        pose.add("Neck", 10, 10 * math.sin(TAU * t + 1), 0)
        pose.add("Head", 16, 12 * math.sin(TAU * t + 2), 0)
        pose.root.x = 0.05 * w
        feet = {"L": (rig.head["Foot.L"] + at(0.04, 0.1, 0), 0.0, False)}
        planted(rig, pose, crouch=0.1, feet=feet)
        wq, wh = rig.fk(pose)
        reach(rig, pose, "R", wh["Head"] + at(-0.11, 0.02, 0.08), pole=(0.7, 0.0, -0.5))
        return pose

    return [
        Clip("Idle", 2.0, True, idle),
        Clip("Walk", 1.2, True, walk_fn, walk.speed),
        Clip("Run", 0.8, True, run_fn, run.speed),
        Clip("Attack", 1.5, True, swipe),
        Clip("Attack_1", 1.5, False, smash),
        Clip("LookAround", 3.0, True, look),
        Clip("Scream", 2.0, False, scream),
        Clip("Stun", 2.0, True, stun),
    ]


# --- the player character -----------------------------------------------------------------------

def player_clips(rig, p):
    walk = Gait(rig, 1.0, 0.72, 0.6, 0.08, strike=14, push=28)

    def idle(t):
        pose = Pose()
        pose.add("Chest", 1.5 * math.sin(TAU * t))
        pose.add("Head", 2, 0, 6 * math.sin(TAU * t * 0.5 + 0.3))
        pose.both("UpperArm", 0, 30, 0)
        pose.both("LowerArm", -10)
        pose.root.x = 0.01 * math.sin(TAU * t)
        for s in ("L", "R"):
            curl(pose, s, 18)
        planted(rig, pose, crouch=0.01)
        return pose

    def walk_fn(t):
        pose = Pose()
        pose.add("Spine", 3)
        c = walk_legs(rig, pose, walk, t, bob=0.02, sway=0.02, hip_yaw=7)
        pose.both("UpperArm", 0, 32, 0)
        arm_swing(pose, c, 18, 12)
        for s in ("L", "R"):
            curl(pose, s, 18)
        return pose

    def fall(t):
        """Her knees give, she drops to them, then falls forward onto the floor, arms out."""
        pose = Pose()
        pose.both("UpperArm", 0, 30, 0)
        pose.both("LowerArm", -10)
        kneel = ramp(t, 0.0, 0.38)
        down = ramp(t, 0.42, 0.85)
        pose.root = Vector((0, lerp(lerp(0.0, 0.06, kneel), -0.62, down),
                            lerp(lerp(0.0, -(p.hip - 0.47), kneel), -(p.hip - 0.13), down)))
        pose.add("Hips", lerp(10 * kneel, 82, down), 0, 6 * down)
        pose.add("Spine", lerp(8 * kneel, 4, down))
        pose.add("Chest", 6 * kneel * (1 - down))
        pose.add("Neck", lerp(14 * kneel, -30, down))
        pose.add("Head", lerp(8 * kneel, -10, down), 0, 55 * down)
        for s, k in (("L", 1), ("R", -1)):
            x = rig.head["Foot." + s].x
            stand = rig.head["Foot." + s]
            # On her knees, then on her front: toes tucked under, the ball of each foot on the floor.
            knelt = Vector((x, 0.3, 0.175))
            lying = Vector((x * 1.3, 0.2 + 0.03 * k, 0.17))
            ankle = stand.lerp(knelt, kneel).lerp(lying, down)
            foot = euler(x=70 * kneel)
            for end in (rig.head["Toes." + s], rig.tail["Toes." + s]):  # ball and toes stay above the floor
                ankle.z = max(ankle.z, 0.02 - (foot @ (end - rig.head["Foot." + s])).z)
            wq, wh = rig.fk(pose)
            pole = Vector((0, -1, -0.3)).lerp(Vector((0, -0.2, -1)), down)
            ql = rig.two_bone(pose, "UpperLeg." + s, "LowerLeg." + s, ankle, pole, wq, wh)
            pose.q["Foot." + s] = ql.inverted() @ foot
        for s, k in (("L", 1), ("R", -1)):
            wq, wh = rig.fk(pose)
            hang = wh["Hand." + s]
            floor = at(k * 0.32, 1.0, 0.05)
            reach(rig, pose, s, hang.lerp(floor, down), pole=(0.5, 0.4, -0.2))
            curl(pose, s, 15 + 20 * down)
        return pose

    return [
        Clip("Idle", 2.0, True, idle),
        Clip("Walk", 1.0, True, walk_fn, walk.speed),
        Clip("Fall", 1.5, False, fall),
    ]
