#pragma once
// Moves source volumes to a target over a duration (linear), on scaled game time: the
// caller advances it with the scaled frame time, so fades stand still at time scale 0.
//
// One tween per source: a new TweenVolume on a source replaces the one running on it, from
// the volume reached so far; the replaced tween's completion never runs. A tween whose
// source is destroyed, or that is cancelled, ends without its completion. A completion runs
// once, after the target volume is set, and may start a new tween (even on the same source).
// A duration of 0 or less completes on the next Advance, whatever its dt.
// Advance does not allocate; TweenVolume does not either while the completion's captures fit
// in two pointers.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/audio/audio_system.hpp"

namespace wm {

class VolumeTween {
 public:
  explicit VolumeTween(AudioSystem& audio, std::size_t capacity = 64);

  // False (nothing starts) for an absent source.
  bool TweenVolume(AudioSourceId source, float target, float duration,
                   std::function<void()> onComplete = {});
  void Cancel(AudioSourceId source);
  bool IsTweening(AudioSourceId source) const;
  std::size_t ActiveCount() const { return tweens_.size(); }

  void Advance(float scaledDt);

 private:
  struct Tween {
    AudioSourceId source{};
    float from = 0;
    float to = 0;
    float duration = 0;
    float elapsed = 0;
    std::function<void()> onComplete;
    bool done = false;
  };

  AudioSystem& audio_;
  std::vector<Tween> tweens_;
};

}  // namespace wm
