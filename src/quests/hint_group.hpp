#pragma once
// HintsItem: one group row of the hint screen, built each time it is enabled: the
// group's title, then either the complete style (a complete group lists nothing
// more) or one entry row per entry, then a separator line. It stacks its entry
// rows under its title and sizes itself to hold them.
#include <string>

#include "platform/core/engine.hpp"
#include "quests/hints_data.hpp"

namespace wm {
class Image;
class Label;
}  // namespace wm

class HintsItem : public wm::Component {
  WM_COMPONENT(HintsItem, wm::Component)
 public:
  static constexpr float kTitleHeight = 44, kEntryHeight = 38, kLineHeight = 6;  // reference pixels

  wm::Asset<HintsData> data;
  int32_t dataID = 0;
  wm::Ref<wm::Label> hintItemTitle;
  wm::Ref<wm::Image> hintItemIcon;
  wm::Ref<wm::GameObject> objContent;  // template of an entry row
  wm::Ref<wm::GameObject> endLineObj;  // template of the separator
  wm::Ref<wm::GameObject> currentEndLineObj;
  wm::Color completeTextColor{0.45f, 0.7f, 0.45f, 1};
  wm::Color defaultTextColor;  // taken from the title when created
  std::string completeIcon = "ui/hint_done";
  std::string defaultIcon;  // taken from the icon when created

 protected:
  void OnCreated() override;
  void OnEnabled() override;

 private:
  std::vector<wm::Ref<wm::GameObject>> m_entries;
};
