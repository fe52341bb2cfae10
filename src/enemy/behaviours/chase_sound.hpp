#pragma once
// ChaseSound: runs to the navigation-mesh edge point nearest the pending noise and clears
// the noise on arrival (within 2 m of the noise itself), or at once when no edge is near it.
// A noise whose edge point lies 2 m or more away keeps the boss at that point until a higher
// rule fires or a new noise replaces it.
#include "enemy/i_behavior.hpp"
#include "platform/core/engine.hpp"

class ChaseSound : public wm::Component, public IBehavior {
  WM_COMPONENT(ChaseSound, wm::Component)
 public:
  static constexpr float kArrivalDistance = 2;

  bool isFirst = true;  // no effect beyond marking the first frame

  void UpdateBehaviorState(EnemyBase& enemyBase) override;
  TypeBehavior GetBehaviorType() const override { return TypeBehavior::ChaseSound; }
  void ResetBehavior() override { isFirst = true; }
};
