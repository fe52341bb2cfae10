/*
 * Gives code one spelling for each sound-table key. Lookup compares whole strings, so a value must
 * match its entry's name exactly, including case and spaces; a name without a match plays nothing.
 */
#pragma once
// Names of sound-table entries that code asks for by constant.
struct SoundNameConstant {
  static constexpr const char* NOTIFY_BUTTON = "ButtonNotify";
  // The space is part of the key. "AmbienceSound" below is a different entry, although this value
  // ends with the same text.
  static constexpr const char* GAMEPLAY_BACKGROUND_MUSIC = "Gameplay AmbienceSound";
  static constexpr const char* HOMESCENE_AMBIENCE_SOUND = "AmbienceSound";
  static constexpr const char* BOSS_CHASE = "BossChase2";
  static constexpr const char* CUTSCENE_SCRASH = "IntroCutscene_Crash";
  static constexpr const char* PLAYER_FOOTSTEP = "PlayerWalk";
  static constexpr const char* DOOR_LOCK = "DoorLock";
  static constexpr const char* STONE_DOOR = "StoneDoor";
  static constexpr const char* CAR_WALK_AMBIENCE = "CarWalkAmbienceSound";
  static constexpr const char* HOME_WALK_AMBIENCE = "HomeWalkAmbienceSoundNew";
  static constexpr const char* DOOR_OPEN_CLOSE = "DoorOpenClose";
  static constexpr const char* MOM_CALL_DAUGHTER = "MotherCallDaughter";
  static constexpr const char* BOSS_LAUGH = "BossLaugh";
  static constexpr const char* DROP_HAMMER = "DropHammer";
};
