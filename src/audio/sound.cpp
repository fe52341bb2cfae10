/*
 * Registers the stored part of an entry and answers whether its bound source is playing. The
 * source is not registered, since it exists only at run time.
 */
#include "audio/sound.hpp"

WM_REGISTER_RECORD(Sound) {
  r.Field("name", &Sound::name).Field("soundType", &Sound::soundType);
  r.Field("audioMixerGroup", &Sound::audioMixerGroup).Field("clip", &Sound::clip);
  r.Field("volume", &Sound::volume).Field("pitch", &Sound::pitch).Field("isLoop", &Sound::isLoop);
  r.Field("fadeTime", &Sound::fadeTime);
}

// False while unbound; pool playback does not count.
bool Sound::IsPlaying() const {
  const wm::AudioSource* s = source.Get();
  return s && s->isPlaying();
}
