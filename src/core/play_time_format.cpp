/*
 * Formats a play time as a clock text and reduces it to a whole-second score.
 */
#include "core/play_time_format.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

std::string FormatPlayTime(float seconds) {
  int64_t total = (std::isfinite(seconds) && seconds > 0) ? static_cast<int64_t>(seconds) : 0;
  // 90061 s is 25 h, 1 min and 1 s; 25 % 24 leaves 1, giving "01:01:01".
  return fmt::format("{:02}:{:02}:{:02}", (total / 3600) % 24, (total / 60) % 60, total % 60);
}

int PlayTimeScore(float seconds) { return std::isfinite(seconds) ? static_cast<int>(std::trunc(seconds)) : 0; }
