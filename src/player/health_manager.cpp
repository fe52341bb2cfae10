/*
 * Tracks health and announces death. Damage from the signal and from weapon triggers only lowers
 * the number; OnFrame is where death is detected and the upper limit applied. Revive clears the
 * dead flag, which lets OnFrame announce again. The physics step counter dates weapon contacts, so
 * that one swing is not counted twice.
 */
#include "player/health_manager.hpp"

#include "core/game_manager.hpp"
#include "enemy/enemy_base.hpp"
#include "platform/physics/components/collider.hpp"

WM_REGISTER_COMPONENT(HealthManager) {
  r.Field("Health", &HealthManager::Health).Field("maximumHealth", &HealthManager::maximumHealth);
}

namespace {
// At or below this, health counts as used up.
constexpr float kDeadHealth = 0.9f;
constexpr float kRevivedHealth = 100;
}  // namespace

void HealthManager::OnCreated() { SubscribeExternal(); }

// The signals this component listens to; withdrawn in OnDestroyed.
void HealthManager::SubscribeExternal() {
  m_subs.Add(EnemyBase::OnDealDamage, [this](int damage) { OnDealDamageProcess(damage); });
  m_subs.Add(GameManager::OnUseLifePoint, [this] { Revive(); });
}

// The callbacks capture this and the signals are static, so they must be withdrawn before the
// component goes.
void HealthManager::OnDestroyed() { m_subs.Reset(); }

void HealthManager::OnFrame() {
  if (isDead) return;
  if (Health <= kDeadHealth) {
    Health = 0;
    // Marked first: a listener that revives at once must not be undone afterwards.
    isDead = true;
    OnPlayerDead.Raise();
  }
  if (Health >= maximumHealth) {
    Health = maximumHealth;
    isMaximum = true;
  } else {
    isMaximum = false;
  }
}

void HealthManager::OnDealDamageProcess(int damage) { Health -= static_cast<float>(damage); }
void HealthManager::OnZombieSightProcess(int damage) { Health -= static_cast<float>(damage); }

void HealthManager::Revive() {
  // Assigned, not added, so damage taken while dead does not carry over.
  Health = kRevivedHealth;
  isDead = false;
}

void HealthManager::OnPhysicsStep() { ++m_step; }

bool HealthManager::AlreadyTouching(wm::Collider& weapon) {
  // A contact noted in step 10 still holds in step 11 and is forgotten in step 12, when the same
  // weapon can hit again.
  std::erase_if(m_weapons, [this](const WeaponContact& c) { return !c.weapon.Get() || c.lastStep < m_step - 1; });
  for (WeaponContact& c : m_weapons) {
    if (c.weapon.Get() != &weapon) continue;
    c.lastStep = m_step;
    return true;
  }
  m_weapons.push_back({&weapon, m_step});
  return false;
}

void HealthManager::OnTriggerEnter(wm::Collider& other) {
  if (!other.GetGameObject().CompareTag("BossWeapon")) return;
  if (AlreadyTouching(other)) return;
  // Takes health at or below the maximum to zero or less, for instance 100 - 200 = -100, which
  // OnFrame then treats as death.
  Health -= maximumHealth;
}

void HealthManager::OnTriggerStay(wm::Collider& other) {
  // The result is ignored; the call renews the contact's step, without which a long touch would
  // expire and a second enter would hit again.
  if (other.GetGameObject().CompareTag("BossWeapon")) AlreadyTouching(other);
}
