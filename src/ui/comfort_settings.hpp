#pragma once
// ComfortSettings: the controls and comfort preferences (ControlPrefs) read in one place,
// and the announcement that one changed, so the player, the camera and the screens read
// them again. Apply() sets what the engine keeps process-wide: the touch controls asked
// for and the renderer's brightness.
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"

struct ComfortSettings {
  static inline wm::Signal<> OnChanged;

  static void Apply();
  // Apply(), then OnChanged.
  static void Changed();

  static bool Flag(const char* key, bool fallback);
  static float Brightness();
  // The outline of usable things: the scene's own, or one that reads without colour vision.
  static bool HighContrastOutline();
  static constexpr wm::Color kHighContrastOutline{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr float kHighContrastOutlineWidth = 3.5f;
  // Camera shake is scaled by this (reduced: a quarter of it).
  static float ShakeScale();
  // Subtitle text size in reference pixels, and the opacity of the band behind it.
  static float SubtitleFontSize();
  static float SubtitleBackground();
  // Rumbles the controller in use, unless the player turned rumble off.
  static void Rumble(float strength, float seconds);
};
