#pragma once
// One subtitle line: a term, shown after a wait counted from the end of the
// previous line (from the start of the track for the first), for a duration.
#include <string>

#include "platform/core/reflect.hpp"

struct Sub {
  WM_RECORD(Sub)
  std::string textSub;        // term of the line
  float startAfterTime = 0;   // seconds
  float duration = 0;         // seconds
};
