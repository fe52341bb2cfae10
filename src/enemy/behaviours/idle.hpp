#pragma once
// Idle: stands still. The boss idles only until its first frame with nothing to chase.
#include "enemy/i_behavior.hpp"
#include "platform/core/engine.hpp"

class Idle : public wm::Component, public IBehavior {
  WM_COMPONENT(Idle, wm::Component)
 public:
  void UpdateBehaviorState(EnemyBase& enemyBase) override;
  TypeBehavior GetBehaviorType() const override { return TypeBehavior::Idle; }
  void ResetBehavior() override {}
};
