#pragma once
// HintItemInfo: the detail panel of the hint screen. It shows the chosen entry's
// hint, its group's description and the entry's label, and a "Show" button that
// closes the screen (the game manager resumes play on OnShowLocationView) and
// points the location marker at the entry's quest object.
#include "platform/core/engine.hpp"

namespace wm {
class Button;
class Image;
class Label;
}  // namespace wm
class LocationView;

class HintItemInfo : public wm::Component {
  WM_COMPONENT(HintItemInfo, wm::Component)
 public:
  static inline wm::Signal<> OnShowLocationView;

  wm::Ref<wm::Label> title, content;
  int32_t questID = 0;
  wm::Ref<wm::Label> showBtnText;
  wm::Ref<wm::Button> showBtn;
  wm::Ref<wm::Label> selectingTitle;      // the entry row's label last selected
  wm::Ref<wm::Image> selectingTitleIcon;  // and its icon
  // The group of the entry last selected; none (-1) until one is, so that the
  // first tap on an entry of group 0 highlights it too.
  int32_t selectingID = -1;
  wm::Ref<LocationView> locationView;

  // The show button's action.
  void Show();
  // Refreshes the show button's caption.
  void ShowUp();

 protected:
  void OnCreated() override;

 private:
  wm::Subscriptions m_subs;
};
