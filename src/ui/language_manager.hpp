#pragma once
// LanguageManager: the lookup nearly all game code uses for the texts it writes
// itself (help texts, item names, button captions), in the current language.
// Such texts are not bound to their terms: a screen rewrites them when shown.
#include <string>

#include "core/lazy_singleton.hpp"

// The language names of the term table; also the values stored in "CurrentLanguage".
struct LanguageName {
  static constexpr const char* ENGLISH = "ENGLISH";
  static constexpr const char* FRENCH = "FRENCH";
  static constexpr const char* JAPANESE = "JAPANESE";
  static constexpr const char* VIETNAMESE = "VIETNAMESE";
};

class LanguageManager : public LazySingleton<LanguageManager> {
  friend class LazySingleton<LanguageManager>;
  LanguageManager() = default;

 public:
  // The translation of `key` in the current language. A key the table lacks (or
  // that is empty in this language) comes back as itself, and "Term not Existed : "
  // with the key is logged once.
  std::string GetResourceByKey(const std::string& key);

  // The start-up choice, once per start: the stored "CurrentLanguage" when there is
  // one, otherwise from the device's language (`deviceCode`, an ISO 639 code such as
  // "fr"): French, Japanese and Vietnamese have their own tables, everything else
  // starts in English. "IDLanguage" is written for Vietnamese (1) and English (0).
  // The device's choice is not stored as "CurrentLanguage". Returns the language.
  static std::string ApplyStartupLanguage(const std::string& deviceCode);
};
