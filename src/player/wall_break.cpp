/*
 * Trigger callbacks add and remove gap and collider pairs in one list shared by every gap, and the
 * query prunes dead pairs before testing whether any remain.
 */
#include "player/wall_break.hpp"

#include "platform/physics/components/collider.hpp"

WM_REGISTER_COMPONENT(WallBreak) {}

bool WallBreak::IsInWallBreak() {
  std::erase_if(s_contacts, [](const Contact& c) {
    WallBreak* gap = c.gap.Get();
    wm::Collider* player = c.player.Get();
    return !gap || !player || !gap->IsActiveAndEnabled() || !player->InPhysics();
  });
  return !s_contacts.empty();
}

void WallBreak::OnTriggerEnter(wm::Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  s_contacts.push_back({this, &other});
}

void WallBreak::OnTriggerExit(wm::Collider& other) {
  auto it = std::find_if(s_contacts.begin(), s_contacts.end(),
                         [&](const Contact& c) { return c.gap.Get() == this && c.player.Get() == &other; });
  // An exit whose pair was already pruned finds nothing, and erasing the end iterator would be
  // undefined.
  if (it != s_contacts.end()) s_contacts.erase(it);
}
