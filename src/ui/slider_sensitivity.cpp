/*
 * Joins one slider to one stored float: moving it ends in SetSensitivity, which stores the value
 * before announcing it.
 */
#include "ui/slider_sensitivity.hpp"

#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "ui/stored_slider.hpp"

WM_REGISTER_COMPONENT(SliderSensitivity) { r.Field("slider", &SliderSensitivity::slider); }

void SliderSensitivity::OnCreated() {
  if (!slider.Get()) slider = GetGameObject().GetComponent<wm::Slider>();
  wm::Slider* s = slider.Get();
  if (!s) return;
  // Bound before the load, so a stored value that moves the slider is announced like a change by
  // hand.
  m_widgets.Add(s, &wm::Slider::onValueChanged, [this](float v) { SetSensitivity(v); });
  LoadStoredSlider(*s, PlayerPrefsKey::Sensitivity);
}

void SliderSensitivity::SetSensitivity(float value) {
  Prefs::SetFloat(PlayerPrefsKey::Sensitivity, value);
  OnSetSensitivity.Raise(value);
}
