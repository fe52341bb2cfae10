/*
 * Registers one mode's boss factors by name so they can be filled from data; nothing here limits
 * their range.
 */
#include "core/level_boss_info.hpp"

WM_REGISTER_RECORD(LevelBossInfo) {
  r.Field("vision", &LevelBossInfo::vision).Field("detectionRange", &LevelBossInfo::detectionRange);
  r.Field("listeningArea", &LevelBossInfo::listeningArea).Field("chasingSpeed", &LevelBossInfo::chasingSpeed);
  r.Field("walkSpeed", &LevelBossInfo::walkSpeed).Field("range", &LevelBossInfo::range);
  r.Field("timeToOpenDoor", &LevelBossInfo::timeToOpenDoor);
}
