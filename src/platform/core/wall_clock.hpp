#pragma once
// The date and time of day, for what the game keeps of it in its state (a record's
// date-time, a seed taken from the clock). Read it here, never from the system clock
// directly: a recorded run keeps every reading, and its replay serves them back in the
// same order. Log time stamps and timings that never reach the state need not.
//
//   quest->TimeActive = wm::WallClock::Now();
#include <chrono>
#include <functional>

namespace wm {

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  using Source = std::function<TimePoint()>;

  // The current reading: the system clock's, or the installed source's.
  static TimePoint Now();
  // Installs where readings come from (the input journal does); empty: the system clock.
  // Read and set on the main thread.
  static void SetSource(Source source);
};

}  // namespace wm
