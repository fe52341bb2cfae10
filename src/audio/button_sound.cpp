/*
 * Connects a button's click to the audio manager by sound name. The subscription made at creation
 * lasts until destruction, and the name is read at each click, so changing it later takes effect.
 */
#include "audio/button_sound.hpp"

#include "audio/audio_manager.hpp"

WM_REGISTER_COMPONENT(ButtonSound) {
  r.Field("buttonSoundName", &ButtonSound::buttonSoundName)
      .Field("buttonPlaySoundName", &ButtonSound::buttonPlaySoundName);
}

void ButtonSound::PlayButtonSound() { AudioManager::PlaySound(buttonSoundName, true, true); }

void ButtonSound::PlayButtonStartSound() { AudioManager::PlaySound(buttonPlaySoundName, true, true); }

void ButtonSound::OnCreated() {
  if (wm::Button* button = GetGameObject().GetComponent<wm::Button>())
    m_subs.Add(button->onClick, [this] { PlayButtonSound(); });
}

// The click handler captures this, so it must be gone before the component is.
void ButtonSound::OnDestroyed() { m_subs.Reset(); }
