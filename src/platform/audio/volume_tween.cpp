/*
 * Fades source volumes by keeping a list of running tweens and writing interpolated volumes to the
 * audio system. TweenVolume adds or replaces an entry, and Advance moves the entries on, finishes
 * them and runs their completions.
 */
#include "platform/audio/volume_tween.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wm {

VolumeTween::VolumeTween(AudioSystem& audio, std::size_t capacity) : audio_(audio) {
  tweens_.reserve(capacity);
}

bool VolumeTween::TweenVolume(AudioSourceId source, float target, float duration,
                              std::function<void()> onComplete) {
  if (!audio_.IsValid(source)) return false;
  Tween tween{.source = source,
              .from = audio_.Volume(source),
              .to = std::isnan(target) ? 0.0f : std::clamp(target, 0.0f, 1.0f),
              .duration = duration,
              .onComplete = std::move(onComplete)};
  for (Tween& running : tweens_) {
    // A finished entry is skipped, so a completion that starts a new fade on its own source gets a
    // fresh entry.
    if (running.source == source && !running.done) {
      running = std::move(tween);
      return true;
    }
  }
  tweens_.push_back(std::move(tween));
  return true;
}

void VolumeTween::Cancel(AudioSourceId source) {
  for (Tween& t : tweens_)
    if (t.source == source) t.done = true;
  std::erase_if(tweens_, [](const Tween& t) { return t.done; });
}

bool VolumeTween::IsTweening(AudioSourceId source) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Tween& t) { return t.source == source && !t.done; });
}

void VolumeTween::Advance(float scaledDt) {
  const float dt = scaledDt > 0 ? scaledDt : 0.0f;
  // Completions may add tweens; those wait for the next Advance.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (tweens_[i].done) continue;
    if (!audio_.IsValid(tweens_[i].source)) {
      tweens_[i].done = true;
      continue;
    }
    Tween& t = tweens_[i];
    t.elapsed += dt;
    // From 0.2 to 1.0 over 2 s, 0.5 s elapsed gives 0.4. A duration of 0 fails this test, so the
    // division is never reached with it.
    if (t.elapsed < t.duration) {
      audio_.SetVolume(t.source, LerpF(t.from, t.to, t.elapsed / t.duration));
      continue;
    }
    audio_.SetVolume(t.source, t.to);
    t.done = true;
    // Moved to a local because a completion that adds a tween can reallocate the vector, which
    // would destroy the function while it runs.
    std::function<void()> onComplete = std::move(t.onComplete);
    t.onComplete = nullptr;
    if (onComplete) onComplete();  // may push_back: `t` is not used past this point
  }
  std::erase_if(tweens_, [](const Tween& t) { return t.done; });
}

}  // namespace wm
