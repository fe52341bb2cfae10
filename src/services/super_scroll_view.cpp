/*
 * Keeps a list of row objects in index order and moves them as the list scrolls, so that a few
 * rows can stand for datasNum entries. The front of itemList shows firstIndex and the back shows
 * lastIndex; list and indices must change together. InitCountent makes the rows, and OnScrollMove
 * then shifts them from one end to the other and recomputes their offsets from the current scroll
 * position.
 */
#include "services/super_scroll_view.hpp"
#include <algorithm>

WM_REGISTER_COMPONENT(SuperScrollView) {
  r.Field("mContentRect", &SuperScrollView::mContentRect).Field("itemPrefab", &SuperScrollView::itemPrefab);
  r.Field("itemHeight", &SuperScrollView::itemHeight).Field("maxItemCount", &SuperScrollView::maxItemCount);
  r.Field("datasNum", &SuperScrollView::datasNum);
}

void SuperScrollView::OnFirstFrame() {
  // Rows that InitCountent made before the first frame are already children of the content, and
  // SetScroller collects those again; without the clear they would be listed twice.
  itemList.clear();
  mScrollRect = GetGameObject().GetComponent<wm::ListView>();
  if (wm::ListView* scroll = mScrollRect.Get()) {
    if (!mContentRect.Get() && scroll->content.Get()) mContentRect = scroll->content.Get()->GetComponent<wm::RectLayout>();
    m_subs.Add(scroll->onScrolled, [this](float y) { OnScrollMove({0, y}); });
  }
  SetScroller();
}

// The rows already under the content, in order.
void SuperScrollView::SetScroller() {
  wm::RectLayout* content = mContentRect.Get();
  if (!content) return;
  const auto& children = content->GetGameObject().Children();
  lastIndex = int(children.size()) - 2;
  for (const auto& child : children) itemList.emplace_back(child.get());
}

void SuperScrollView::SetContentHeight() {
  if (wm::RectLayout* content = mContentRect.Get()) content->size = {content->size.x, itemHeight * float(datasNum)};
}

float SuperScrollView::ContentOffset() const { return mScrollRect.Get() ? mScrollRect.Get()->Scroll() : 0.0f; }

void SuperScrollView::PlaceRow(wm::GameObject& row, int index) {
  row.SetName(std::to_string(index));
  if (wm::GameObject* text = row.Find("Text"))
    if (auto* label = text->GetComponent<wm::Label>()) label->text = row.Name();
  if (auto* rect = row.GetComponent<wm::RectLayout>()) {
    rect->anchorMin = rect->anchorMax = {0.5f, 1};
    // The scroll offset is added because rows are positioned against the view, not the moving
    // content. With height 60, index 2 and scroll 130, the centre lies at -120 + 130 - 30 = -20.
    rect->offset = {0, -itemHeight * float(index) + ContentOffset() - itemHeight * 0.5f};
  }
}

void SuperScrollView::InitCountent() {
  wm::RectLayout* content = mContentRect.Get();
  wm::GameObject* templ = itemPrefab.Get();
  if (!content || !templ) return;
  // With maxItemCount 8, 20 entries give 9 rows and 5 entries give 5. maxItemCount must be at
  // least -1, as std::clamp needs ordered bounds.
  int count = std::clamp(datasNum, 0, maxItemCount + 1);
  for (int i = 0; i < count; ++i) {
    wm::GameObject* row = GetWorld().Instantiate(*templ, &content->GetGameObject());
    row->SetActive(true);
    if (auto* rect = row->GetComponent<wm::RectLayout>()) {
      rect->anchorMin = rect->anchorMax = {0.5f, 1};
      rect->offset = {0, -itemHeight * float(currentItemCount) - itemHeight * 0.5f};
    }
    row->SetName(std::to_string(i));
    if (wm::GameObject* text = row->Find("Text"))
      if (auto* label = text->GetComponent<wm::Label>()) label->text = row->Name();
    ++currentItemCount;
    lastIndex = i;
    itemList.emplace_back(row);
  }
}

void SuperScrollView::OnScrollMove(wm::Vec2) {
  float offset = ContentOffset();
  // Recycles downwards while the first row lies wholly above the top. With height 60, scroll 130,
  // rows 0 to 8 and 20 entries, two passes leave rows 2 to 10. Reaching entry datasNum - 1 ends
  // it.
  while (!itemList.empty() && offset > itemHeight * float(firstIndex + 1) && lastIndex != datasNum - 1) {
    wm::Ref<wm::GameObject> row = itemList.front();
    itemList.erase(itemList.begin());
    itemList.push_back(row);
    ++firstIndex;
    ++lastIndex;
    if (wm::GameObject* r = row.Get()) PlaceRow(*r, lastIndex);
  }
  // The reverse move, down to index 0: scrolling back to 100 from rows 2 to 10 gives 1 to 9, since
  // 100 is below 120 but not below 60.
  while (!itemList.empty() && firstIndex != 0 && offset < itemHeight * float(firstIndex)) {
    wm::Ref<wm::GameObject> row = itemList.back();
    itemList.pop_back();
    itemList.insert(itemList.begin(), row);
    --firstIndex;
    --lastIndex;
    if (wm::GameObject* r = row.Get()) PlaceRow(*r, firstIndex);
  }
  // The rows kept their places in the content; the content moved with the scroll.
  for (size_t i = 0; i < itemList.size(); ++i)
    if (wm::GameObject* r = itemList[i].Get())
      if (auto* rect = r->GetComponent<wm::RectLayout>())
        rect->offset.y = -itemHeight * float(firstIndex + int(i)) + offset - itemHeight * 0.5f;
}
