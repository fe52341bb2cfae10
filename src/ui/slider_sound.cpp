/*
 * Turns a slider position into a mixer level and a stored preference. Creation takes the mixer,
 * binds the slider and applies the stored value; later changes go through the same SetLevelSound.
 */
#include "ui/slider_sound.hpp"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"

WM_REGISTER_COMPONENT(SliderSound) { r.Field("Type", &SliderSound::Type).Field("slider", &SliderSound::slider); }

namespace {
// Null for a type other than the two; both callers then stop, leaving mixer and preferences alone.
const char* KeyOf(SoundType t) {
  return t == SoundType::Music ? PlayerPrefsKey::Current_Music : t == SoundType::Sound ? PlayerPrefsKey::Current_Sound : nullptr;
}
}  // namespace

void SliderSound::OnCreated() {
  if (AudioManager* am = AudioManager::Instance()) audioMixer = &am->GetAudioMixer();
  if (!slider.Get()) slider = GetGameObject().GetComponent<wm::Slider>();
  wm::Slider* s = slider.Get();
  const char* key = KeyOf(Type);
  if (!s || !key) return;
  m_widgets.Add(s, &wm::Slider::onValueChanged, [this](float v) { SetLevelSound(v); });
  // With nothing stored the slider starts at half, about -6 dB; NaN and infinity end there too.
  float stored = Prefs::Exist(key) ? Prefs::GetFloat(key) : 0.5f;
  float v = std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : 0.5f;
  if (v != stored) wm::Log::Warn("Preference {} = {} is out of range [0, 1]; {} is used", key, stored, v);
  // Set silently and then applied by hand, so the level reaches the mixer even when the slider
  // already stood at that value.
  s->SetValue(v, false);
  SetLevelSound(s->Value());
}

void SliderSound::SetLevelSound(float value) {
  const char* key = KeyOf(Type);
  if (!key) return;
  const char* parameter = Type == SoundType::Music ? "Music" : "Sound";
  // 0 gives minus infinity decibels, which the mixer takes as silence.
  if (audioMixer) audioMixer->SetFloat(parameter, 20.0f * std::log10(value));
  Prefs::SetFloat(key, value);
}
