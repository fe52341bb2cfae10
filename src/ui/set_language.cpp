/*
 * Tries a language on the term table and, only when it is accepted, stores its name and then
 * raises the signal, so listeners already read the new texts.
 */
#include "ui/set_language.hpp"

#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/services/term_table.hpp"

WM_REGISTER_COMPONENT(SetLanguage) { r.Field("_Language", &SetLanguage::_Language); }

void SetLanguage::ApplyLanguage(int id) {
  wm::TermTable& table = GetWorld().GetSystem<wm::TermTable>();
  if (table.SetCurrentLanguage(_Language)) {
    Prefs::SetCurrentLanguage(_Language);
    OnSetCurrentLanguage.Raise();
  } else {
    wm::Log::Warn("SetLanguage: the term table has no language '{}'", _Language);
  }
  Prefs::SetInt(PlayerPrefsKey::ID_LANGUAGE, id);
}
