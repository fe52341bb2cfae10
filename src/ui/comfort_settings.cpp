/*
 * Answers each question from the stored preferences at the moment of the call and keeps no copy. A
 * writer must therefore store its value first and call Changed() afterwards.
 */
#include "ui/comfort_settings.hpp"

#include "core/prefs.hpp"
#include "platform/app/input.hpp"
#include "platform/ui/display_mode.hpp"
#include "platform/ui/touch_overlay.hpp"
#include "ui/control_prefs.hpp"

namespace {
constexpr float kSubtitleSizes[] = {24, 30, 38};  // small, medium, large
constexpr float kReducedShake = 0.25f;
}  // namespace

bool ComfortSettings::Flag(const char* key, bool fallback) {
  // Preferences hold integers, so the fallback goes in as 1 or 0 and the answer is turned back.
  return Prefs::IntToBool(Prefs::GetInt(key, Prefs::BoolToInt(fallback)));
}

float ComfortSettings::Brightness() {
  return Prefs::GetFloatIn(ControlPrefs::Brightness, 1.0f, ControlPrefs::kMinBrightness, ControlPrefs::kMaxBrightness);
}

bool ComfortSettings::HighContrastOutline() { return Prefs::GetInt(ControlPrefs::OutlineColour, 0) == 1; }

float ComfortSettings::ShakeScale() { return Flag(ControlPrefs::ReducedShake, false) ? kReducedShake : 1.0f; }

float ComfortSettings::SubtitleFontSize() {
  int size = Prefs::GetInt(ControlPrefs::SubtitleSize, 1);
  // A stored value outside 0 to 2 counts as medium: 3 gives 30, not a read past the table.
  return kSubtitleSizes[size < 0 || size > 2 ? 1 : size];
}

float ComfortSettings::SubtitleBackground() {
  return Prefs::GetFloatIn(ControlPrefs::SubtitleBackground, 0.5f, 0.0f, 1.0f);
}

void ComfortSettings::Rumble(float strength, float seconds) {
  if (Flag(ControlPrefs::Rumble, true) && wm::World::HasCurrent()) wm::Input::Rumble(strength, seconds);
}

void ComfortSettings::Apply() {
  wm::TouchOverlay::SetAsked(Flag(ControlPrefs::TouchControls, false));
  wm::DisplayMode::SetBrightness(Brightness());
}

void ComfortSettings::Changed() {
  // Applied first, so listeners find the engine's settings already up to date.
  Apply();
  OnChanged.Raise();
}
