#pragma once
// Pantrol: walks to the current waypoint at patrol speed. An unreachable waypoint is
// replaced by a random one; arriving (within 2 m) picks the next one. A random pick may be
// the waypoint just reached, so the boss may stay a while; with a single waypoint it walks
// there and keeps walking on the spot.
#include "enemy/i_behavior.hpp"
#include "platform/core/engine.hpp"

class Pantrol : public wm::Component, public IBehavior {
  WM_COMPONENT(Pantrol, wm::Component)
 public:
  static constexpr float kArrivalDistance = 2;

  void UpdateBehaviorState(EnemyBase& enemyBase) override;
  TypeBehavior GetBehaviorType() const override { return TypeBehavior::Pantrol; }
  void ResetBehavior() override {}
};
