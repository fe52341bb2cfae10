#pragma once
// LookAround: stops, searches and whispers. Each entry whispers once and refills the
// brain's cool-down; every frame spends it, and the brain's senses end the look-around
// once it is used up.
#include "enemy/i_behavior.hpp"
#include "platform/core/engine.hpp"

class LookAround : public wm::Component, public IBehavior {
  WM_COMPONENT(LookAround, wm::Component)
 public:
  static constexpr const char* kWhisperSound = "BossWhisper";

  bool isFirst = true;
  wm::Ref<EnemyBase> boss;  // remembered on the first frame

  void UpdateBehaviorState(EnemyBase& enemyBase) override;
  TypeBehavior GetBehaviorType() const override { return TypeBehavior::LookAround; }
  void ResetBehavior() override { isFirst = true; }
};
