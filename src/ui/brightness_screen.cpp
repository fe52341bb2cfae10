/*
 * Stores each move of the slider, has it applied to the scene and redraws the mark to match.
 */
#include "ui/brightness_screen.hpp"

#include "core/prefs.hpp"
#include "ui/comfort_settings.hpp"
#include "ui/control_prefs.hpp"

WM_REGISTER_COMPONENT(BrightnessScreen) {
  r.Field("slider", &BrightnessScreen::slider).Field("mark", &BrightnessScreen::mark).Field("doneButton", &BrightnessScreen::doneButton);
}

void BrightnessScreen::OnCreated() {
  m_widgets.Add(slider.Get(), &wm::Slider::onValueChanged, [this](float v) {
    Prefs::SetFloat(ControlPrefs::Brightness, v);
    // Comes after the store, since Changed() reads the brightness back from the preferences.
    ComfortSettings::Changed();
    Show(v);
  });
  m_widgets.Add(doneButton.Get(), &wm::Button::onClick, [this] {
    Prefs::SetInt(ControlPrefs::BrightnessChosen, 1);
    GetGameObject().SetActive(false);
  });
}

void BrightnessScreen::OnEnabled() {
  const float b = ComfortSettings::Brightness();
  // Read again at each opening, so the slider and mark start from the stored value.
  if (wm::Slider* s = slider.Get()) s->SetValue(b, false);
  Show(b);
}

// The mark brightens as the scene would (its exposure scales with the setting).
void BrightnessScreen::Show(float brightness) {
  if (wm::Image* m = mark.Get()) {
    // Grows with the square: 0.5 gives 0.00875, 1 gives 0.035 and 1.5 gives about 0.079.
    const float level = std::min(1.0f, kMarkLevel * brightness * brightness);
    m->color = {level, level, level, 1};
  }
}
