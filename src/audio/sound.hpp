#pragma once
// One named entry of the sound table. Entries are shared: every caller of the audio manager
// gets the same entry, so a source bound by one caller is the one later calls by that name use.
#include <string>

#include "audio/sound_type.hpp"
#include "platform/audio/components/audio_source.hpp"
#include "platform/core/reflect.hpp"
#include "platform/core/ref.hpp"

struct Sound {
  WM_RECORD(Sound)
  std::string name;                      // compared exactly
  SoundType soundType = SoundType::Sound;
  wm::Ref<wm::AudioSource> source;       // bound at run time, not in the asset
  std::string audioMixerGroup;           // output group of the entry's own source
  std::string clip;                      // clip file in assets/audio/, without extension
  float volume = 1.0f;
  float pitch = 1.0f;
  bool isLoop = false;
  float fadeTime = 1.0f;                 // music: its fade-in and the fade-out of the one it replaces

  bool IsPlaying() const;
};
