#pragma once
// Advances the world's enabled timelines, animators and video players once a
// frame, in frame step 4 (after routines and timed calls), in that order, so a
// trigger a timeline sets is taken by its animator in the same frame. Each
// component enrols itself while it is enabled; nothing here is game-facing.
//
// A component enabled during an advance is first advanced in the next frame.
// An error thrown by game code called from an advance (a state behaviour, an
// observer) ends that call only and is logged.
#include <vector>

#include "platform/core/content_error.hpp"
#include "platform/core/engine.hpp"

namespace wm {

class Animator;
class Timeline;
class VideoPlayer;

class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(World& world) {}
  int Order() const override { return 50; }  // after agents and tweens
  void OnAdvance(const TimeState& time) override;

  void Enrol(Animator& a) { m_animators.push_back(&a); }
  void Enrol(Timeline& t) { m_timelines.push_back(&t); }
  void Enrol(VideoPlayer& v) { m_videos.push_back(&v); }
  void Withdraw(Animator& a) { Withdraw(m_animators, &a); }
  void Withdraw(Timeline& t) { Withdraw(m_timelines, &t); }
  void Withdraw(VideoPlayer& v) { Withdraw(m_videos, &v); }

  size_t EnrolledCount() const;

 private:
  template <typename T>
  void Withdraw(std::vector<T*>& list, T* item) {
    for (auto& p : list)
      if (p == item) {
        p = nullptr;  // compacted after the advance, so a walk in progress stays valid
        m_dirty = true;
      }
  }
  void Compact();

  std::vector<Timeline*> m_timelines;
  std::vector<Animator*> m_animators;
  std::vector<VideoPlayer*> m_videos;
  bool m_dirty = false;
};

// Runs game code from inside an advance: a content error stops the program, any
// other error is logged against the component and the advance goes on.
template <typename F>
void GuardedAnimationCall(Component& c, const char* what, F&& f) {
  try {
    f();
  } catch (const ContentError&) {
    throw;
  } catch (const std::exception& e) {
    Log::Error("{} of {} on '{}' failed: {}", what, c.GetType().name, c.GetGameObject().Path(), e.what());
  } catch (...) {
    Log::Error("{} of {} on '{}' failed", what, c.GetType().name, c.GetGameObject().Path());
  }
}

}  // namespace wm
