/*
 * Eases the door's local z toward its open depth while it is open, and lets a tester signal unlock
 * and use it.
 */
#include "world/doors/stone_door.hpp"

#include "tester/cheating_item.hpp"

WM_REGISTER_COMPONENT(StoneDoor) {}

void StoneDoor::OnCreated() {
  DoorController::OnCreated();
  m_subs.Add(CheatingItem::OnOpenStoneDoorCheating, [this] {
    UnlockDoor();
    Use(nullptr, nullptr, &GetTransform());
  });
}

void StoneDoor::OnFrame() {
  if (!isDoorOpen) return;
  if (wm::GameObject* leaf = doorModel.Get(); leaf && leaf->Tag() != "Untagged") leaf->SetTag("Untagged");
  wm::Transform& t = GetTransform();
  wm::Vec3 p = t.LocalPosition();
  // Covers a share of the remaining gap: at speed 1, a 0.02 s frame closes 2% of it. The clamp
  // stops a long frame from overshooting.
  p.z = p.z + (targetOpen - p.z) * std::clamp(wm::Time::DeltaTime() * speedStoneDoor, 0.0f, 1.0f);
  t.SetLocalPosition(p);
}
