#pragma once
// WallBreak: a low gap in a wall (a trigger volume) inside which the player cannot stand up.
//
// The player counts as inside while any of its colliders (objects tagged "Player": the
// capsule and its trigger volume) overlaps any gap. Each collider is tracked, so leaving one
// gap while still in another, or one collider leaving before the other, keeps the player
// inside. Pairs that end without an exit (a collider or a gap switched off or destroyed) are
// dropped when asked.
#include <vector>

#include "platform/core/engine.hpp"

namespace wm {
class Collider;
}

class WallBreak : public wm::Component {
  WM_COMPONENT(WallBreak, wm::Component)
 public:
  // Whether the player is inside a wall gap now.
  static bool IsInWallBreak();

 protected:
  // After the physics step.
  void OnTriggerEnter(wm::Collider& other) override;
  void OnTriggerExit(wm::Collider& other) override;

 private:
  struct Contact {
    wm::Ref<WallBreak> gap;
    wm::Ref<wm::Collider> player;
  };
  static inline std::vector<Contact> s_contacts;
};
