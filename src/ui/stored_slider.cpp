/*
 * Puts a stored float on a slider; with nothing stored the slider keeps its own value.
 */
#include "ui/stored_slider.hpp"

#include <algorithm>
#include <cmath>

#include "core/prefs.hpp"
#include "platform/core/log.hpp"

void LoadStoredSlider(wm::Slider& slider, const std::string& key) {
  if (!Prefs::Exist(key)) return;
  float stored = Prefs::GetFloat(key);
  // Ordered first because clamp needs lo <= hi, and a slider may run backwards, e.g. from 1 to 0.
  float lo = std::min(slider.minValue, slider.maxValue), hi = std::max(slider.minValue, slider.maxValue);
  float v = std::isfinite(stored) ? std::clamp(stored, lo, hi) : slider.Value();
  if (v != stored) wm::Log::Warn("Preference {} = {} is out of range [{}, {}]; {} is used", key, stored, lo, hi, v);
  slider.SetValue(v);
}
