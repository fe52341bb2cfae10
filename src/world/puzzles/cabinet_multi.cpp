/*
 * Steps through the drawers with a single counter, firing the same trigger to close one drawer and
 * to open the next.
 */
#include "world/puzzles/cabinet_multi.hpp"

WM_REGISTER_COMPONENT(CabinetMulti) {
  r.Field("drawersList", &CabinetMulti::drawersList).Field("drawersActive", &CabinetMulti::drawersActive);
}

wm::GameObject* CabinetMulti::Use(wm::GameObject* itemCarring, wm::Transform*, wm::Transform*) {
  if (drawersList.empty()) {
    wm::Log::Error("drawersList is null or not assign any drawers");
    return itemCarring;
  }
  auto toggle = [this](int32_t index) {
    if (wm::Animator* a = drawersList[static_cast<size_t>(index)].Get()) a->SetTrigger("OpenClose");
  };
  // With three drawers and a counter of 3, this closes index 2, the counter wraps to 0, index 0
  // opens and the counter ends at 1.
  if (drawersActive > 0) toggle(drawersActive - 1);
  if (drawersActive >= static_cast<int32_t>(drawersList.size())) drawersActive = 0;
  toggle(drawersActive);
  ++drawersActive;
  return itemCarring;
}
