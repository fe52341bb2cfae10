#pragma once
// UIHints: the hint screen's list, rebuilt from the quest flags every time it is
// shown: one group row per active group, in the database's order; after the
// frame, the rows are stacked top to bottom and the content sized to hold them.
#include "platform/core/engine.hpp"
#include "quests/hints_data.hpp"

class UIHints : public wm::Component {
  WM_COMPONENT(UIHints, wm::Component)
 public:
  static constexpr float kRowSpacing = 20;  // reference pixels between rows

  wm::Asset<HintsData> data;
  wm::Ref<wm::GameObject> hintItem;         // template of a group row (a child of the content)
  wm::Ref<wm::GameObject> hintItemContent;  // receives the rows
  wm::Ref<wm::GameObject> scrollView;       // found among its children when created: the content's parent
  wm::Ref<wm::GameObject> emptyWord;        // shown when no hint is active yet

 protected:
  void OnCreated() override;
  void OnEnabled() override;

 private:
  wm::Routine SizeContent();
};
