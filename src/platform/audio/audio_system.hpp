#pragma once
// Audio sources by handle, over whichever backend runs (desktop device or simulated).
//
// A source is referred to by an AudioSourceId (slot index + generation); an id whose source
// was destroyed reads as absent: setters do nothing and getters return defaults. Game code
// cannot tell the backends apart through this class.
//
// Behaviour worth knowing:
// - A paused source reports not playing. A disabled source stops, reports not playing and
//   ignores Play, PlayOneShot and UnPause; its settings can still be changed.
// - Play restarts the main clip from its start, also when playing or paused. Setting the
//   clip stops the main clip.
// - PlayOneShot plays beside the main clip on a voice of a shared pool, with the source's
//   pitch, position, distance range and output group, at volume x volumeScale; later
//   changes of those settings reach playing one-shots. Stop, Pause, UnPause and disabling
//   act on them too, and IsPlaying covers them. When every pool voice is busy, the oldest
//   one-shot is cut off.
// - PlayClipAtPoint plays through a temporary 3D source that Advance frees once the clip has
//   ended; its id can be used meanwhile (to stop it early, for example).
// - Spatial blend below 0.5 plays as 2D (at the listener), 0.5 and above as 3D at the
//   source's position; the desktop device has no partial blend. Stereo clips always play 2D
//   on the desktop device.
// - Effective gain = volume (x volumeScale) x the output group's gain, capped at 1.
// - Pools are sized up front (AudioSystemDef); no per-frame work allocates.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/core/slot_pool.hpp"

namespace wm {

using AudioSourceId = Handle<struct AudioSourceTag>;

inline constexpr float kMinPitch = 0.01f;
inline constexpr float kMaxPitch = 3.0f;

struct AudioSourceDef {
  ClipRef clip = nullptr;
  float volume = 1.0f;        // clamped to 0..1
  float pitch = 1.0f;         // clamped to kMinPitch..kMaxPitch
  bool loop = false;
  float spatialBlend = 0.0f;  // 0 = 2D, 1 = 3D at `position`
  Vec3 position{};
  MixerGroupId output{};      // none: Master
  float minDistance = 1.0f;   // attenuation starts here...
  float maxDistance = 500.0f; // ...and grows no further beyond here
  bool enabled = true;
};

struct AudioSystemDef {
  std::uint32_t maxSources = 128;       // including PlayClipAtPoint's temporary sources
  std::uint32_t maxOneShotVoices = 32;  // one-shots sounding at once, over all sources
};

class AudioSystem {
 public:
  // A null backend (a device that failed to open) is replaced by a simulated one.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend, AudioSystemDef def = {});
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  BackendKind Kind() const { return backend_->Kind(); }
  AudioMixer& Mixer() { return mixer_; }
  const AudioMixer& Mixer() const { return mixer_; }

  // None when all maxSources are in use (warned once until a source is freed again).
  AudioSourceId CreateSource(const AudioSourceDef& def = {});
  void DestroySource(AudioSourceId source);
  bool IsValid(AudioSourceId source) const { return Find(source) != nullptr; }
  std::size_t SourceCount() const { return slots_.LiveCount(); }
  std::size_t SourceCapacity() const { return slots_.Capacity(); }

  void SetClip(AudioSourceId source, ClipRef clip);
  const ClipRef& Clip(AudioSourceId source) const;
  void SetVolume(AudioSourceId source, float volume);
  float Volume(AudioSourceId source) const;
  void SetPitch(AudioSourceId source, float pitch);
  float Pitch(AudioSourceId source) const;
  void SetLoop(AudioSourceId source, bool loop);
  bool Loop(AudioSourceId source) const;
  void SetSpatialBlend(AudioSourceId source, float blend);
  float SpatialBlend(AudioSourceId source) const;
  void SetPosition(AudioSourceId source, Vec3 position);
  Vec3 Position(AudioSourceId source) const;
  void SetDistanceRange(AudioSourceId source, float minDistance, float maxDistance);
  void SetOutput(AudioSourceId source, MixerGroupId group);
  MixerGroupId Output(AudioSourceId source) const;
  void SetEnabled(AudioSourceId source, bool enabled);
  bool IsEnabled(AudioSourceId source) const;

  void Play(AudioSourceId source);
  void Stop(AudioSourceId source);
  void Pause(AudioSourceId source);
  void UnPause(AudioSourceId source);
  bool IsPlaying(AudioSourceId source) const;
  bool IsPaused(AudioSourceId source) const;
  // Seconds into the main clip (0 when stopped).
  float Time(AudioSourceId source) const;
  // The main clip's gain as sent to the device: volume x group gain, capped at 1.
  float EffectiveGain(AudioSourceId source) const;

  void PlayOneShot(AudioSourceId source, const ClipRef& clip, float volumeScale = 1.0f);
  // None when no source slot is free or the clip is null.
  AudioSourceId PlayClipAtPoint(const ClipRef& clip, Vec3 position, float volume = 1.0f,
                                MixerGroupId output = {});

  void SetListener(Vec3 position, Quat rotation) { backend_->SetListener(position, rotation); }

  // Once a frame with the unscaled frame time (playback does not stop at time scale 0):
  // moves simulated playback, frees finished one-shots and temporary sources, and
  // reapplies group gains after a mixer change.
  void Advance(float unscaledDt);

 private:
  struct Slot {
    std::uint32_t generation = 0;
    bool alive = false;
    bool temporary = false;
    AudioSourceDef settings;
    VoiceId voice = 0;  // the slot's own, made up front and kept when the slot is freed
  };
  struct OneShot {
    VoiceId voice = 0;
    AudioSourceId owner{};  // none = free
    float volumeScale = 1.0f;
    std::uint64_t order = 0;
  };

  Slot* Find(AudioSourceId source);
  const Slot* Find(AudioSourceId source) const;
  AudioSourceId IdOf(const Slot& slot) const;
  float GainOf(const Slot& slot, float scale) const;
  bool Spatial(const Slot& slot) const { return slot.settings.spatialBlend >= 0.5f; }
  void ApplyVoiceSettings(const Slot& slot, VoiceId voice, float scale);
  OneShot& TakeOneShotVoice();
  void ReleaseOneShot(OneShot& shot);
  void StopAll(Slot& slot);
  void Free(Slot& slot);

  std::unique_ptr<AudioBackend> backend_;
  AudioMixer mixer_;
  std::uint32_t appliedMixerRevision_ = 0;
  SlotPool<Slot, AudioSourceId> slots_;  // all made up front
  std::vector<OneShot> oneShots_;
  std::uint64_t nextOneShotOrder_ = 1;
  bool warnedFull_ = false;  // one warning per stretch of running out
};

}  // namespace wm
