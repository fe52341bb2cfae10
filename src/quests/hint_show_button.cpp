/*
 * Ties the icon's active state to two static signals, subscribed once at creation, so nothing is
 * polled.
 */
#include "quests/hint_show_button.hpp"

#include "core/game_manager.hpp"
#include "quests/quest_manager.hpp"

WM_REGISTER_COMPONENT(HintShowButton) { r.Field("notifyIcon", &HintShowButton::notifyIcon); }

void HintShowButton::OnCreated() {
  auto show = [this](bool on) {
    // Resolved at each signal, so a missing icon is simply ignored.
    if (wm::GameObject* icon = notifyIcon.Get()) icon->SetActive(on);
  };
  m_subs.Add(QuestManager::OnHasNewHint, [show] { show(true); });
  m_subs.Add(GameManager::OnShowHintUI, [show] { show(false); });
}
