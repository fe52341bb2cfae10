/*
 * Turns a sound name into a table entry, and the entry's kind into a way of playing it. The
 * surviving instance loads the table and creates the sources; the static calls then work on that
 * shared table and need the instance only to borrow a pool source. An entry remembers the source
 * bound to it, which is how stopping, pausing and fading find it later. Pool sources are not bound
 * to entries, so those operations do not reach them. The current-music pointer aims into the table
 * and must not outlive it.
 */
#include "audio/audio_manager.hpp"

#include "core/game_hooks.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "platform/audio/components/audio.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/audio/decibels.hpp"
#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"
#include "platform/io/resources.hpp"

WM_REGISTER_COMPONENT(AudioManager) { r.Field("audioSource", &AudioManager::audioSource); }

namespace {
constexpr const char* kAudioDataPath = "ScriptableObject/AudioData";
}  // namespace

// --- creation ---

void AudioManager::OnInstanceCreated() {
  m_isInstance = true;
  // The pointer would dangle once the table it points into is replaced below, so it is cleared
  // first.
  playingMusic = nullptr;
  oneshotSources.clear();
  if (auto loaded = wm::Resources::Load<AudioData>(kAudioDataPath)) {
    // A private copy: entries get their sources bound at run time.
    audioData = std::make_shared<AudioData>(*loaded);
  } else {
    audioData.reset();
    wm::Log::Warn("AudioManager: no sound table at {}", kAudioDataPath);
  }
  if (!audioSource.Get()) MakeTemplate();
  if (audioData) {
    // gameSound is left out: its entries have no source until a caller passes one to PlaySound.
    for (auto* list : {&audioData->uiSound, &audioData->backGround, &audioData->homeScene, &audioData->roomSounds})
      for (Sound& s : *list) GiveOwnSource(s);
  }
  GameHooks& hooks = GameHooks::Get();
  // The hooks capture nothing and call static functions, so they hold no pointer to this object.
  hooks.pauseAllSound = [] { AudioManager::PauseAllSound(); };
  hooks.stopAllMusic = [] { AudioManager::StopAllMusic(); };
}

// Spatial blend 1 makes the source fully positional. The object owns the component after
// AddComponent; audioSource only refers to it.
void AudioManager::MakeTemplate() {
  auto source = std::make_unique<wm::AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetOutput("Sound");
  source->SetSpatialBlend(1.0f);
  source->SetDistanceRange(1.0f, 30.0f);
  audioSource = static_cast<wm::AudioSource*>(&GetGameObject().AddComponent(std::move(source)));
}

// Settings are copied once, here. A later change to the entry does not reach its source unless a
// play call applies it again.
void AudioManager::GiveOwnSource(Sound& sound) {
  auto source = std::make_unique<wm::AudioSource>();
  source->SetPlayOnAwake(false);
  source->SetOutput(sound.audioMixerGroup);
  source->SetClip(sound.clip);
  source->SetVolume(sound.volume);
  source->SetPitch(sound.pitch);
  source->SetLoop(sound.isLoop);
  sound.source = static_cast<wm::AudioSource*>(&GetGameObject().AddComponent(std::move(source)));
}

void AudioManager::OnFirstFrame() {
  if (m_isInstance) SetValueMixer();
}

void AudioManager::OnDestroyed() {
  // A discarded copy also gets here, and must not clear the table that the surviving instance is
  // using.
  if (!m_isInstance) return;
  audioData.reset();
  playingMusic = nullptr;
}

// Both levels fall back to 0.5 when nothing is stored. They are kept as 0 to 1 values in the
// static fields, while the mixer receives decibels.
void AudioManager::SetValueMixer() {
  wm::AudioMixer& mixer = GetAudioMixer();
  currentMusic = Prefs::GetFloatIn(PlayerPrefsKey::Current_Music, 0.5f, 0, 1);
  mixer.SetFloat("Music", wm::LevelToDecibels(currentMusic));
  currentSound = Prefs::GetFloatIn(PlayerPrefsKey::Current_Sound, 0.5f, 0, 1);
  mixer.SetFloat("Sound", wm::LevelToDecibels(currentSound));
}

wm::AudioMixer& AudioManager::GetAudioMixer() { return GetWorld().GetSystem<wm::AudioEngineSystem>().Audio().Mixer(); }

// Returns the first idle source, or adds one when all are busy: three overlapping effects leave
// three sources, and a fourth after one has ended reuses that one. The caller must start the
// source before asking again, or the same one is handed out twice.
wm::AudioSource& AudioManager::TakePoolSource() {
  for (const auto& ref : oneshotSources)
    if (wm::AudioSource* s = ref.Get(); s && !s->isPlaying()) return *s;
  // Each source gets a child object of its own, so placing one effect in the world does not move
  // the others.
  wm::GameObject& holder = GetWorld().CreateObject("OneShotSource", &GetGameObject());
  auto made = std::make_unique<wm::AudioSource>();
  made->SetPlayOnAwake(false);
  auto& source = static_cast<wm::AudioSource&>(holder.AddComponent(std::move(made)));
  if (wm::AudioSource* t = audioSource.Get()) source.CopySettingsFrom(*t);
  oneshotSources.emplace_back(&source);
  return source;
}

// --- lookup ---

Sound* AudioManager::findSound(const std::string& name) {
  if (!audioData) return nullptr;
  for (auto* list : {&audioData->backGround, &audioData->homeScene, &audioData->roomSounds, &audioData->gameSound,
                     &audioData->uiSound})
    for (Sound& s : *list)
      if (s.name == name) return &s;
  return nullptr;
}

wm::AudioSource* AudioManager::getSource(const std::string& name) {
  Sound* s = findSound(name);
  return s ? s->source.Get() : nullptr;
}

// Acts on the entry's bound source only; an effect playing from the pool under this name keeps
// sounding.
void AudioManager::StopSound(const std::string& name) {
  if (wm::AudioSource* source = getSource(name)) source->Stop();
}

void AudioManager::StopIfPlaying(Sound& sound) {
  if (wm::AudioSource* source = sound.source.Get(); source && source->isPlaying()) source->Stop();
}

// --- playing ---

void AudioManager::PlaySound(const std::string& name, bool isFadeIn, bool isFadeOut) {
  Sound* sound = findSound(name);
  AudioManager* manager = Instance();
  if (!sound || !manager) return;
  switch (sound->soundType) {
    case SoundType::Sound: {
      wm::AudioSource& pooled = manager->TakePoolSource();
      pooled.SetVolume(sound->volume);
      pooled.SetClip(sound->clip);
      pooled.Play();
      break;
    }
    case SoundType::Music: {
      wm::AudioSource* source = sound->source.Get();
      if (!source) {
        wm::Log::Error("AudioManager: music '{}' has no source to play on", name);
        return;
      }
      // This test comes before the old music is touched, so asking again for the current music
      // neither cuts nor fades it.
      if (source->isPlaying()) return;  // a playing music is never restarted
      // The old entry must be dealt with before playingMusic is overwritten below, since that
      // pointer is the only record of it.
      if (playingMusic) {
        if (wm::AudioSource* old = playingMusic->source.Get(); old && old->isPlaying()) {
          if (isFadeOut)
            SoundFadeOut(*playingMusic, sound->fadeTime);
          else
            old->Stop();
        }
      }
      source->Play();
      playingMusic = sound;
      // Play may not have started anything, so the fade is asked for only when the source really
      // plays.
      if (isFadeIn && source->isPlaying()) SoundFadeIn(*sound, sound->fadeTime);
      break;
    }
    case SoundType::UISound:
      if (wm::AudioSource* source = sound->source.Get()) {
        source->SetVolume(sound->volume);
        source->Play();
      }
      break;
  }
}

void AudioManager::PlaySound(const std::string& name, wm::Vec3 pos) {
  Sound* sound = findSound(name);
  AudioManager* manager = Instance();
  if (!sound || !manager) return;
  switch (sound->soundType) {
    case SoundType::Music:
      break;
    case SoundType::Sound: {
      wm::AudioSource& pooled = manager->TakePoolSource();
      // The position is set before Play, so the effect is heard from the right place from its
      // start.
      pooled.GetTransform().SetPosition(pos);
      pooled.SetVolume(sound->volume);
      pooled.SetClip(sound->clip);
      pooled.Play();
      break;
    }
    case SoundType::UISound:
      // Leaves the entry's own source alone, so a positioned interface sound does not restart one
      // already playing there.
      wm::Audio::PlayClipAtPoint(sound->clip, pos, sound->volume);
      break;
  }
}

void AudioManager::PlaySound(const std::string& name, wm::AudioSource* audioSource) {
  Sound* sound = findSound(name);
  if (!sound) {
    wm::Log::Error("AudioManager: no sound named '{}' to play on a source", name);
    return;
  }
  if (!audioSource) {
    wm::Log::Error("AudioManager: no source given to play '{}' on", name);
    return;
  }
  // The new binding replaces the old one for everybody: from now on StopSound and getSource with
  // this name reach the caller's source.
  sound->source = audioSource;
  audioSource->SetVolume(sound->volume);
  audioSource->SetPitch(sound->pitch);
  audioSource->SetLoop(sound->isLoop);
  audioSource->SetClip(sound->clip);
  audioSource->Play();
}

void AudioManager::PlaySound(const std::string& name, wm::AudioSource* audioSource, float pitch) {
  Sound* sound = findSound(name);
  if (!sound || !audioSource) return;
  sound->source = audioSource;
  audioSource->SetClip(sound->clip);
  audioSource->SetPitch(pitch);
  // The entry's volume and loop flag are not applied here; the source keeps its own. SetClip has
  // to come first, because the one-shot reads the clip back from the source.
  audioSource->PlayOneShot(audioSource->Clip(), 1.0f);
}

// --- fades ---

void AudioManager::SoundFadeIn(Sound& sound, float fadeTime) {
  wm::AudioSource* source = sound.source.Get();
  if (!source) return;
  // The volume drops to 0 even when the source is not playing; only the rise depends on playback.
  source->SetVolume(0.0f);
  if (source->isPlaying()) wm::Audio::TweenVolume(*source, 1.0f, fadeTime);
}

void AudioManager::SoundFadeOut(Sound& sound, float fadeTime) {
  wm::AudioSource* source = sound.source.Get();
  if (!source || !source->isPlaying() || source->Volume() <= 0.0f) return;
  // The callback runs after fadeTime, when the source may already be destroyed or stopped. It
  // therefore holds a Ref and checks it again instead of keeping the raw pointer.
  wm::Ref<wm::AudioSource> fading = source;
  wm::Audio::TweenVolume(*source, 0.0f, fadeTime, [fading] {
    if (wm::AudioSource* s = fading.Get(); s && s->isPlaying()) s->Stop();
  });
}

// --- group walks ---

void AudioManager::StopAllMusic() {
  // Music of gameSound entries, which plays on a caller's source, is not stopped.
  if (!audioData) return;
  for (auto* list : {&audioData->backGround, &audioData->homeScene, &audioData->roomSounds})
    for (Sound& s : *list)
      if (s.soundType == SoundType::Music) StopIfPlaying(s);
}

namespace {
// The current music may also sit in one of the lists, so `act` can hit the same source twice and
// has to tolerate that. Visiting it separately covers a current entry in a list the loops skip,
// such as uiSound.
template <typename Act>
void WalkPausable(AudioData& data, Sound* current, Act act) {
  // Before any music started there is no current one; the rest is still reached.
  if (current)
    if (wm::AudioSource* s = current->source.Get()) act(*s);
  for (auto* list : {&data.roomSounds, &data.backGround, &data.homeScene})
    for (Sound& s : *list)
      if (wm::AudioSource* src = s.source.Get()) act(*src);
  for (Sound& s : data.gameSound)
    if (s.soundType == SoundType::Music)
      if (wm::AudioSource* src = s.source.Get()) act(*src);
}
}  // namespace

void AudioManager::PauseAllSound() {
  if (audioData) WalkPausable(*audioData, playingMusic, [](wm::AudioSource& s) { s.Pause(); });
}

void AudioManager::UnPauseAllSound() {
  if (audioData) WalkPausable(*audioData, playingMusic, [](wm::AudioSource& s) { s.UnPause(); });
}
