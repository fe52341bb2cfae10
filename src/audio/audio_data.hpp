#pragma once
// The sound table asset ("ScriptableObject/AudioData"). The list an entry sits in decides
// whether it gets its own source on the manager (all but gameSound), where lookup finds it
// first, and which of the manager's stop, pause and resume walks reach it.
#include <string>
#include <vector>

#include "audio/sound.hpp"
#include "platform/core/reflect.hpp"

struct AudioData {
  WM_RECORD(AudioData)
  // Carried in the asset; the manager does not read them (the settings levels rule).
  float GlobalVolume = 1.0f;
  float MusicVolume = 1.0f;
  float SoundVolume = 1.0f;
  float UIVolume = 1.0f;
  std::string audioMixer;  // the mixer the groups belong to (the world has one)
  std::vector<Sound> homeScene;
  std::vector<Sound> backGround;
  std::vector<Sound> roomSounds;
  std::vector<Sound> gameSound;
  std::vector<Sound> uiSound;
};
