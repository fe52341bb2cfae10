#pragma once
// Attack: the boss stops where it stands, faces the player and swings. The brain deals the
// damage in the same frame, whether or not this turned (a player straight above or below).
#include "enemy/i_behavior.hpp"
#include "platform/core/engine.hpp"

class Attack : public wm::Component, public IBehavior {
  WM_COMPONENT(Attack, wm::Component)
 public:
  void UpdateBehaviorState(EnemyBase& enemyBase) override;
  TypeBehavior GetBehaviorType() const override { return TypeBehavior::Attack; }
  void ResetBehavior() override {}
};
