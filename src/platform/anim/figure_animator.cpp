/*
 * Poses a skinned model from the animator's current state, or from a clip and time given to Show.
 * Pose binds the renderer's model, measures how fast the object moves and turns, chooses what to
 * play, cross-fades from the layer before it and finally turns neck and head toward a point.
 * Layers point at clips of the bound model, so Bind clears them whenever it binds again. Missing
 * clips are reported when the component is created, while a model that fails to load later is
 * logged and left unposed until the renderer's model path changes.
 */
#include "platform/anim/figure_animator.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/anim/animator.hpp"
#include "platform/core/content_error.hpp"
#include "platform/core/log.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_library.hpp"

namespace wm {

WM_REGISTER_RECORD(ClipBlend) {
  r.Field("state", &ClipBlend::state).Field("from", &ClipBlend::from).Field("to", &ClipBlend::to);
  r.Field("fromSpeed", &ClipBlend::fromSpeed).Field("toSpeed", &ClipBlend::toSpeed);
}

WM_REGISTER_COMPONENT(FigureAnimator) {
  r.Field("renderer", &FigureAnimator::renderer).Field("animator", &FigureAnimator::animator);
  r.Field("clip", &FigureAnimator::clip).Field("fade", &FigureAnimator::fade).Field("blends", &FigureAnimator::blends);
  r.Field("minRate", &FigureAnimator::minRate).Field("maxRate", &FigureAnimator::maxRate);
  r.Field("turnState", &FigureAnimator::turnState).Field("turnLeft", &FigureAnimator::turnLeft);
  r.Field("turnRight", &FigureAnimator::turnRight).Field("turnSpeed", &FigureAnimator::turnSpeed);
  r.Field("neck", &FigureAnimator::neck).Field("head", &FigureAnimator::head);
  r.Field("lookYaw", &FigureAnimator::lookYaw).Field("lookPitch", &FigureAnimator::lookPitch);
  r.Field("lookTime", &FigureAnimator::lookTime).Field("neckShare", &FigureAnimator::neckShare);
}

namespace {

// One switch for all figures, off at the start. It gates OnLateFrame; Pose itself does not test
// it.
std::atomic<bool> g_sampling{false};

// Ground and turning speeds are eased over this long: an agent's speed jitters frame to frame.
constexpr float kSpeedEase = 0.15f;
// Faster than this between two frames is a jump (a cutscene placing the figure), not a step.
constexpr float kMaxGroundSpeed = 12;

// The share of the remaining gap to close in dt. Being exponential, two steps of 0.02 s end where
// one of 0.04 s does; with 0.15 s, a 0.02 s frame closes about 12%. A time of 0 or less closes it
// at once.
float Ease(float dt, float seconds) { return seconds > 0 ? 1 - std::exp(-dt / seconds) : 1.0f; }

// Degrees about the vertical: 0 facing +Z, 90 facing +X.
float Yaw(const Transform& t) {
  const Vec3 f = t.Forward();
  return std::atan2(f.x, f.z) * kRadToDeg;
}

}  // namespace

void FigureAnimator::SetSampling(bool on) { g_sampling = on; }
bool FigureAnimator::Sampling() { return g_sampling; }

// The point is in world space and is aimed at afresh in every Pose until LookAhead.
void FigureAnimator::LookAt(Vec3 point) {
  m_lookPoint = point;
  m_looking = true;
}
// Only the target is dropped; Aim then eases the head back to straight ahead.
void FigureAnimator::LookAhead() { m_looking = false; }

// The time is used as given, so the caller must keep calling to move the clip along. An empty name
// hands control back to the animator.
void FigureAnimator::Show(std::string_view clipName, float time) {
  if (m_shown != clipName) m_shown.assign(clipName);
  m_shownTime = time;
}

// An explicit reference wins, then the renderer bound last; the children are searched only when
// neither gives one.
MeshRenderer* FigureAnimator::Renderer() const {
  if (MeshRenderer* r = renderer.Get()) return r;
  if (MeshRenderer* r = m_renderer.Get()) return r;
  return GetGameObject().GetComponentInChildren<MeshRenderer>(true);
}

Animator* FigureAnimator::TheAnimator() const {
  if (Animator* a = animator.Get()) return a;
  return GetGameObject().GetComponent<Animator>();
}

void FigureAnimator::OnCreated() { CheckClips(); }

void FigureAnimator::CheckClip(const std::string& name, const std::string& what) const {
  MeshRenderer* r = Renderer();
  if (!r || r->model.empty() || name.empty()) return;
  const std::shared_ptr<const Model> model = ModelLibrary::Get(r->model);  // a broken file names itself
  if (!model->FindClip(name))
    throw ContentError(r->model + ": no clip '" + name + "' for " + what + " (object '" + GetGameObject().Path() + "')");
}

void FigureAnimator::CheckClips() const {
  auto need = [&](const std::string& name, const std::string& what) { CheckClip(name, what); };
  need(clip, "its clip");
  need(turnLeft, "turning left");
  need(turnRight, "turning right");
  for (const ClipBlend& b : blends) {
    need(b.from, "the blend of state '" + b.state + "'");
    need(b.to, "the blend of state '" + b.state + "'");
  }
  const Animator* a = TheAnimator();
  if (!a || !a->controller) return;
  for (const AnimatorStateDef& s : a->controller->states) {
    // A state with a blend plays the blend's two clips, so it needs no clip of its own name.
    const bool blended = std::any_of(blends.begin(), blends.end(), [&](const ClipBlend& b) { return b.state == s.name; });
    if (!blended) need(s.name, "state '" + s.name + "' of " + a->controller.Path());
  }
}

bool FigureAnimator::Bind(MeshRenderer& r) {
  // The pose's model is compared as well as the path, so a pose that holds another model is bound
  // again.
  if (m_model && r.model == m_boundPath && r.pose.GetModel() == m_model) return true;
  // A path that failed is not tried again each frame, which also keeps the error to one log line.
  if (m_broken && r.model == m_boundPath) return false;
  m_boundPath = r.model;
  m_model = nullptr;
  m_broken = false;
  std::shared_ptr<const Model> model;
  try {
    model = ModelLibrary::Get(r.model);
  } catch (const ContentError& e) {
    Log::Error("Figure '{}' is not posed: {}", GetGameObject().Path(), e.what());
    m_broken = true;
    return false;
  }
  // A model without a skin is skipped with no message, as there is nothing to pose.
  if (!model->HasSkin()) {
    m_broken = true;
    return false;
  }
  m_model = model.get();
  m_renderer = &r;
  r.pose.Bind(std::move(model));
  m_neck = neck.empty() ? -1 : m_model->FindNode(neck);
  m_head = head.empty() ? -1 : m_model->FindNode(head);
  // The old layers point into the previous model's clips. An empty key makes Pose start afresh,
  // and with no previous layer there is no fade.
  m_key.clear();
  m_current = m_previous = {};
  m_fadeLength = 0;
  return true;
}

// The old layer keeps playing beneath the fade. Only two layers exist, so a start in mid-fade
// drops the older one.
void FigureAnimator::Start(std::string_view key, int blend, float fadeSeconds) {
  m_previous = m_current;
  m_key.assign(key);
  m_blend = blend;
  m_current = {};
  if (blend >= 0) {
    m_current.a = m_model->FindClip(blends[size_t(blend)].from);
    m_current.b = m_model->FindClip(blends[size_t(blend)].to);
  } else {
    m_current.a = m_model->FindClip(key);
  }
  m_fadeTime = 0;
  // With nothing to fade from, the new clip shows at full weight at once.
  m_fadeLength = m_previous.a ? std::max(fadeSeconds, 0.0f) : 0;
}

void FigureAnimator::ApplyLayer(SkeletonPose& pose, const Layer& layer, float weight) {
  if (!layer.a) return;
  pose.Apply(*layer.a, layer.time, weight);
  if (layer.b && layer.blend > 0) {
    // The same phase of the other clip.
    const float phase = layer.a->duration > 0 ? layer.time / layer.a->duration : 0;
    // Both clips stay in step: with a 1 s first clip at 0.5 s, a 0.8 s second clip is sampled at
    // 0.4 s.
    pose.Apply(*layer.b, phase * layer.b->duration, weight * layer.blend);
  }
}

void FigureAnimator::OnLateFrame() {
  if (Sampling()) Pose(Time::DeltaTime());
}

void FigureAnimator::Pose(float dt) {
  MeshRenderer* r = Renderer();
  if (!r || r->model.empty() || !Bind(*r)) return;

  // How fast the figure moves over the ground and turns.
  const Transform& t = GetTransform();
  const Vec3 position = t.Position();
  const float yaw = Yaw(t);
  if (m_measured && dt > 0) {
    Vec3 step = position - m_lastPosition;
    // Height is ignored, so rising or falling does not count as walking.
    step.y = 0;
    const float speed = step.Length() / dt, turn = DeltaAngle(m_lastYaw, yaw) / dt;
    // Moving 0.5 m in 0.02 s gives 25 m/s and is skipped, leaving the eased speeds as they were.
    // The position is still stored below, so the next frame measures from the new place.
    if (speed < kMaxGroundSpeed) {
      m_speed += (speed - m_speed) * Ease(dt, kSpeedEase);
      m_yawSpeed += (turn - m_yawSpeed) * Ease(dt, kSpeedEase);
    }
  }
  m_measured = true;
  m_lastPosition = position;
  m_lastYaw = yaw;

  // What plays.
  std::string_view key;
  float fadeSeconds = fade;
  const bool shown = !m_shown.empty();
  if (shown) {
    key = m_shown;
  } else if (const Animator* a = TheAnimator(); a && !a->CurrentStateName().empty()) {
    key = a->CurrentStateName();
    if (a->TransitionDuration() >= 0) fadeSeconds = a->TransitionDuration();
    // Turning on the spot replaces the state's clip once the eased turn rate passes turnSpeed;
    // positive is to the right. An empty turn clip leaves the state's own.
    if (!turnState.empty() && key == turnState && std::fabs(m_yawSpeed) > turnSpeed) {
      const std::string& turn = m_yawSpeed > 0 ? turnRight : turnLeft;
      if (!turn.empty()) key = turn;
    }
  }
  if (key.empty()) key = clip;
  // A missing clip also leads here, so a name that was not found is looked up again each frame.
  if (key != m_key || !m_current.a) {
    int blend = -1;
    for (size_t i = 0; i < blends.size() && !shown; ++i)
      if (blends[i].state == key) blend = int(i);
    Start(key, blend, fadeSeconds);
  }

  // Advance.
  Layer& c = m_current;
  if (c.a) {
    if (m_blend >= 0) {
      const ClipBlend& b = blends[size_t(m_blend)];
      // With fromSpeed 1 and toSpeed 3, a speed of 1.5 gives 0.25. A range that is empty or
      // reversed plays the second clip alone and avoids dividing by zero.
      c.blend = b.toSpeed > b.fromSpeed ? std::clamp((m_speed - b.fromSpeed) / (b.toSpeed - b.fromSpeed), 0.0f, 1.0f) : 1.0f;
    }
    if (c.a->groundSpeed > 0) {
      // A stride (metres a cycle) of each clip; the blend walks the blended stride.
      float stride = c.a->groundSpeed * c.a->duration;
      if (c.b && c.b->groundSpeed > 0) stride += (c.b->groundSpeed * c.b->duration - stride) * c.blend;
      // Matches the steps to the ground covered. With strides of 1.5 m and 3 m at blend 0.5 the
      // stride is 2.25 m; a 1 s first clip at 2.7 m/s then runs at rate 1.2, if the limits allow
      // it.
      c.rate = stride > 0 ? std::clamp(m_speed * c.a->duration / stride, minRate, maxRate) : 1.0f;
    }
    if (shown) c.time = m_shownTime;
    else c.time += dt * c.rate;
  }
  m_previous.time += dt * m_previous.rate;
  m_fadeTime += dt;

  SkeletonPose& pose = r->pose;
  pose.Rest();
  if (m_fadeTime < m_fadeLength) {
    // The old layer goes on at full weight and the new one over it with a growing share: 0.05 s
    // into a 0.2 s fade it has weight 0.25.
    ApplyLayer(pose, m_previous, 1);
    ApplyLayer(pose, c, m_fadeTime / m_fadeLength);
  } else {
    ApplyLayer(pose, c, 1);
  }
  // Must come after the clips, whose rotations it adds to, and before Finish.
  Aim(*r, dt);
  pose.Finish();
}

void FigureAnimator::Aim(MeshRenderer& r, float dt) {
  if (m_neck < 0 && m_head < 0) return;
  float yaw = 0, pitch = 0;
  if (m_looking) {
    // The point in the model's space, from the head as it was last frame.
    const Vec3 object = GetTransform().InverseTransformPoint(m_lookPoint);
    // Undoes the renderer's offset, then its rotation, then its scale; the floor on the scale
    // keeps a zero axis from dividing by zero.
    Vec3 local = Quat::Euler(r.rotation).Inverse() * (object - r.offset);
    local = {local.x / std::max(r.scale.x, 1e-6f), local.y / std::max(r.scale.y, 1e-6f), local.z / std::max(r.scale.z, 1e-6f)};
    const Mat4& h = r.pose.NodeMatrix(m_head >= 0 ? m_head : m_neck);
    const Vec3 d = local - Vec3{h[12], h[13], h[14]};
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // A point practically at the head gives no direction, so the target stays straight ahead.
    if (flat > 1e-3f || std::fabs(d.y) > 1e-3f) {
      yaw = std::atan2(d.x, d.z) * kRadToDeg;
      pitch = std::atan2(-d.y, flat) * kRadToDeg;
      // Behind her, past what a neck turns: she looks ahead rather than snapping to a limit.
      if (std::fabs(yaw) > std::min(lookYaw * 1.6f, 179.0f)) yaw = pitch = 0;
      // With lookYaw 70, a point at 100 degrees is held at 70, while one at 120 is past the 112
      // limit and gives 0.
      yaw = std::clamp(yaw, -lookYaw, lookYaw);
      pitch = std::clamp(pitch, -lookPitch, lookPitch);
    }
  }
  const float k = Ease(dt, lookTime);
  m_aimYaw += (yaw - m_aimYaw) * k;
  m_aimPitch += (pitch - m_aimPitch) * k;
  if (std::fabs(m_aimYaw) < 0.01f && std::fabs(m_aimPitch) < 0.01f) return;
  // With both nodes, a 30 degree yaw at share 0.4 turns the neck 12 and the head 18; a lone node
  // takes the whole turn.
  const float share = m_head < 0 ? 1.0f : m_neck < 0 ? 0.0f : std::clamp(neckShare, 0.0f, 1.0f);
  if (m_neck >= 0) r.pose.Turn(m_neck, Quat::Euler(m_aimPitch * share, m_aimYaw * share, 0));
  if (m_head >= 0) r.pose.Turn(m_head, Quat::Euler(m_aimPitch * (1 - share), m_aimYaw * (1 - share), 0));
}

}  // namespace wm
