#pragma once
// Fixed names: the save file, the scenes and the analytics events.
#include "tester/tester_mark.hpp"

struct GameConstant {
  // Changing this makes the game look for another file and leaves existing saves behind.
  static constexpr const char* NAME_FILE_SAVE = "Gamedata.json";

  static constexpr int id_MainMenu = 1;
  static constexpr int id_GamePlay = 2;
  static constexpr const char* name_MainMenu = "MainMenu";
  static constexpr const char* name_GamePlay = "GamePlay";  // the house
  // Unlike the two scenes above, this one has no numeric id here.
  static constexpr const char* name_outdoor = "OUTDOOR";    // main menu, intro, the walk to the house

  // Analytics events.
  static constexpr const char* PracticeMode = "practice_mode";
  static constexpr const char* EsayMode = "easy_mode";
  static constexpr const char* NormalMode = "normal_mode";
  static constexpr const char* HardMode = "hard_mode";
  static constexpr const char* ExtremeMode = "extreme_mode";
  // Event names identify data already collected, so a changed value would count as a new event.
  static constexpr const char* InDoorOpen = "in_door_open";
  static constexpr const char* Continue = "continue_game";
  static constexpr const char* PlayerDie = "player_die";
  static constexpr const char* PictureOpen = "picture_open";
  static constexpr const char* DoorStoneOpen = "door_stone_open";
  static constexpr const char* FirtChairItem = "firt_chair_item";
  static constexpr const char* SecondChairItem = "second_chair_item";
  static constexpr const char* ThirdChairItem = "third_chair_item";
  static constexpr const char* FourthChairItem = "fourth_chair_item";
  static constexpr const char* FinishGame = "finish_game";

  // Marks of a run's recording (InputJournal::Mark) that say it is not plain play; the
  // journal adds "script" itself. A run marked tester posts no score.
  static constexpr const char* MarkTester = kTesterMark;
  static constexpr const char* MarkBot = "bot";        // played by the automatic player
};
