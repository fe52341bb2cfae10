/*
 * Runs a timeline's tracks from one clock, m_time. An advance normally moves the clock, applies
 * the state tracks at the new time, raises the events passed on the way and finishes if the end is
 * reached. Play prepares this: it sorts keys, builds the event list and saves the targets before
 * anything is applied. Applying and raising can call back into the timeline, so control calls bump
 * m_run, and an advance gives up once its own copy no longer matches.
 */
#include "platform/anim/timeline.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "platform/anim/animation_system.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/figure_animator.hpp"
#include "platform/core/content_error.hpp"

namespace wm {

WM_REGISTER_COMPONENT(Timeline) {
  r.Field("duration", &Timeline::duration).Field("playOnEnable", &Timeline::playOnEnable);
  r.Field("wrapMode", &Timeline::wrapMode).Field("unscaledTime", &Timeline::unscaledTime);
  r.Field("activations", &Timeline::activations).Field("transforms", &Timeline::transforms);
  r.Field("animators", &Timeline::animators).Field("markers", &Timeline::markers);
  r.Field("poses", &Timeline::poses);
}

namespace {

// Sums of float frame times fall a hair short of round numbers (50 × 0.02 s is
// 0.99999998 s); times this close count as reached.
constexpr double kSlack = 1e-5;

bool KnownAction(const std::string& action) {
  return action == "trigger" || action == "resetTrigger" || action == "bool" || action == "float" || action == "int";
}

}  // namespace

void Timeline::OnCreated() {
  for (const auto& track : animators)
    for (const auto& key : track.keys)
      if (!KnownAction(key.action))
        throw ContentError("Timeline on '" + GetGameObject().Path() + "': animator key '" + key.parameter +
                           "' has unknown action '" + key.action + "'");
  CheckPoses();
  SortKeys();
}

void Timeline::CheckPoses() const {
  for (const auto& track : poses)
    if (const FigureAnimator* figure = track.target.Get())
      for (const auto& key : track.keys)
        figure->CheckClip(key.clip, fmt::format("the pose key at {} s of the Timeline on '{}'", key.time, GetGameObject().Path()));
}

void Timeline::OnEnabled() {
  GetWorld().GetSystem<AnimationSystem>().Enrol(*this);
  if (playOnEnable) {
    m_time = 0;
    Play();
  }
}

void Timeline::OnDisabled() {
  if (auto* system = GetWorld().FindSystem<AnimationSystem>()) system->Withdraw(*this);
  m_playing = m_paused = m_startPending = false;
  m_time = 0;
  // A target's hook may switch this object off in the middle of an advance; the new run number
  // makes that advance stop before it raises events or finishes.
  ++m_run;
}

float Timeline::Duration() const {
  // A set duration wins even over later keys. Otherwise the latest time counts: a clip ending at
  // 4.5 and a marker at 5.5 give 5.5. With nothing to play the result is 0, and the first advance
  // finishes.
  if (duration > 0) return duration;
  float end = 0;
  for (const auto& c : activations) end = std::max(end, c.end);
  for (const auto& t : transforms)
    for (const auto& k : t.keys) end = std::max(end, k.time);
  for (const auto& t : animators)
    for (const auto& k : t.keys) end = std::max(end, k.time);
  for (const auto& m : markers) end = std::max(end, m.time);
  for (const auto& t : poses)
    for (const auto& k : t.keys) end = std::max(end, k.time);
  return end;
}

// ------------------------------------------------------------------ control

void Timeline::Play() {
  if (m_playing) return;
  ++m_run;
  // Resuming keeps the event list and snapshot of the original start. Pause leaves m_startPending
  // alone, so a pause before the first advance does not lose the events at the start time.
  if (m_paused) {
    m_paused = false;
    m_playing = true;
    return;
  }
  if (m_time + kSlack >= Duration()) m_time = 0;
  SortKeys();
  BuildEvents();
  TakeSnapshot();
  m_playing = true;
  m_startPending = true;
}

void Timeline::Pause() {
  if (!m_playing) return;
  ++m_run;
  m_playing = false;
  m_paused = true;
}

void Timeline::Stop() {
  if (!m_playing && !m_paused) return;
  ++m_run;
  m_playing = m_paused = m_startPending = false;
  m_time = 0;
  // Raised last, so an observer that calls Play finds the timeline stopped and starts it again
  // from 0.
  GuardedAnimationCall(*this, "Timeline stopped observer", [&] { stopped.Raise(); });
}

void Timeline::SetTime(double seconds) {
  ++m_run;
  m_time = std::clamp(seconds, 0.0, static_cast<double>(Duration()));
}

void Timeline::Evaluate() { Apply(m_time); }

// ------------------------------------------------------------------ playback

void Timeline::Advance(const TimeState& time) {
  if (!m_playing) return;
  float dt = unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
  bool first = m_startPending;
  if (!first && !(dt > 0)) return;  // paused game: nothing moves, nothing fires
  m_startPending = false;
  double from = m_time;
  if (!first) m_time += dt;
  double end = Duration();
  bool finished = m_time + kSlack >= end;
  if (finished) m_time = end;

  unsigned run = m_run;
  Apply(m_time);
  if (run != m_run) return;  // a target's hooks stopped or switched off this timeline
  RaiseEvents(from, m_time, first, run);
  if (run != m_run) return;
  if (finished) Finish();
}

// The playing flag is cleared and None has restored its targets before `stopped` goes out, so an
// observer may call Play at once. After Hold the time is still at the end, and Play rewinds it.
void Timeline::Finish() {
  ++m_run;
  m_playing = false;
  if (wrapMode == TimelineWrapMode::None) {
    RestoreSnapshot();
    m_time = 0;
  }
  GuardedAnimationCall(*this, "Timeline stopped observer", [&] { stopped.Raise(); });
}

void Timeline::Apply(double t) {
  for (const auto& track : poses) {
    FigureAnimator* figure = track.target.Get();
    if (!figure) continue;
    const PoseKey* shown = nullptr;
    // Pose keys are not sorted, so the whole list is searched for the latest key reached; at equal
    // times the later entry wins. With keys at 0 and 2 s, t = 2.5 shows the second clip at 0.5 s.
    for (const auto& k : track.keys)
      if (t + kSlack >= k.time && (!shown || k.time >= shown->time)) shown = &k;
    if (shown) figure->Show(shown->clip, float(t - shown->time));
    else figure->Show({}, 0);
  }
  for (size_t i = 0; i < activations.size(); ++i) {
    GameObject* target = activations[i].target.Get();
    if (!target) continue;
    bool active = false;
    // All clips of the target are checked before it is switched. With clips 0 to 1 and 3 to 4 on
    // one target, t = 0.5 must leave it active, though the second clip alone would switch it off.
    for (const auto& clip : activations)
      if (clip.target == activations[i].target && t + kSlack >= clip.start && t <= clip.end + kSlack) active = true;
    target->SetActive(active);
  }
  for (const auto& track : transforms) {
    GameObject* target = track.target.Get();
    if (!target || track.keys.empty()) continue;
    const auto& keys = track.keys;
    // Finds the first key after t, which needs keys in time order. Keys at 0 and 6 with t = 1.5
    // give f = 0.25. Since a.time <= t < b.time, the divisor is above zero even when keys share a
    // time.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](double time, const TransformKey& k) { return time < k.time; });
    Vec3 position;
    Quat rotation;
    if (next == keys.begin() || next == keys.end()) {
      const TransformKey& k = next == keys.begin() ? keys.front() : keys.back();
      position = k.position;
      rotation = k.rotation;
    } else {
      const TransformKey& a = *(next - 1);
      const TransformKey& b = *next;
      float f = static_cast<float>((t - a.time) / (b.time - a.time));
      position = Lerp(a.position, b.position, f);
      rotation = Slerp(a.rotation, b.rotation, f);
    }
    Transform& tr = target->GetTransform();
    if (track.position) tr.SetLocalPosition(position);
    if (track.rotation) tr.SetLocalRotation(rotation);
  }
}

// Events in (from, to], or [from, to] on the first advance of a play.
void Timeline::RaiseEvents(double from, double to, bool includeFrom, unsigned run) {
  for (const auto& e : m_events) {
    // A key at 1 s fires once the time reaches 0.99999998. The next advance starts from there, and
    // 1 is not above 0.99999998 + kSlack, so the key does not fire twice.
    bool after = includeFrom ? e.time + kSlack >= from : e.time > from + kSlack;
    if (!after || e.time > to + kSlack) continue;
    Fire(e);
    // A handler that calls Stop and then Play rebuilds m_events, so the loop must leave before it
    // uses its iterator again.
    if (run != m_run) return;
  }
}

void Timeline::Fire(const Event& e) {
  if (e.track < 0) {
    std::string name = markers[e.index].name;
    GuardedAnimationCall(*this, "Timeline marker observer", [&] { onMarker.Raise(name); });
    return;
  }
  const AnimatorTrack& track = animators[e.track];
  Animator* animator = track.target.Get();
  if (!animator) return;
  const AnimatorKey& key = track.keys[e.index];
  if (key.action == "trigger") animator->SetTrigger(key.parameter);
  else if (key.action == "resetTrigger") animator->ResetTrigger(key.parameter);
  else if (key.action == "bool") animator->SetBool(key.parameter, key.value != 0);
  else if (key.action == "float") animator->SetFloat(key.parameter, key.value);
  else if (key.action == "int") animator->SetInteger(key.parameter, static_cast<int>(key.value));
}

// ------------------------------------------------------------------ setup

void Timeline::SortKeys() {
  // Apply's key search relies on this order. The sort is stable, so keys sharing a time keep their
  // list order.
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  for (auto& t : transforms) std::stable_sort(t.keys.begin(), t.keys.end(), byTime);
}

// Entries hold indices, so animators and markers must keep their layout during a play. Animator
// keys go in first and the sort is stable, so at equal times parameters are set before a marker is
// raised.
void Timeline::BuildEvents() {
  m_events.clear();
  for (size_t t = 0; t < animators.size(); ++t)
    for (size_t k = 0; k < animators[t].keys.size(); ++k)
      m_events.push_back({animators[t].keys[k].time, static_cast<int>(t), static_cast<int>(k)});
  for (size_t m = 0; m < markers.size(); ++m) m_events.push_back({markers[m].time, -1, static_cast<int>(m)});
  std::stable_sort(m_events.begin(), m_events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
}

void Timeline::TakeSnapshot() {
  m_saved.clear();
  auto save = [&](const Ref<GameObject>& ref) {
    GameObject* o = ref.Get();
    if (!o) return;
    for (const auto& s : m_saved)
      if (s.target == ref) return;
    const Transform& tr = o->GetTransform();
    m_saved.push_back({ref, o->ActiveSelf(), tr.LocalPosition(), tr.LocalRotation()});
  };
  for (const auto& c : activations) save(c.target);
  for (const auto& t : transforms) save(t.target);
}

void Timeline::RestoreSnapshot() {
  for (const auto& s : m_saved) {
    GameObject* o = s.target.Get();
    if (!o) continue;
    // The pose goes back first, so hooks run by SetActive see the restored one.
    o->GetTransform().SetLocalPosition(s.position);
    o->GetTransform().SetLocalRotation(s.rotation);
    o->SetActive(s.active);
  }
}

}  // namespace wm
