/*
 * Ties the volumes, the mixer name and the lists of Sound to their asset keys. List entries load
 * through Sound's own registration, which leaves their source unbound.
 */
#include "audio/audio_data.hpp"

WM_REGISTER_RECORD(AudioData) {
  r.Field("GlobalVolume", &AudioData::GlobalVolume).Field("MusicVolume", &AudioData::MusicVolume);
  r.Field("SoundVolume", &AudioData::SoundVolume).Field("UIVolume", &AudioData::UIVolume);
  r.Field("audioMixer", &AudioData::audioMixer);
  r.Field("homeScene", &AudioData::homeScene).Field("backGround", &AudioData::backGround);
  r.Field("roomSounds", &AudioData::roomSounds).Field("gameSound", &AudioData::gameSound);
  r.Field("uiSound", &AudioData::uiSound);
}
