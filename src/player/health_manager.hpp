#pragma once
// HealthManager: the player's health. The boss damages it through its damage signal and
// through its weapon's trigger; when it runs out the death is announced once; a used life
// point restores it. It has no display of its own.
#include <vector>

#include "platform/core/engine.hpp"

namespace wm {
class Collider;
}

class HealthManager : public wm::Component {
  WM_COMPONENT(HealthManager, wm::Component)
 public:
  // Raised once per death (the first frame with health at or below 0.9).
  static inline wm::Signal<> OnPlayerDead;

  float Health = 100;
  float maximumHealth = 200;  // the upper limit, and the damage of one weapon hit
  bool isMaximum = false;
  bool isDead = false;  // announced, and not revived since

  // EnemyBase.OnDealDamage: damage keeps lowering health while dead, unannounced.
  void OnDealDamageProcess(int damage);
  // The older zombie's sight; the same effect, connected to nothing.
  void OnZombieSightProcess(int damage);
  // GameManager.OnUseLifePoint.
  void Revive();

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  // After the physics step. A weapon touching both the capsule and the trigger volume
  // reports twice; it counts once until it has been clear of the player for a step.
  void OnTriggerEnter(wm::Collider& other) override;
  void OnTriggerStay(wm::Collider& other) override;
  void OnDestroyed() override;

 private:
  void SubscribeExternal();
  // Whether `weapon` was touching the player in this or the previous fixed step; notes it.
  bool AlreadyTouching(wm::Collider& weapon);

  struct WeaponContact {
    wm::Ref<wm::Collider> weapon;
    long lastStep;
  };
  std::vector<WeaponContact> m_weapons;
  long m_step = 0;
  wm::Subscriptions m_subs;
};
