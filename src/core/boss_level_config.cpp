/*
 * Registers one factor record per mode; the keys must match those in the stored data.
 */
#include "core/boss_level_config.hpp"

WM_REGISTER_RECORD(BossLevelConfig) {
  r.Field("PracticeMode", &BossLevelConfig::PracticeMode).Field("EasyMode", &BossLevelConfig::EasyMode);
  r.Field("NormalMode", &BossLevelConfig::NormalMode).Field("HardMode", &BossLevelConfig::HardMode);
  r.Field("ExtremeMode", &BossLevelConfig::ExtremeMode);
}
