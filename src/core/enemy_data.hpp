#pragma once
// Enemy base values; the boss uses the first entry.
#include <vector>

#include "core/enemy_data_base.hpp"
#include "platform/core/reflect.hpp"

struct EnemyData {
  WM_RECORD(EnemyData)
  std::vector<EnemyDataBase> _EnemyData;
};
