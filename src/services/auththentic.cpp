/*
 * Polls the sign-in state on each frame and writes it into the widgets, so no sign-in event has to
 * be subscribed to.
 */
#include "services/auththentic.hpp"

#include "services/game_services_manager.hpp"
#include "ui/language_manager.hpp"

WM_REGISTER_COMPONENT(Auththentic) { r.Field("txtSave", &Auththentic::txtSave).Field("txtConnect", &Auththentic::txtConnect); }

void Auththentic::OnFrame() {
  // The first Instance() call creates the manager, whose constructor already starts sign-in.
  bool signedIn = GameServicesManager::Instance().IsInitialized();
  if (auto* t = txtConnect.Get()) t->GetGameObject().SetActive(!signedIn);
  if (auto* t = txtSave.Get()) t->GetGameObject().SetActive(!signedIn);
  if (auto* label = GetGameObject().GetComponentInChildren<wm::Label>()) {
    const char* term = signedIn ? "SignOut" : "Connect";
    label->text = LanguageManager::Instance().GetResourceByKey(term);
  }
}
