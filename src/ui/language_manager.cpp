/*
 * Reads texts from the current world's TermTable and chooses that table's language at start-up.
 * ApplyStartupLanguage tries the stored choice first and then the device code; GetResourceByKey
 * afterwards reads from whatever language the table holds.
 */
#include "ui/language_manager.hpp"

#include <set>

#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/services/term_table.hpp"

std::string LanguageManager::GetResourceByKey(const std::string& key) {
  // Without a current world there is no table to ask, so the key itself serves as the text.
  if (!wm::World::HasCurrent()) return key;
  if (const std::string* text = wm::World::Current().GetSystem<wm::TermTable>().Find(key)) return *text;
  // Once per key: a label rewritten every frame must not flood the log.
  static std::set<std::string> reported;
  if (!key.empty() && reported.insert(key).second) wm::Log::Error("Term not Existed : {}", key);
  return key;
}

std::string LanguageManager::ApplyStartupLanguage(const std::string& deviceCode) {
  wm::TermTable& table = wm::World::Current().GetSystem<wm::TermTable>();
  using K = PlayerPrefsKey;
  if (Prefs::Exist(K::CurrentLanguage)) {
    std::string stored = Prefs::GetString(K::CurrentLanguage);
    // A stored name counts only if the table accepts it; otherwise control falls through to the
    // device's language.
    if (table.SetCurrentLanguage(stored)) {
      wm::Log::Info("Language: {} (chosen in the settings)", stored);
      return stored;
    }
    wm::Log::Warn("The stored language '{}' has no term table; choosing from the device", stored);
  }
  std::string language;
  // The code is compared whole: "fr" selects French, but a longer form such as "fr-CA" ends in the
  // English branch.
  if (deviceCode == "fr") {
    language = LanguageName::FRENCH;
  } else if (deviceCode == "ja") {
    language = LanguageName::JAPANESE;
  } else if (deviceCode == "vi") {
    language = LanguageName::VIETNAMESE;
    Prefs::SetInt(K::ID_LANGUAGE, 1);
  } else {
    language = LanguageName::ENGLISH;
    Prefs::SetInt(K::ID_LANGUAGE, 0);
  }
  if (!table.SetCurrentLanguage(language)) wm::Log::Warn("No term table for {}", language);
  wm::Log::Info("Language: {} (from the device's '{}')", language, deviceCode);
  return language;
}
