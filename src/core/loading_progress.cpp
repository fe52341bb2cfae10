/*
 * Turns the engine's load progress into the bar's fraction and the percentage text, keeping no
 * state.
 */
#include "core/loading_progress.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

float LoadingFraction(float engineProgress) { return std::clamp(engineProgress / 0.9f, 0.0f, 1.0f); }

int RoundPercent(float percent) {
  float down = std::floor(percent);
  float rest = percent - down;
  // 17.5 leaves a rest of exactly 0.5 and 17 is odd, so it goes up to 18; 16.5 stays at 16.
  if (rest > 0.5f || (rest == 0.5f && std::fmod(down, 2.0f) != 0)) down += 1;
  return static_cast<int>(down);
}

std::string LoadingPercentText(float fraction) {
  const float percent = fraction * 100.0f;  // float × float: no widening
  return fmt::format("{}%", RoundPercent(percent));
}
