"""Posing a figure's skeleton: rotations in the armature's rest axes, forward kinematics, two-bone
IK for legs and arms, a foot-rolling gait, and keying poses into actions.

A pose turns each bone by a rotation expressed in the armature's axes (+X the figure's left, -Y
forward, +Z up) about its head, relative to its parent: `x` pitches (positive tips an upright
bone forward and swings a hanging limb back), `y` rolls (positive leans toward the figure's
left), `z` yaws (positive turns the front toward the figure's left). `side()` mirrors the y and z
angles for right-side bones, so one set of numbers poses both sides alike.

Blender's pose basis of a bone is `Rb^-1 q Rb` for a rotation q in these axes (Rb its rest
orientation), which keeps the numbers here independent of bone rolls.
"""
import math

from mathutils import Euler, Matrix, Quaternion, Vector

FPS = 30


def euler(x=0.0, y=0.0, z=0.0):
    return Euler((math.radians(x), math.radians(y), math.radians(z)), "XYZ").to_quaternion()


def smooth(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def bump(t, a, b):
    """0 before a, rising to 1 at the middle of [a, b], 0 after b (smooth)."""
    if t <= a or t >= b:
        return 0.0
    return math.sin(math.pi * (t - a) / (b - a)) ** 2


def ramp(t, a, b):
    """0 before a, 1 after b, smooth between."""
    if b <= a:
        return 1.0 if t >= b else 0.0
    return smooth((t - a) / (b - a))


class Pose:
    def __init__(self):
        self.eul = {}
        self.q = {}
        self.root = Vector((0, 0, 0))

    def add(self, bone, x=0.0, y=0.0, z=0.0):
        e = self.eul.setdefault(bone, [0.0, 0.0, 0.0])
        e[0] += x
        e[1] += y
        e[2] += z
        return self

    def side(self, bone, s, x=0.0, y=0.0, z=0.0):
        """Adds to `bone`.s, its y and z mirrored on the right."""
        k = 1.0 if s == "L" else -1.0
        return self.add("%s.%s" % (bone, s), x, y * k, z * k)

    def both(self, bone, x=0.0, y=0.0, z=0.0):
        for s in ("L", "R"):
            self.side(bone, s, x, y, z)
        return self

    def quat(self, bone):
        if bone in self.q:
            return self.q[bone]
        e = self.eul.get(bone)
        return euler(*e) if e else Quaternion()


class Rig:
    """Rest data of an armature, for posing without Blender's evaluation."""

    def __init__(self, ob):
        self.ob = ob
        self.order = [b.name for b in ob.data.bones]
        self.parent = {b.name: b.parent.name if b.parent else "" for b in ob.data.bones}
        self.head = {b.name: b.head_local.copy() for b in ob.data.bones}
        self.tail = {b.name: b.tail_local.copy() for b in ob.data.bones}
        self.rest = {b.name: b.matrix_local.to_3x3().to_quaternion() for b in ob.data.bones}

    def length(self, b):
        return (self.tail[b] - self.head[b]).length

    def fk(self, pose):
        wq, wh = {}, {}
        for b in self.order:
            p = self.parent[b]
            if not p:
                wq[b] = pose.quat(b)
                wh[b] = self.head[b] + pose.root
            else:
                wq[b] = wq[p] @ pose.quat(b)
                wh[b] = wh[p] + wq[p] @ (self.head[b] - self.head[p])
        return wq, wh

    def _frame(self, x, y):
        x = (x - y * x.dot(y)).normalized()
        return Matrix((x, y, x.cross(y))).transposed()

    def two_bone(self, pose, upper, lower, target, pole, wq=None, wh=None):
        """Turns `upper` and `lower` so the end of `lower` reaches `target` (or as near as it
        can), the middle joint bending toward `pole`. Returns the lower bone's world rotation."""
        if wq is None:
            wq, wh = self.fk(pose)
        parent = self.parent[upper]
        root = wh[upper]
        a, b = self.length(upper), self.length(lower)
        to = target - root
        d = min(max(to.length, 1e-4), (a + b) * 0.9995)
        u = to.normalized()
        v = (pole - u * pole.dot(u))
        v = v.normalized() if v.length > 1e-6 else Vector((0, -1, 0))
        cos_a = max(-1.0, min(1.0, (a * a + d * d - b * b) / (2 * a * d)))
        sin_a = math.sqrt(max(0.0, 1 - cos_a * cos_a))
        knee = root + (u * cos_a + v * sin_a) * a
        end = root + u * d
        du, dl = (knee - root).normalized(), (end - knee).normalized()
        n = du.cross(dl)
        n = n.normalized() if n.length > 1e-5 else v.cross(u).normalized()
        ru = (self.tail[upper] - self.head[upper]).normalized()
        rl = (self.tail[lower] - self.head[lower]).normalized()
        n0 = ru.cross(rl)
        n0 = n0.normalized() if n0.length > 1e-5 else Vector((1, 0, 0))
        qu = (self._frame(n, du) @ self._frame(n0, ru).transposed()).to_quaternion()
        ql = (self._frame(n, dl) @ self._frame(n0, rl).transposed()).to_quaternion()
        pw = wq[parent] if parent else Quaternion()
        pose.q[upper] = pw.inverted() @ qu
        pose.q[lower] = qu.inverted() @ ql
        return ql

    def set_world(self, pose, bone, q_world, wq=None):
        """Sets `bone`'s rotation so its world rotation is q_world (its parent as posed)."""
        if wq is None:
            wq, _ = self.fk(pose)
        p = self.parent[bone]
        pose.q[bone] = (wq[p].inverted() if p else Quaternion()) @ q_world


def leg(rig, pose, s, ankle, pitch, toe_flat=False, yaw=0.0):
    """Places the ankle of side s at `ankle` (armature space), the foot pitched by `pitch` degrees
    (positive lifts the toes) and turned by `yaw`; with toe_flat the toes stay on the ground."""
    wq, wh = rig.fk(pose)
    fwd = wq["Hips"] @ Vector((0, -1, 0))
    fwd.z = 0
    pole = fwd.normalized() if fwd.length > 1e-4 else Vector((0, -1, 0))
    ql = rig.two_bone(pose, "UpperLeg." + s, "LowerLeg." + s, ankle, pole, wq, wh)
    qf = euler(z=yaw) @ euler(x=-pitch)
    pose.q["Foot." + s] = ql.inverted() @ qf
    if toe_flat:
        pose.q["Toes." + s] = qf.inverted() @ euler(z=yaw)


class Gait:
    """Where the feet are over one cycle of an in-place walk or run.

    The planted foot moves back at the ground speed, rolling over the heel at strike and over the
    ball at push-off with the pivot point fixed to the ground, so the foot never slides; the left
    heel strikes at phase 0, the right at 0.5. `stride` is how far a planted foot travels, so the
    figure covers stride / (duty * period) metres a second."""

    def __init__(self, rig, period, stride, duty, lift, strike=12.0, push=28.0, drag=None, width=1.0):
        self.rig, self.period, self.stride, self.duty, self.lift = rig, period, stride, duty, lift
        self.strike, self.push, self.drag, self.width = strike, push, drag or {}, width

    @property
    def speed(self):
        return self.stride / (self.duty * self.period)

    def foot(self, s, phase):
        """(ankle position, foot pitch, toes flat) of side s at a phase of the cycle."""
        rig = self.rig
        p = (phase + (0.0 if s == "L" else 0.5)) % 1.0
        a0 = rig.head["Foot." + s].copy()
        a0.x *= self.width
        ball = rig.head["Toes." + s].copy()
        ball.x = a0.x
        ball.z = 0.02
        heel = Vector((a0.x, a0.y + 0.055, 0.0))
        drag = self.drag.get(s, 0.0)

        def planted(t):
            g = self.stride * (0.5 - t)
            if t < 0.15:
                phi = self.strike * (1 - t / 0.15) * (1 - drag)
            elif t > 0.55:
                phi = -self.push * ((t - 0.55) / 0.45) ** 1.5 * (1 - 0.7 * drag)
            else:
                phi = 0.0
            shift = Vector((0, -g, 0))
            rot = euler(x=-phi)
            if phi >= 0:
                ankle = heel + shift + rot @ (a0 - heel)
            else:
                ankle = ball + shift + rot @ (a0 - ball)
            return ankle, phi

        if p < self.duty:
            ankle, phi = planted(p / self.duty)
            return ankle, phi, phi < 0
        u = (p - self.duty) / (1 - self.duty)
        a_off, phi_off = planted(1.0)
        a_on, phi_on = planted(0.0)
        k = smooth(u)
        ankle = a_off.lerp(a_on, k)
        lift = self.lift * (1 - 0.85 * drag)
        ankle.z += lift * math.sin(math.pi * u) ** 1.2
        phi = phi_off + (phi_on - phi_off) * smooth(u * 1.4)
        phi -= 25.0 * drag * math.sin(math.pi * u)
        if drag:
            ankle.z = max(ankle.z, a0.z + 0.3 * lift * math.sin(math.pi * u))
        # A swinging foot scrapes the floor at most: its ball and toe tips stay above it.
        rot = euler(x=-phi)
        tip = rig.tail["Toes." + s].copy()
        tip.x = a0.x
        low = min((ankle + rot @ (ball - a0)).z - ball.z, (ankle + rot @ (tip - a0)).z - 0.006)
        if low < 0:
            ankle.z -= low
        return ankle, phi, False

    def settle(self, pose, targets, slack=0.995):
        """Lowers the root so both legs reach their ankles."""
        rig = self.rig
        wq, wh = rig.fk(pose)
        drop = 0.0
        for s, ankle in targets.items():
            hip = wh["UpperLeg." + s]
            reach = (rig.length("UpperLeg." + s) + rig.length("LowerLeg." + s)) * slack
            flat = Vector((hip.x - ankle.x, hip.y - ankle.y, 0)).length
            z_max = ankle.z + math.sqrt(max(0.0, reach * reach - flat * flat))
            drop = min(drop, z_max - hip.z)
        pose.root.z += drop


def key_actions(ob, rig, clips):
    """One action per clip, each in its own NLA track: clips is [(name, frames)] with frames a list
    of Poses at FPS (a loop's last frame equal to its first). Every bone is keyed in every clip,
    resting ones too, so no clip leaves a bone where the one before put it."""
    ad = ob.animation_data_create()
    for name, frames in clips:
        act = bpy_new_action(name)
        for b in rig.order:
            rinv = rig.rest[b].inverted()
            qs = []
            prev = None
            for f in frames:
                q = rinv @ f.quat(b) @ rig.rest[b]
                q.normalize()
                if prev is not None and prev.dot(q) < 0:
                    q = -q
                qs.append(q)
                prev = q
            path = 'pose.bones["%s"].rotation_quaternion' % b
            for i in range(4):
                fc = act.fcurves.new(path, index=i, action_group=b)
                fc.keyframe_points.add(len(qs))
                co = []
                for k, q in enumerate(qs):
                    co += [float(k), q[i]]
                fc.keyframe_points.foreach_set("co", co)
                for kp in fc.keyframe_points:
                    kp.interpolation = "LINEAR"
                fc.update()
        rinv = rig.rest["Hips"].inverted()
        locs = [rinv @ f.root for f in frames]
        for i in range(3):
            fc = act.fcurves.new('pose.bones["Hips"].location', index=i, action_group="Hips")
            fc.keyframe_points.add(len(locs))
            co = []
            for k, v in enumerate(locs):
                co += [float(k), v[i]]
            fc.keyframe_points.foreach_set("co", co)
            for kp in fc.keyframe_points:
                kp.interpolation = "LINEAR"
            fc.update()
        track = ad.nla_tracks.new()
        track.name = name
        track.strips.new(name, 0, act)
    ad.action = None


def bpy_new_action(name):
    import bpy
    act = bpy.data.actions.new(name)
    act.use_fake_user = True
    act.id_root = "OBJECT"
    return act
