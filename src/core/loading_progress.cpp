#include "core/loading_progress.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

float LoadingFraction(float engineProgress) { return std::clamp(engineProgress / 0.9f, 0.0f, 1.0f); }

int RoundPercent(double percent) {
  double down = std::floor(percent);
  double rest = percent - down;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0)) down += 1;
  return static_cast<int>(down);
}

std::string LoadingPercentText(float fraction) {
  return fmt::format("{}%", RoundPercent(static_cast<double>(fraction) * 100.0));
}
