/*
 * Finds its slider, binds the handler and then loads the stored size, in that order, so that a
 * change made by the load also passes through SetJoystickSize.
 */
#include "ui/slider_joystick_size.hpp"

#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "ui/stored_slider.hpp"

WM_REGISTER_COMPONENT(SliderJoystickSize) { r.Field("slider", &SliderJoystickSize::slider); }

void SliderJoystickSize::OnCreated() {
  // A slider set in the scene wins over one on the same object.
  if (!slider.Get()) slider = GetGameObject().GetComponent<wm::Slider>();
  wm::Slider* s = slider.Get();
  if (!s) return;
  m_widgets.Add(s, &wm::Slider::onValueChanged, [this](float v) { SetJoystickSize(v); });
  LoadStoredSlider(*s, PlayerPrefsKey::JoystickSize);
}

void SliderJoystickSize::SetJoystickSize(float value) {
  Prefs::SetFloat(PlayerPrefsKey::JoystickSize, value);
  OnSetJoystickSize.Raise(value);
}
