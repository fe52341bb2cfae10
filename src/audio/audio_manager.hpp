#pragma once
// The game's registry of named sounds and the one place gameplay code plays a sound by
// name. A persistent service: the first manager loads the sound table, gives the entries
// of every list but gameSound a source of its own on the manager's object, and survives
// scene changes; later copies are discarded before they touch the table.
//
// Every play, stop and lookup operation is class-level, so callers need no reference:
//   AudioManager::PlaySound(SoundNameConstant::BOSS_LAUGH, boss.Position());
//
// Music (kind Music) plays on its entry's own source, never restarts while playing, and
// replaces the current music with an optional fade-out of the old one and fade-in of the
// new one, both over the new entry's fadeTime. Effects (kind Sound) play on a pool of
// one-shot sources that grows to the largest number sounding at once. Interface sounds
// (kind UISound) restart their own source.
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_data.hpp"
#include "audio/sound.hpp"
#include "core/singleton_persistent.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/components/audio_source.hpp"
#include "platform/core/math.hpp"

class AudioManager : public SingletonPersistent<AudioManager> {
  WM_COMPONENT(AudioManager, SingletonPersistent<AudioManager>)

 public:
  // The one-shot template: pool sources copy its output group, spatial settings and pitch.
  // Without one, the manager makes a 3D template routed to "Sound".
  wm::Ref<wm::AudioSource> audioSource;
  // The pool; it only grows, and its sources live on children of the manager.
  std::vector<wm::Ref<wm::AudioSource>> oneshotSources;

  // Class-level state. `playingMusic` is the entry last started as music (null before the
  // first); stopping and pausing do not clear it.
  static inline std::shared_ptr<AudioData> audioData;
  static inline Sound* playingMusic = nullptr;
  static inline float currentMusic = 0.5f;
  static inline float currentSound = 0.5f;

  // The general play by name; the fade flags matter for music only.
  static void PlaySound(const std::string& name, bool isFadeIn, bool isFadeOut);
  // An effect at a world position (music entries play nothing).
  static void PlaySound(const std::string& name, wm::Vec3 pos);
  // Binds the entry to the caller's source and plays it there with the entry's settings.
  static void PlaySound(const std::string& name, wm::AudioSource* audioSource);
  // Binds the entry to the caller's source and plays its clip once over it at `pitch`.
  static void PlaySound(const std::string& name, wm::AudioSource* audioSource, float pitch);

  // Searches backGround, homeScene, roomSounds, gameSound, uiSound; null when absent.
  static Sound* findSound(const std::string& name);
  static void StopSound(const std::string& name);
  static wm::AudioSource* getSource(const std::string& name);

  // Stops the playing music entries of backGround, homeScene and roomSounds.
  static void StopAllMusic();
  // Pauses the current music, every entry of roomSounds, backGround and homeScene, and the
  // music entries of gameSound; interface sounds and the pool keep playing.
  static void PauseAllSound();
  static void UnPauseAllSound();

  // From 0 to full volume 1 over `fadeTime`, if the source plays.
  static void SoundFadeIn(Sound& sound, float fadeTime);
  // To 0 over `fadeTime`, then stopped; only a playing, audible source.
  static void SoundFadeOut(Sound& sound, float fadeTime);

  // Applies the stored "CurrentMusic" and "CurrentSound" levels to the mixer.
  void SetValueMixer();
  // The mixer whose "Music" and "Sound" parameters the settings sliders move.
  wm::AudioMixer& GetAudioMixer();

 protected:
  void OnInstanceCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void MakeTemplate();
  void GiveOwnSource(Sound& sound);
  wm::AudioSource& TakePoolSource();
  static void StopIfPlaying(Sound& sound);

  bool m_isInstance = false;
};
