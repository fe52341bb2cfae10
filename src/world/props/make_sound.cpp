/*
 * Turns a collision into separate signals: a report to the boss, an armed noise relay and a sound
 * at the point where the object is.
 */
#include "world/props/make_sound.hpp"

#include <stdexcept>

#include "audio/audio_manager.hpp"
#include "enemy/enemy_base.hpp"
#include "world/props/environment_sound.hpp"

WM_REGISTER_COMPONENT(MakeSound) { r.Field("boss", &MakeSound::boss).Field("soundName", &MakeSound::soundName); }

void MakeSound::OnCollisionEnter(const wm::Collision&) {
  const wm::Vec3 here = GetTransform().Position();
  // A standard exception from finding or telling the enemy ends in the log, so the relay and the
  // sound below still get their turn.
  try {
    if (EnemyBase* enemy = boss.Get()) {
      enemy->SetSound(true, here, GetGameObject().Name());
    } else {
      boss = GetWorld().FindObjectOfType<EnemyBase>();
      if (!boss.Get()) throw std::runtime_error("no enemy in the scene to hear it");
    }
  } catch (const std::exception& e) {
    wm::Log::Error("MakeSound '{}': {}", GetGameObject().Path(), e.what());
  }
  // The zombie's relay hears every impact: this is what arms it.
  if (EnvironmentSound* relay = EnvironmentSound::_instance.Get()) {
    // Must come before the next call, which ignores the position while isFirst is false.
    relay->isFirst = true;
    relay->GetPositionSound(here);
  }
  if (!soundName.empty()) AudioManager::PlaySound(soundName, here);
}
