/*
 * Links the detail panel to the location marker: a click on the show button raises
 * OnShowLocationView and passes on the questID that the last selected row stored here.
 */
#include "quests/hint_item_info.hpp"

#include "platform/ui/widgets.hpp"
#include "quests/hint_location_view.hpp"
#include "ui/language_manager.hpp"

WM_REGISTER_COMPONENT(HintItemInfo) {
  r.Field("title", &HintItemInfo::title).Field("content", &HintItemInfo::content);
  r.Field("showBtnText", &HintItemInfo::showBtnText).Field("showBtn", &HintItemInfo::showBtn);
  r.Field("locationView", &HintItemInfo::locationView);
}

void HintItemInfo::OnCreated() {
  if (wm::Button* button = showBtn.Get()) m_subs.Add(button->onClick, [this] { Show(); });
}

void HintItemInfo::Show() {
  // The marker lives on the game screen, outside the hint screen: found when not set.
  if (!locationView.Get()) locationView = GetWorld().FindObjectOfType<LocationView>(true);
  // Raised even when no marker was found, so listeners cannot take it as proof that one is
  // tracking.
  OnShowLocationView.Raise();
  if (LocationView* view = locationView.Get()) view->ShowHint(questID);
}

void HintItemInfo::ShowUp() {
  // Looked up again each time a row fills the panel, not once at creation.
  if (wm::Label* caption = showBtnText.Get()) caption->text = LanguageManager::Instance().GetResourceByKey("Show");
}
