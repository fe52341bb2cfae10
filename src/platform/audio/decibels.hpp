#pragma once
// Volume levels, decibels and linear gain.
//
// A settings slider stores a level in 0..1; the mixer takes decibels:
//   dB = 20 * log10(level)       1 -> 0 dB, 0.5 -> -6.02 dB, 0.1 -> -20 dB
// Levels at or below 0.0001 (and 0, negative or NaN) map to kSilenceDecibels, which the
// mixer plays as silence (gain exactly 0), so a slider pulled to 0 mutes instead of
// producing minus infinity. Levels above 1 count as 1.

namespace wm {

inline constexpr float kSilenceDecibels = -80.0f;
inline constexpr float kMaxDecibels = 20.0f;

float LevelToDecibels(float level);
// 10^(dB / 20); at or below kSilenceDecibels (or NaN) exactly 0; capped at kMaxDecibels.
float DecibelsToGain(float decibels);

}  // namespace wm
