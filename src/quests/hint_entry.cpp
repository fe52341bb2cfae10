/*
 * Fills the shared detail panel from one entry of the hint database and moves the highlight from
 * row to row. A tap and the self-selection on enabling both end in Fill, which records this row in
 * the panel as the current one. The next tap in another group reads that record to give the old
 * row its default colours back. The group and entry numbers must be set before the row is enabled,
 * because OnEnabled already uses them.
 */
#include "quests/hint_entry.hpp"

#include "platform/ui/widgets.hpp"
#include "quests/hint_item_info.hpp"
#include "quests/quest_manager.hpp"
#include "ui/language_manager.hpp"

WM_REGISTER_COMPONENT(HintObjContent) {
  r.Field("data", &HintObjContent::data).Field("contentTxt", &HintObjContent::contentTxt);
  r.Field("contentTxtIcon", &HintObjContent::contentTxtIcon);
  r.Field("contentTxtColorDefault", &HintObjContent::contentTxtColorDefault);
  r.Field("contentTxtIconColorDefault", &HintObjContent::contentTxtIconColorDefault);
  r.Field("hintItemID", &HintObjContent::hintItemID).Field("contentID", &HintObjContent::contentID);
  r.Field("hintItemInfo", &HintObjContent::hintItemInfo);
}

namespace {
constexpr wm::Color kSelectedText{1, 1, 1, 1}, kSelectedIcon{0.85f, 0.05f, 0.05f, 1};
std::string Term(const std::string& key) { return LanguageManager::Instance().GetResourceByKey(key); }
}  // namespace

void HintObjContent::OnCreated() {
  if (auto* button = GetGameObject().GetComponent<wm::Button>())
    m_subs.Add(button->onClick, [this] { ShowHintInfo(contentTxt.Get()); });
}

void HintObjContent::OnEnabled() {
  QuestManager* quests = QuestManager::Instance();
  // Each row of the selected group passes this test as it is enabled, so the panel is filled once
  // per row and keeps the last one.
  if (quests && hintItemID == quests->selectingID) ShowSelectingHintInfo();
}

// Gives null when the asset is unset or either index is out of range: with two contents, contentID
// 1 is the last one accepted.
const Content* HintObjContent::Entry() const {
  const HintsData* hints = data.Get();
  if (!hints || hintItemID < 0 || hintItemID >= static_cast<int32_t>(hints->Data.size())) return nullptr;
  const auto& contents = hints->Data[hintItemID].contents;
  return contentID >= 0 && contentID < static_cast<int32_t>(contents.size()) ? &contents[contentID] : nullptr;
}

void HintObjContent::Highlight() {
  if (wm::Label* text = contentTxt.Get()) text->color = kSelectedText;
  if (wm::Image* icon = contentTxtIcon.Get()) icon->color = kSelectedIcon;
}

void HintObjContent::ShowSelectingHintInfo() {
  Highlight();
  Fill("");
}

void HintObjContent::ShowHintInfo(wm::Label* selectedText) {
  HintItemInfo* panel = hintItemInfo.Get();
  // This must run before Fill, which overwrites the record of the previous row. A tap within the
  // group already selected leaves the colours alone and only refills the panel.
  if (panel && panel->selectingID != hintItemID) {
    Highlight();
    // The previous row may have been destroyed since, or be this very row, which must keep its new
    // highlight.
    if (wm::Label* previous = panel->selectingTitle.Get(); previous && previous != contentTxt.Get())
      previous->color = contentTxtColorDefault;
    if (wm::Image* previous = panel->selectingTitleIcon.Get(); previous && previous != contentTxtIcon.Get())
      previous->color = contentTxtIconColorDefault;
  }
  Fill(selectedText ? selectedText->text : "");
}

void HintObjContent::Fill(const std::string& selectedTitle) {
  HintItemInfo* panel = hintItemInfo.Get();
  const Content* entry = Entry();
  // A non-null entry also proves that `data` is set and hintItemID is in range, which the
  // description lookup below relies on.
  if (!panel || !entry) return;
  if (wm::Label* title = panel->title.Get()) title->text = Term(entry->content);
  if (wm::Label* body = panel->content.Get())
    body->text = Term(data->Data[hintItemID].description) + "\n\n" + selectedTitle;
  // The show button later hands this number to the location marker.
  panel->questID = entry->id;
  panel->GetGameObject().SetActive(true);
  panel->selectingTitle = contentTxt.Get();
  panel->selectingTitleIcon = contentTxtIcon.Get();
  panel->selectingID = hintItemID;
  panel->ShowUp();
}
