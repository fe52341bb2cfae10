#pragma once
// The world's audio: one AudioSystem, its volume tweens and clip cache, stepped once a
// frame. Playback moves with unscaled time (it goes on at time scale 0); tweens move with
// scaled time (fades stand still while the game is paused). AudioSource components follow
// their objects and the first running AudioListener carries the listener.
//
//   auto& audio = world.GetSystem<wm::AudioEngineSystem>();
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip_cache.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/volume_tween.hpp"
#include "platform/core/engine_system.hpp"
#include "platform/core/ref.hpp"

namespace wm {

class World;
class AudioSource;
class AudioListener;
class SimulatedBackend;

class AudioEngineSystem final : public EngineSystem {
 public:
  explicit AudioEngineSystem(World& world);
  ~AudioEngineSystem() override;

  // The backend new worlds pick: Simulated for headless runs and tests, Auto otherwise.
  static void SetDefaultBackend(BackendKind kind);
  static BackendKind DefaultBackend();

  AudioSystem& Audio() { return audio_; }
  VolumeTween& Tweens() { return tweens_; }
  AudioClipCache& Clips() { return clips_; }
  // The simulated device when that is what runs (tests read the listener from it), else null.
  SimulatedBackend* Simulated() const { return simulated_; }

  // After the other systems: sources follow positions their objects reached this frame.
  int Order() const override { return 100; }
  void OnAdvance(const TimeState& time) override;

  // Called by the components themselves.
  void AddSource(AudioSource& source);
  void AddListener(AudioListener& listener);

 private:
  SimulatedBackend* simulated_ = nullptr;  // owned by audio_
  AudioClipCache clips_;
  AudioSystem audio_;
  VolumeTween tweens_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
};

}  // namespace wm
