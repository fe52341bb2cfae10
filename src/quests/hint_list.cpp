/*
 * Rebuilds the hint list whenever it is enabled. Old rows are destroyed and the template is cloned
 * for each group the quest manager reports active. A coroutine then stacks the rows at the end of
 * the frame, because they build themselves on activation.
 */
#include "quests/hint_list.hpp"

#include "platform/ui/widgets.hpp"
#include "quests/hint_group.hpp"
#include "quests/quest_manager.hpp"

WM_REGISTER_COMPONENT(UIHints) {
  r.Field("data", &UIHints::data).Field("hintItem", &UIHints::hintItem);
  r.Field("hintItemContent", &UIHints::hintItemContent).Field("emptyWord", &UIHints::emptyWord);
}

void UIHints::OnCreated() {
  if (wm::GameObject* content = hintItemContent.Get()) scrollView = content->Parent();
}

void UIHints::OnEnabled() {
  wm::GameObject* content = hintItemContent.Get();
  wm::GameObject* templ = hintItem.Get();
  if (!content || !templ) return;
  // The template is itself a child of the content, so it must survive the clearing.
  for (const auto& child : content->Children())
    if (child.get() != templ) GetWorld().Destroy(child.get());
  QuestManager* quests = QuestManager::Instance();
  const HintsData* hints = data.Get();
  const int32_t groups = hints ? static_cast<int32_t>(hints->Data.size()) : 0;
  int shown = 0;
  // Without a quest manager or data no row is added, and the empty message shows.
  for (int32_t i = 0; quests && i < groups; ++i) {
    if (!quests->CheckQuestActive(i)) continue;
    ++shown;
    wm::GameObject* row = GetWorld().Instantiate(*templ, content);
    if (auto* group = row->GetComponent<HintsItem>()) {
      // Set before activation, since the row reads both when enabled.
      group->data = data;
      group->dataID = i;
    }
    row->SetActive(true);
  }
  if (wm::GameObject* word = emptyWord.Get()) word->SetActive(shown == 0);
  StartRoutine(SizeContent());
}

// After the frame, when the rows have their sizes (and the old ones are gone).
wm::Routine UIHints::SizeContent() {
  co_await wm::EndOfFrame{};
  wm::GameObject* content = hintItemContent.Get();
  if (!content) co_return;
  float width = 0, height = 0;
  for (const auto& child : content->Children()) {
    auto* layout = child->GetComponent<wm::RectLayout>();
    if (!layout || !child->ActiveSelf()) continue;
    if (width == 0) width = layout->size.x;
    layout->anchorMin = {0, 1};
    layout->anchorMax = {1, 1};
    // Rows 100 and 60 high get offsets -50 and -150; height ends at 200, including spacing after
    // the last row.
    layout->offset = {layout->offset.x, -height - layout->size.y * 0.5f};
    height += layout->size.y + kRowSpacing;
  }
  if (auto* layout = content->GetComponent<wm::RectLayout>()) {
    layout->size = {width, height};
    layout->offset.y = -height * 0.5f;  // anchored at the view's top edge: grows downwards
  }
}
