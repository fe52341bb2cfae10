#pragma once
// The device layer under AudioSystem: voices that play one clip each, and a listener.
// Game code does not use it directly; it picks one with CreateAudioBackend and hands it to
// AudioSystem, which behaves the same on every backend.
#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/math.hpp"

namespace wm {

enum class BackendKind { Auto, OpenAL, Simulated };

using VoiceId = std::uint32_t;  // 0 = none

enum class VoiceState { Stopped, Playing, Paused };

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // The kind actually running (never Auto).
  virtual BackendKind Kind() const = 0;

  // 0 when the device has no more voices.
  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;

  // Changing the clip stops the voice. Null leaves it without a clip (Play does nothing).
  virtual void SetClip(VoiceId voice, const ClipRef& clip) = 0;
  virtual void SetGain(VoiceId voice, float linearGain) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetLooping(VoiceId voice, bool loop) = 0;
  // A non-spatial voice plays at the listener whatever its position. Stereo clips are never
  // spatialised by the desktop device.
  virtual void SetSpatial(VoiceId voice, bool spatial, Vec3 worldPosition) = 0;
  // Distance at which attenuation starts, and beyond which it no longer grows.
  virtual void SetDistanceRange(VoiceId voice, float minDistance, float maxDistance) = 0;

  // Play starts the clip from its beginning (also when playing or paused).
  virtual void Play(VoiceId voice) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // Pause acts only on a playing voice, Resume only on a paused one.
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual VoiceState State(VoiceId voice) const = 0;
  // Seconds into the clip (0 when stopped).
  virtual float PlaybackTime(VoiceId voice) const = 0;

  virtual void SetListener(Vec3 position, Quat rotation) = 0;

  // Once a frame with the unscaled frame time. The simulated backend moves playback by it;
  // the desktop device plays in real time and ignores it.
  virtual void Advance(float unscaledDt) = 0;
};

// Simulated: no device, playback moves only with Advance. OpenAL: the desktop device, null
// (with an error line) when none opens. Auto: OpenAL when a device opens, otherwise simulated,
// quietly (a machine without a sound card is a normal place for a headless run).
std::unique_ptr<AudioBackend> CreateAudioBackend(BackendKind kind = BackendKind::Auto);

const char* BackendKindName(BackendKind kind);

}  // namespace wm
