/*
 * Converts levels to decibels and decibels to gain, each undoing the other between the silence
 * limit and 0 dB.
 */
#include "platform/audio/decibels.hpp"

#include <cmath>

namespace wm {

float LevelToDecibels(float level) {
  if (!(level > 0.0001f)) return kSilenceDecibels;  // also catches NaN
  if (level >= 1.0f) return 0.0f;
  return 20.0f * std::log10(level);
}

float DecibelsToGain(float decibels) {
  if (!(decibels > kSilenceDecibels)) return 0.0f;  // also catches NaN
  // 40 dB is cut to 20, so the gain never exceeds 10.
  if (decibels > kMaxDecibels) decibels = kMaxDecibels;
  return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace wm
