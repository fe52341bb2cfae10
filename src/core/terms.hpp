#pragma once
// Texts shown to the player, by term key, in the current language. The
// localisation installs the lookup; until then (and in tests) a term reads as
// its own key, so labels show "LifePoint: 2/3".
#include <functional>
#include <string>

struct Terms {
  using Lookup = std::function<std::string(const std::string& key)>;
  static std::string Get(const std::string& key);
  // Null restores the key-as-text fallback.
  static void SetLookup(Lookup lookup);
};
