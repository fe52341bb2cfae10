#pragma once
// ObjectSpawner: creates copies of `SpawnObjects`, in order, at `SpawnPosition` (or at the
// spawner itself), when its `spawnType` says: one second after it is created, when a
// collider tagged "Player" enters its trigger, or on Spawn(). With `spawnOnce` it spawns a
// single time; without, a trigger or event spawner spawns every time. Not saved.
#include <vector>

#include "platform/core/engine.hpp"
#include "world/props/spawn_type.hpp"

class ObjectSpawner : public wm::Component {
  WM_COMPONENT(ObjectSpawner, wm::Component)
 public:
  static constexpr float kStartDelay = 1;  // seconds

  SpawnType spawnType = SpawnType::OnStart;
  std::vector<wm::Ref<wm::GameObject>> SpawnObjects;  // templates
  wm::Ref<wm::GameObject> SpawnPosition;
  bool spawnOnce = true;
  bool isSpawned = false;
  wm::Ref<wm::GameObject> spawnPoint;

  // For scene events: spawns when the kind is ByEvent.
  void Spawn();
  // The copies of the last spawn.
  const std::vector<wm::Ref<wm::GameObject>>& Spawned() const { return m_spawned; }

 protected:
  void OnCreated() override;
  void OnTriggerEnter(wm::Collider& other) override;

 private:
  void SpawnIf(SpawnType kind);
  void InstantiateSaveable();
  std::vector<wm::Ref<wm::GameObject>> m_spawned;
};
