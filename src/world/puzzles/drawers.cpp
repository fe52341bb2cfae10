/*
 * Fires one toggle trigger per use; whether the drawer is open is left to the animator.
 */
#include "world/puzzles/drawers.hpp"

WM_REGISTER_COMPONENT(Drawers) { r.Field("animator", &Drawers::animator); }

wm::GameObject* Drawers::Use(wm::GameObject* itemCarring, wm::Transform*, wm::Transform*) {
  if (wm::Animator* a = animator.Get()) a->SetTrigger("OpenClose");
  return itemCarring;
}
