/*
 * Scales the boss's base values by the factors of the chosen mode, working on a copy so the base
 * data stays unchanged.
 */
#include "enemy/boss_stats.hpp"

// The result refers into config and must not outlive it.
const LevelBossInfo& LevelInfoForMode(const BossLevelConfig& config, int mode) {
  switch (mode) {
    case 0: return config.PracticeMode;
    case 2: return config.NormalMode;
    case 3: return config.HardMode;
    case 4: return config.ExtremeMode;
    default: return config.EasyMode;
  }
}

BossStats ComputeBossStats(const EnemyDataBase& base, const BossLevelConfig* config, int mode) {
  BossStats s{.runSpeed = base.chasingSpeed,
              .partrolSpeed = base.walkSpeed,
              .viewRadius = base.vision,
              .detectRange = base.detectionRange,
              .attackRange = base.range,
              .timeToOpenDoor = base.timeToOpenDoor};
  if (!config) return s;
  const LevelBossInfo& f = LevelInfoForMode(*config, mode);
  // Factors multiply: a base speed of 4 with factor 1.5 gives 6, and a factor of 1 changes
  // nothing.
  s.runSpeed *= f.chasingSpeed;
  s.partrolSpeed *= f.walkSpeed;
  s.viewRadius *= f.vision;
  s.detectRange *= f.detectionRange;
  s.attackRange *= f.range;
  s.timeToOpenDoor *= f.timeToOpenDoor;
  return s;
}
