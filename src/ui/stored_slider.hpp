#pragma once
// The start of a slider that follows a stored float: a value outside the
// slider's range is clamped with a warning (the slider then writes it back).
#include <string>

#include "platform/ui/widgets.hpp"

// Sets `slider` from the preference `key` when it exists.
void LoadStoredSlider(wm::Slider& slider, const std::string& key);
