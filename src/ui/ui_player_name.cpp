/*
 * Takes a player name from the field and hands it to GameServicesManager, which accepts or refuses
 * it. The confirm button and submitting the field both end in Confirm.
 */
#include "ui/ui_player_name.hpp"

#include "platform/services/game_services.hpp"
#include "services/game_services_manager.hpp"
#include "ui/language_manager.hpp"

WM_REGISTER_COMPONENT(UIPlayerName) {
  r.Field("inputName", &UIPlayerName::inputName).Field("btnConfirm", &UIPlayerName::btnConfirm);
  r.Field("txtMessage", &UIPlayerName::txtMessage);
}

void UIPlayerName::OnCreated() {
  BindClose();
  m_widgets.Add(btnConfirm.Get(), &wm::Button::onClick, [this] { Confirm(); });
  m_widgets.Add(inputName.Get(), &wm::InputField::onSubmit, [this](const std::string&) { Confirm(); });
  // A text already in the field is kept; only an empty one is filled with the profile's display
  // name.
  if (auto* field = inputName.Get(); field && field->text.empty())
    field->text = GameServicesManager::Provider().LocalPlayer().displayName;
}

bool UIPlayerName::Confirm() {
  auto* field = inputName.Get();
  if (!field) return false;
  // An empty answer means the name was accepted; otherwise it is the key of the text that explains
  // the refusal.
  std::string refusal = GameServicesManager::Instance().SetPlayerName(field->text);
  if (auto* label = txtMessage.Get()) label->text = refusal.empty() ? "" : LanguageManager::Instance().GetResourceByKey(refusal);
  if (!refusal.empty()) {
    wm::Log::Info("Player name refused ({})", refusal);
    return false;
  }
  wm::Log::Info("Player name stored");
  OnClose();
  return true;
}
