#pragma once
// The boss's base values: view, detection and hearing distances (m), chase and
// patrol speeds (m/s), attack range (m) and door-opening time (s).
#include <string>

#include "platform/core/reflect.hpp"

struct EnemyDataBase {
  WM_RECORD(EnemyDataBase)
  int id = 0;
  std::string name;
  float vision = 0;
  float detectionRange = 0;
  float listeningArea = 0;
  float chasingSpeed = 0;
  float walkSpeed = 0;
  float range = 0;
  float timeToOpenDoor = 0;
};
