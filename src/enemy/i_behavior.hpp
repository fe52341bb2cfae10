#pragma once
// One of the boss's behaviours. Only the brain (EnemyBase) calls these: the update once a
// frame while the behaviour is current, the reset once when the brain leaves it.
#include "enemy/type_behavior.hpp"

class EnemyBase;

class IBehavior {
 public:
  virtual ~IBehavior() = default;
  // One frame of the behaviour for `enemyBase`.
  virtual void UpdateBehaviorState(EnemyBase& enemyBase) = 0;
  // The key the brain files this behaviour under. (Not GetType: components already have one.)
  virtual TypeBehavior GetBehaviorType() const = 0;
  // The brain has just switched away from this behaviour.
  virtual void ResetBehavior() = 0;
};
