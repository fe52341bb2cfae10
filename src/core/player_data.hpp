#pragma once
// The player's walking speeds (m/s) standing and crouched; `heath` is not read.
#include "platform/core/reflect.hpp"

struct PlayerData {
  WM_RECORD(PlayerData)
  float StandSpeed = 0;
  float CrouchSpeed = 0;
  float heath = 0;
};
