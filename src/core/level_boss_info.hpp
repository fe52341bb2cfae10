#pragma once
// Factors one mode applies to the boss's base values (EnemyDataBase).
#include "platform/core/reflect.hpp"

struct LevelBossInfo {
  WM_RECORD(LevelBossInfo)
  float vision = 0;
  float detectionRange = 0;
  float listeningArea = 0;
  float chasingSpeed = 0;
  float walkSpeed = 0;
  float range = 0;
  float timeToOpenDoor = 0;
};
