/*
 * Flips the active state of the list's first object; later entries are ignored.
 */
#include "player/input/item_switcher.hpp"

WM_REGISTER_COMPONENT(ItemSwitcher) { r.Field("itemList", &ItemSwitcher::itemList); }

void ItemSwitcher::SwitchItem() {
  if (itemList.empty()) return;
  if (wm::GameObject* item = itemList.front().Get()) item->SetActive(!item->ActiveSelf());
}
