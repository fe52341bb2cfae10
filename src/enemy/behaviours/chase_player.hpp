#pragma once
// ChasePlayer: runs after the player's chase marker. Each entry refills the brain's
// look-around cool-down and stops the "BossChase2" entry's own source; each exit schedules,
// 10 s later, a request for the music that was playing, so the house music comes back after
// a chase (several exits may each have one pending).
//
// The component also runs on its own: it keeps the "BossChase2" entry's source moving
// toward `targetVolume`. Nothing raises that above 0, so that source stays silent; the
// audible chase music is the brain's own source.
#include "enemy/i_behavior.hpp"
#include "platform/core/engine.hpp"

class ChasePlayer : public wm::Component, public IBehavior {
  WM_COMPONENT(ChasePlayer, wm::Component)
 public:
  static constexpr float kMusicBackDelay = 10;

  bool isFirst = true;
  float fadeSpeed = 0.5f;  // volume per second
  float targetVolume = 0;

  void UpdateBehaviorState(EnemyBase& enemyBase) override;
  TypeBehavior GetBehaviorType() const override { return TypeBehavior::ChasePlayer; }
  void ResetBehavior() override;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  wm::Routine RequestMusicAfterChase();
};
