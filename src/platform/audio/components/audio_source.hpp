#pragma once
// A sound emitter on an object: one source of the world's AudioSystem, placed at the
// object's position every frame.
//
// The configured fields are read when the component is created; after that, change them
// through the setters (they reach the playing source at once). Volume() reads the source,
// so it shows a running fade. A disabled component (or one on an inactive object) is
// stopped and ignores Play, PlayOneShot and UnPause. Destroying it frees the source.
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/component.hpp"

namespace wm {

class AudioEngineSystem;

class AudioSource : public Component {
  WM_COMPONENT(AudioSource, Component)

 public:
  // By name, relative to the audio folder ("Laugh" or "ui/Click.wav"). A name that
  // does not load leaves the source without a clip (the cache logs why).
  void SetClip(std::string_view clipName);
  void SetClip(ClipRef clip);
  const ClipRef& Clip() const { return clipRef_; }
  const std::string& ClipName() const { return clip_; }

  void SetVolume(float volume);
  float Volume() const;
  void SetPitch(float pitch);
  float Pitch() const { return pitch_; }
  void SetLoop(bool loop);
  bool Loop() const { return loop_; }
  void SetSpatialBlend(float blend);
  float SpatialBlend() const { return spatialBlend_; }
  void SetDistanceRange(float minDistance, float maxDistance);
  float MinDistance() const { return minDistance_; }
  float MaxDistance() const { return maxDistance_; }
  // A mixer group by name ("Music", "Sound", "UI"); empty or unknown means Master.
  void SetOutput(std::string_view groupName);
  const std::string& Output() const { return output_; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Output group, spatial settings, pitch, volume and loop of `other` (not its clip).
  void CopySettingsFrom(const AudioSource& other);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  bool IsPaused() const;
  // Seconds into the main clip.
  float Time() const;
  void PlayOneShot(const ClipRef& clip, float volumeScale = 1.0f);
  void PlayOneShot(std::string_view clipName, float volumeScale = 1.0f);

  // The source in the world's AudioSystem; none before creation and after destruction.
  AudioSourceId Id() const { return id_; }
  // Moves the source to the object's position (the audio system does it every frame).
  void FollowObject();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  AudioSystem* System() const;  // null until created
  AudioSourceDef Def() const;
  MixerGroupId OutputGroup() const;

  // Configured fields.
  std::string clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  float spatialBlend_ = 0.0f;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  std::string output_;

  ClipRef clipRef_;
  AudioEngineSystem* engine_ = nullptr;
  AudioSourceId id_{};
};

}  // namespace wm
