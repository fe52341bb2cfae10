#pragma once
// Names of the preference keys. Each key is always written and read with one
// type; booleans are integers 1 and 0.
struct PlayerPrefsKey {
  static constexpr const char* SaveGameFileName = "SaveGameFileName";    // string: save file to read at start-up
  static constexpr const char* CurrentLanguage = "CurrentLanguage";      // string: language name
  static constexpr const char* ID_LANGUAGE = "IDLanguage";               // int
  static constexpr const char* id_GraphicsQuality = "IDGraphicsQuality"; // int
  static constexpr const char* Current_Music = "CurrentMusic";           // float, 0..1
  static constexpr const char* Current_Sound = "CurrentSound";           // float, 0..1
  static constexpr const char* Current_Game_Mode = "GameMode";           // int, a GameModeEnum
  static constexpr const char* Sensitivity = "Sensitivity";              // float
  static constexpr const char* JoystickSize = "JoystickSize";            // float
  static constexpr const char* IsOnBloodConfig = "IsOnBloodConfig";      // bool
  static constexpr const char* IsOnPlayWithScore = "IsOnPlayWithScore";  // bool
  static constexpr const char* LifePoint = "LifePoint";                  // int
  static constexpr const char* ScoreTime = "ScoreTime";                  // float, seconds
  static constexpr const char* HasSaveGame = "HasSaveGame";              // bool
  // Not a preference: a field name of GameManager's save record.
  static constexpr const char* RequestGetLifePointCount = "RequestGetLifePointCount";
  static constexpr const char* IsLoadSaveToContinuesGame = "IsLoadSaveToContinuesGame";  // bool
  static constexpr const char* IsInitForFirstGame = "IsInitForFirstGame";                // bool
};
