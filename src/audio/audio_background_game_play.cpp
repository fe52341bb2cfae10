/*
 * Requests one fixed entry of the sound table by name, so the component registers no fields to set
 * up.
 */
#include "audio/audio_background_game_play.hpp"

#include "audio/audio_manager.hpp"
#include "audio/sound_name_constant.hpp"

WM_REGISTER_COMPONENT(AudioBackgroundGamePlay) {}

void AudioBackgroundGamePlay::OnEnabled() {
  AudioManager::PlaySound(SoundNameConstant::GAMEPLAY_BACKGROUND_MUSIC, true, true);
}
