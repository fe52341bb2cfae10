/*
 * Reads the date and time from the installed source, or from the system clock while none is
 * installed.
 */
#include "platform/core/wall_clock.hpp"

namespace wm {
namespace {
WallClock::Source& Installed() {
  static WallClock::Source source;
  return source;
}
}  // namespace

WallClock::TimePoint WallClock::Now() {
  const Source& source = Installed();
  return source ? source() : std::chrono::system_clock::now();
}

void WallClock::SetSource(Source source) { Installed() = std::move(source); }

}  // namespace wm
