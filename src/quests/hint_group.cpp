/*
 * Builds one group row from the hint database whenever the row is enabled. OnCreated keeps the
 * scene's title colour and icon, which OnEnabled puts back while the group is not complete.
 * OnEnabled removes the entries and separator of the last build, clones the templates anew and
 * adds up their heights in `top`, which finally becomes the row's own height. `data` and `dataID`
 * must be set before the row is enabled.
 */
#include "quests/hint_group.hpp"

#include "platform/ui/widgets.hpp"
#include "quests/hint_entry.hpp"
#include "quests/quest_manager.hpp"
#include "ui/language_manager.hpp"

WM_REGISTER_COMPONENT(HintsItem) {
  r.Field("data", &HintsItem::data).Field("dataID", &HintsItem::dataID);
  r.Field("hintItemTitle", &HintsItem::hintItemTitle).Field("hintItemIcon", &HintsItem::hintItemIcon);
  r.Field("objContent", &HintsItem::objContent).Field("endLineObj", &HintsItem::endLineObj);
  r.Field("completeTextColor", &HintsItem::completeTextColor).Field("completeIcon", &HintsItem::completeIcon);
}

namespace {
// A row of `height` placed `top` reference pixels below its parent's top edge, full width.
void PlaceRow(wm::GameObject& o, float top, float height) {
  auto* layout = o.GetComponent<wm::RectLayout>();
  if (!layout) layout = &o.AddComponent<wm::RectLayout>();
  layout->anchorMin = {0, 1};
  layout->anchorMax = {1, 1};
  // A negative width is kept and any other becomes 0: -20 stays -20, while 300 turns into 0.
  layout->size = {layout->size.x < 0 ? layout->size.x : 0, height};
  // The offset points at the row's centre with y up: top 44 and height 38 give -44 - 19 = -63.
  layout->offset = {layout->offset.x, -top - height * 0.5f};
}
}  // namespace

void HintsItem::OnCreated() {
  if (wm::Label* title = hintItemTitle.Get()) defaultTextColor = title->color;
  if (wm::Image* icon = hintItemIcon.Get()) defaultIcon = icon->sprite;
}

void HintsItem::OnEnabled() {
  const HintsData* hints = data.Get();
  // With no data or an index out of range the row is left as it was, old entries included.
  if (!hints || dataID < 0 || dataID >= static_cast<int32_t>(hints->Data.size())) return;
  const HintsDatabase& group = hints->Data[dataID];
  wm::Label* title = hintItemTitle.Get();
  wm::Image* icon = hintItemIcon.Get();
  if (title) title->text = LanguageManager::Instance().GetResourceByKey(group.title);
  for (auto& old : m_entries)
    if (wm::GameObject* o = old.Get()) GetWorld().Destroy(o);
  m_entries.clear();

  QuestManager* quests = QuestManager::Instance();
  // Without a quest manager the group counts as not complete and lists its entries.
  const bool complete = quests && quests->CheckQuestComplete(dataID);
  const wm::Color colour = complete ? completeTextColor : defaultTextColor;
  if (title) title->color = colour;
  if (icon) {
    icon->sprite = complete ? completeIcon : defaultIcon;
    icon->color = colour;
  }
  // With three entries `top` runs 44, 82, 120, 158; the separator then sits at 160 with height 4,
  // and the row ends up 164 high. A complete group is 44 + 6 = 50 high.
  float top = kTitleHeight;
  if (!complete)
    if (const wm::GameObject* templ = objContent.Get())
      for (size_t i = 0; i < group.contents.size(); ++i) {
        wm::GameObject* row = GetWorld().Instantiate(*templ, &GetGameObject());
        if (!row) continue;
        PlaceRow(*row, top, kEntryHeight);
        top += kEntryHeight;
        // The entry needs these numbers before SetActive below, since its OnEnabled compares
        // hintItemID with the selected group and may fill the panel from them.
        if (auto* entry = row->GetComponent<HintObjContent>()) {
          entry->data = data;
          entry->hintItemID = dataID;
          entry->contentID = static_cast<int32_t>(i);
        }
        if (wm::Label* text = row->GetComponentInChildren<wm::Label>(true))
          text->text = LanguageManager::Instance().GetResourceByKey(group.contents[i].title);
        // Remembered so that the next build can destroy it.
        m_entries.emplace_back(row);
        row->SetActive(true);
      }
  if (wm::GameObject* line = currentEndLineObj.Get()) GetWorld().Destroy(line);
  currentEndLineObj = nullptr;
  if (const wm::GameObject* templ = endLineObj.Get()) {
    wm::GameObject* line = GetWorld().Instantiate(*templ, &GetGameObject());
    PlaceRow(*line, top + 2, kLineHeight - 2);
    line->SetActive(true);
    currentEndLineObj = line;
  }
  top += kLineHeight;
  if (auto* layout = GetGameObject().GetComponent<wm::RectLayout>()) layout->size.y = top;
}
