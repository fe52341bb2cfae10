#pragma once
// The game's calls into the preference store. Reading a missing key yields the
// passed default (floats 0, strings empty). The ranged read also gives the
// default, with a warning, for a stored value outside [min, max] (a hand-edited
// or damaged file), so a level never leaves its range.
#include <cstdint>
#include <string>

struct Prefs {
  static void SetSaveGameName(const std::string& value);
  static std::string GetSaveGameName();
  static bool Exist(const std::string& key);
  static void SetCurrentLanguage(const std::string& language);
  static void SetInt(const std::string& key, int32_t value);
  static int32_t GetInt(const std::string& key, int32_t value);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key);
  static float GetFloatIn(const std::string& key, float fallback, float min, float max);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key);
  static int32_t BoolToInt(bool val) { return val ? 1 : 0; }
  static bool IntToBool(int32_t val) { return val != 0; }
};
