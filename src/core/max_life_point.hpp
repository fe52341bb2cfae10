#pragma once
// How many life points may be granted in one run of each mode.
#include "core/game_mode_enum.hpp"
#include "platform/core/reflect.hpp"

struct MaxLifePoint {
  WM_RECORD(MaxLifePoint)
  int Practice = 0;
  int Easy = 0;
  int Normal = 0;
  int Hard = 0;
  int Extreme = 0;

  // The grants for `mode`; 0 for a value outside the five modes.
  int ForMode(GameModeEnum mode) const;
};
