#pragma once
// HintObjContent: one entry row of a hint group. Tapping it (its button) fills the
// detail panel with the entry's hint and highlights it (white text, red icon);
// the rows of the group most recently activated select themselves when built.
#include "platform/core/engine.hpp"
#include "quests/hints_data.hpp"

namespace wm {
class Image;
class Label;
}  // namespace wm
class HintItemInfo;

class HintObjContent : public wm::Component {
  WM_COMPONENT(HintObjContent, wm::Component)
 public:
  wm::Asset<HintsData> data;
  wm::Ref<wm::Label> contentTxt;
  wm::Ref<wm::Image> contentTxtIcon;
  wm::Color contentTxtColorDefault{0.85f, 0.85f, 0.85f, 1};
  wm::Color contentTxtIconColorDefault{0.6f, 0.6f, 0.6f, 1};
  int32_t hintItemID = 0;  // the group
  int32_t contentID = 0;   // the entry within it
  wm::Ref<HintItemInfo> hintItemInfo;

  // A tap on the row; `selectedText` is its label.
  void ShowHintInfo(wm::Label* selectedText);
  // Selects the row without a tap (no previous row restored).
  void ShowSelectingHintInfo();

 protected:
  void OnCreated() override;
  void OnEnabled() override;

 private:
  void Highlight();
  void Fill(const std::string& selectedTitle);
  const Content* Entry() const;
  wm::Subscriptions m_subs;
};
