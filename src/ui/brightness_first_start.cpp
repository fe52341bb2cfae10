/*
 * Opens the brightness screen unless the run has no window or BrightnessChosen is already stored;
 * a missing key counts as not chosen.
 */
#include "ui/brightness_first_start.hpp"

#include "core/prefs.hpp"
#include "platform/ui/display_mode.hpp"
#include "ui/control_prefs.hpp"

WM_REGISTER_COMPONENT(BrightnessFirstStart) { r.Field("screen", &BrightnessFirstStart::screen); }

void BrightnessFirstStart::OnFirstFrame() {
  if (!wm::DisplayMode::WindowOpen() || Prefs::IntToBool(Prefs::GetInt(ControlPrefs::BrightnessChosen, 0))) return;
  if (wm::GameObject* s = screen.Get()) s->SetActive(true);
}
