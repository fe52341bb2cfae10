#pragma once
// SuperScrollView: a small row recycler of the game's own (the hints list).
// It creates at most maxItemCount + 1 rows from itemPrefab under the content
// and, as the content scrolls, moves the row that left at one end to the
// other, renaming it after the index it now shows.
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/list_view.hpp"
#include "platform/ui/widgets.hpp"

class SuperScrollView : public wm::Component {
  WM_COMPONENT(SuperScrollView, wm::Component)
 public:
  wm::Ref<wm::ListView> mScrollRect;     // the scroll view on this object (its scroll offset)
  wm::Ref<wm::RectLayout> mContentRect;  // its content
  wm::Ref<wm::GameObject> itemPrefab;
  float itemHeight = 60;
  int maxItemCount = 8;
  int datasNum = 0;
  int currentItemCount = 0;
  int firstIndex = 0;
  int lastIndex = 0;
  std::vector<wm::Ref<wm::GameObject>> itemList;

  void SetScroller();
  void SetContentHeight();
  void InitCountent();
  void OnScrollMove(wm::Vec2 pVec);

 protected:
  void OnFirstFrame() override;

 private:
  float ContentOffset() const;
  void PlaceRow(wm::GameObject& row, int index);
  wm::Subscriptions m_subs;
};
