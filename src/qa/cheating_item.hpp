#pragma once
// The tester's jumps that reach the puzzles. Minimal form until the tester's panel is in.
#include "platform/core/signal.hpp"

class CheatingItem {
 public:
  static inline wm::Signal<> OnTurnOnAllCandle;
  static inline wm::Signal<> OnActiveAllOutjaDesk;
};
