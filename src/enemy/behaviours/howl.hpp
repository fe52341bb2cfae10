#pragma once
// Howl: over the dead player. The trigger is set again every frame while the player is dead.
#include "enemy/i_behavior.hpp"
#include "platform/core/engine.hpp"

class Howl : public wm::Component, public IBehavior {
  WM_COMPONENT(Howl, wm::Component)
 public:
  bool isFirst = true;  // no effect beyond marking the first frame

  void UpdateBehaviorState(EnemyBase& enemyBase) override;
  TypeBehavior GetBehaviorType() const override { return TypeBehavior::Howl; }
  void ResetBehavior() override { isFirst = true; }
};
