#pragma once
// Timeline: a cinematic director that plays its tracks (see timeline_tracks.hpp)
// over `Duration()` seconds. It advances in frame step 4 with the scaled frame
// time, so a cutscene pauses with the game, unless `unscaledTime` is set.
//
// - Play() starts from the current time (from 0 when at the end); the first
//   advance applies that time and raises its events without adding frame time.
//   Play() on a paused timeline resumes it.
// - At the end it stops and raises `stopped` once. Hold keeps the last frame
//   applied and the time at the end; None puts the activation and transform
//   targets back as they were when it started playing and the time to 0.
// - Stop() ends playback early: what is applied stays applied, the time goes
//   to 0, and `stopped` is raised if it was playing or paused. To jump to the
//   end: SetTime(Duration()); Evaluate(); Stop().
// - Switching its object off stops it silently (time 0); with playOnEnable it
//   plays from the start each time it is switched on.
//
// `stopped` and `onMarker` belong to this timeline; a subscriber's connection
// (`m_subs.Add(t->stopped, ...)`) may outlive it safely.
#include <string>
#include <vector>

#include "platform/anim/timeline_tracks.hpp"
#include "platform/core/engine.hpp"

namespace wm {

enum class TimelineWrapMode : int32_t { Hold = 0, None = 1 };

class Timeline : public Component {
  WM_COMPONENT(Timeline, Component)
 public:
  float duration = 0;  // seconds; 0: the latest clip end, key or marker
  bool playOnEnable = true;
  TimelineWrapMode wrapMode = TimelineWrapMode::Hold;
  bool unscaledTime = false;
  std::vector<ActivationClip> activations;
  std::vector<TransformTrack> transforms;
  std::vector<AnimatorTrack> animators;
  std::vector<PoseTrack> poses;
  std::vector<TimelineMarker> markers;

  // Raised once when playback reaches the end or is stopped.
  Signal<> stopped;
  // Raised with the marker's name as playback passes it.
  Signal<std::string> onMarker;

  void Play();
  void Pause();
  void Stop();
  // Applies the activation and transform tracks at Time() without advancing or raising events.
  void Evaluate();
  bool IsPlaying() const { return m_playing; }
  bool IsPaused() const { return m_paused; }
  double Time() const { return m_time; }
  // Jumps (clamped to 0..Duration()); events between the old and new time are skipped.
  void SetTime(double seconds);
  float Duration() const;

  // One frame (the animation system calls it).
  void Advance(const TimeState& time);
  // Every pose key's clip is in its figure's model; throws ContentError (also when created).
  void CheckPoses() const;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct Event {
    float time;
    int track;  // index into animators, or -1 for a marker
    int index;
  };
  struct Saved {
    Ref<GameObject> target;
    bool active;
    Vec3 position;
    Quat rotation;
  };

  void SortKeys();
  void BuildEvents();
  void TakeSnapshot();
  void RestoreSnapshot();
  void Apply(double t);
  void RaiseEvents(double from, double to, bool includeFrom, unsigned run);
  void Fire(const Event& e);
  void Finish();

  std::vector<Event> m_events;  // time order, built at each start
  std::vector<Saved> m_saved;   // the targets' state at the start, for None
  double m_time = 0;
  unsigned m_run = 0;  // bumped by every play, pause, stop and jump: an advance in progress stops
  bool m_playing = false;
  bool m_paused = false;
  bool m_startPending = false;  // the next advance applies the start time without adding frame time
};

}  // namespace wm
