#include "audio/button_sound.hpp"

#include "audio/audio_manager.hpp"

WM_REGISTER_COMPONENT(ButtonSound) {
  r.Field("buttonSoundName", &ButtonSound::buttonSoundName)
      .Field("buttonPlaySoundName", &ButtonSound::buttonPlaySoundName);
}

void ButtonSound::PlayButtonSound() { AudioManager::PlaySound(buttonSoundName, true, true); }

void ButtonSound::PlayButtonStartSound() { AudioManager::PlaySound(buttonPlaySoundName, true, true); }

void ButtonSound::OnCreated() {
  wm::Button* button = GetGameObject().GetComponent<wm::Button>();
  if (!button) return;
  m_button = button;
  m_click = button->onClick.Subscribe([this] { PlayButtonSound(); });
}

void ButtonSound::OnDestroyed() {
  // The button may already be gone; its list then went with it.
  if (wm::Button* button = m_button.Get()) button->onClick.Unsubscribe(m_click);
  m_button = nullptr;
}
