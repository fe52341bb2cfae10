#pragma once
// Playback without a device, for headless runs and tests. Time moves only with Advance:
// a voice advances by dt x pitch; a non-looping one stops by itself at the clip's end and a
// looping one wraps; a paused one holds its position.
#include <vector>

#include "platform/audio/audio_backend.hpp"

namespace wm {

class SimulatedBackend final : public AudioBackend {
 public:
  BackendKind Kind() const override { return BackendKind::Simulated; }

  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void SetClip(VoiceId voice, const ClipRef& clip) override;
  void SetGain(VoiceId voice, float linearGain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLooping(VoiceId voice, bool loop) override;
  void SetSpatial(VoiceId voice, bool spatial, Vec3 worldPosition) override;
  void SetDistanceRange(VoiceId voice, float minDistance, float maxDistance) override;
  void Play(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  VoiceState State(VoiceId voice) const override;
  float PlaybackTime(VoiceId voice) const override;
  void SetListener(Vec3 position, Quat rotation) override;
  void Advance(float unscaledDt) override;

  // What the device would be told, for tests and diagnostics.
  float Gain(VoiceId voice) const;
  Vec3 ListenerPosition() const { return listenerPosition_; }

 private:
  struct Voice {
    bool alive = false;
    ClipRef clip;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool spatial = false;
    Vec3 position{};
    VoiceState state = VoiceState::Stopped;
    double time = 0;  // seconds into the clip
  };
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;

  std::vector<Voice> voices_;  // VoiceId n is voices_[n - 1]
  std::vector<VoiceId> free_;
  Vec3 listenerPosition_{};
  Quat listenerRotation_{};
};

}  // namespace wm
