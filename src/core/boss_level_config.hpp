#pragma once
// The boss's per-mode factors. The boss picks the record by "GameMode"; any
// value that is not Practice, Normal, Hard or Extreme uses EasyMode.
#include "core/level_boss_info.hpp"
#include "platform/core/reflect.hpp"

struct BossLevelConfig {
  WM_RECORD(BossLevelConfig)
  LevelBossInfo PracticeMode;
  LevelBossInfo EasyMode;
  LevelBossInfo NormalMode;
  LevelBossInfo HardMode;
  LevelBossInfo ExtremeMode;
};
