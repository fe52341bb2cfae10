#pragma once
// Static helpers over the current world's audio.
#include <functional>
#include <string_view>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/math.hpp"

namespace wm {

class AudioSource;

struct Audio {
  // Plays a clip once through a temporary 3D source that is freed when the clip ends.
  // None when the clip does not load or no source is free.
  static AudioSourceId PlayClipAtPoint(std::string_view clipName, Vec3 position, float volume = 1.0f);
  static AudioSourceId PlayClipAtPoint(const ClipRef& clip, Vec3 position, float volume = 1.0f);

  // Moves the source's volume to `target` over `duration` seconds of game time, replacing
  // a fade already running on it. False (nothing starts) for a source not yet created or
  // already destroyed.
  static bool TweenVolume(AudioSource& source, float target, float duration,
                          std::function<void()> onComplete = {});
};

}  // namespace wm
