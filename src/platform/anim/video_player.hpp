#pragma once
// VideoPlayer: plays a clip of a configured length. Nothing is decoded: the
// picture is the still named in the scene, so a desktop and a headless run see
// the same clock and the same end signal.
//
// - It advances in frame step 4 with the scaled frame time (a paused game
//   pauses the video) unless `unscaledTime` is set. The first advance after
//   Play() adds no time, like a timeline's.
// - At the end `loopPointReached` is raised once: a looping player starts
//   over and raises it at every end; otherwise it stops with the time at the end.
//   A length of 0 or less ends at the first advance (and never loops).
// - Stop() goes back to the start without raising anything; switching the
//   object off does the same. With playOnEnable it plays each time it is switched on.
//
// `loopPointReached` belongs to this player: subscribers that may outlive it
// unsubscribe through a Ref (`if (auto* v = video.Get()) v->loopPointReached.Unsubscribe(id);`).
#include <string>

#include "platform/core/engine.hpp"

namespace wm {

class VideoPlayer : public Component {
  WM_COMPONENT(VideoPlayer, Component)
 public:
  std::string clip;   // the clip's name, for logs and the renderer
  float length = 0;   // seconds
  std::string still;  // image shown while it plays
  bool playOnEnable = true;
  bool loop = false;
  bool unscaledTime = false;

  Signal<> loopPointReached;

  void Play();
  void Pause();
  void Stop();
  bool IsPlaying() const { return m_playing; }
  bool IsPaused() const { return m_paused; }
  double Time() const { return m_time; }

  // One frame (the animation system calls it).
  void Advance(const TimeState& time);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  double m_time = 0;
  bool m_playing = false;
  bool m_paused = false;
  bool m_startPending = false;
};

}  // namespace wm
