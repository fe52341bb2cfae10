#pragma once
// The six values the difficulty mode changes: base values from EnemyData, each times the
// mode's factor from BossLevelConfig. Sight angle, laugh and look-around timings and the
// damage are the same in every mode.
#include "core/boss_level_config.hpp"
#include "core/enemy_data_base.hpp"

struct BossStats {
  float runSpeed = 0;
  float partrolSpeed = 0;
  float viewRadius = 0;
  float detectRange = 0;
  float attackRange = 0;
  float timeToOpenDoor = 0;
};

// The factors for a "GameMode" value: 0 Practice … 4 Extreme; any other value Easy.
const LevelBossInfo& LevelInfoForMode(const BossLevelConfig& config, int mode);
// Base × factors, or the base values unchanged when there is no config.
BossStats ComputeBossStats(const EnemyDataBase& base, const BossLevelConfig* config, int mode);
