#pragma once
// Preference keys of the controls and comfort settings (booleans are 1 and 0), with
// their defaults and ranges. Read with Prefs::GetInt / Prefs::GetFloatIn.
struct ControlPrefs {
  static constexpr const char* InvertY = "InvertY";                    // bool, 0
  static constexpr const char* CrouchHold = "CrouchHold";              // bool, 0: a press toggles
  static constexpr const char* Rumble = "Rumble";                      // bool, 1
  static constexpr const char* TouchControls = "TouchControls";        // bool, 0: only once touched
  static constexpr const char* HeadBob = "HeadBob";                    // bool, 0 (off: the view stays level)
  static constexpr const char* ReducedFlashing = "ReducedFlashing";    // bool, 0
  static constexpr const char* ReducedShake = "ReducedShake";          // bool, 0
  static constexpr const char* FieldOfView = "FieldOfView";            // float, degrees
  static constexpr const char* SubtitleSize = "SubtitleSize";          // int, 0 small, 1 medium, 2 large
  static constexpr const char* SubtitleBackground = "SubtitleBackground";  // float, 0..1 opacity
  static constexpr const char* Brightness = "Brightness";              // float, 0.5..1.5 (1: as made)
  static constexpr const char* BrightnessChosen = "BrightnessChosen";  // bool: the first-start screen was passed
  static constexpr const char* OutlineColour = "OutlineColour";        // int, 0 the scene's, 1 high contrast
  static constexpr const char* ShowFrameRate = "ShowFrameRate";        // bool, 0

  static constexpr float kDefaultFieldOfView = 60, kMinFieldOfView = 50, kMaxFieldOfView = 100;
  static constexpr float kMinBrightness = 0.5f, kMaxBrightness = 1.5f;
};
