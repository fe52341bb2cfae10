/*
 * Forwards the game's preference reads and writes to the platform's store and keeps no state of
 * its own. The setters for the save name and the language fix their key; the general calls take it
 * from the caller. GetFloatIn adds a range check on top of the plain read.
 */
#include "core/prefs.hpp"

#include "core/player_prefs_key.hpp"
#include "platform/core/log.hpp"
#include "platform/io/preferences.hpp"

using wm::Preferences;

void Prefs::SetSaveGameName(const std::string& value) { Preferences::SetString(PlayerPrefsKey::SaveGameFileName, value); }
std::string Prefs::GetSaveGameName() { return Preferences::GetString(PlayerPrefsKey::SaveGameFileName); }
bool Prefs::Exist(const std::string& key) { return Preferences::Has(key); }
void Prefs::SetCurrentLanguage(const std::string& language) {
  Preferences::SetString(PlayerPrefsKey::CurrentLanguage, language);
}
void Prefs::SetInt(const std::string& key, int32_t value) { Preferences::SetInt(key, value); }
int32_t Prefs::GetInt(const std::string& key, int32_t value) { return Preferences::GetInt(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Preferences::SetFloat(key, value); }
float Prefs::GetFloat(const std::string& key) { return Preferences::GetFloat(key, 0.0f); }
void Prefs::SetString(const std::string& key, const std::string& value) { Preferences::SetString(key, value); }
std::string Prefs::GetString(const std::string& key) { return Preferences::GetString(key); }

float Prefs::GetFloatIn(const std::string& key, float fallback, float min, float max) {
  const float v = Preferences::GetFloat(key, fallback);
  // Both limits are allowed values. NaN fails the comparisons and so takes the fallback as well.
  if (v >= min && v <= max) return v;
  wm::Log::Warn("Preference \"{}\" is {}, outside {}..{}; using {}", key, v, min, max, fallback);
  // Nothing is written back: the stored value stays, and each later read warns again until the key
  // is overwritten.
  return fallback;
}
