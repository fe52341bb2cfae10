/*
 * Sends a timer, a trigger and a direct call through one gate, SpawnIf, which passes only the kind
 * chosen in spawnType. InstantiateSaveable then makes the copies and, in a continued game, has
 * them load their own state.
 */
#include "world/props/object_spawner.hpp"

#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "save/saveable.hpp"

#include "platform/physics/components/collider.hpp"

WM_REGISTER_COMPONENT(ObjectSpawner) {
  r.Field("spawnType", &ObjectSpawner::spawnType)
      .Field("SpawnObjects", &ObjectSpawner::SpawnObjects)
      .Field("SpawnPosition", &ObjectSpawner::SpawnPosition)
      .Field("spawnOnce", &ObjectSpawner::spawnOnce)
      .Field("isSpawned", &ObjectSpawner::isSpawned);
}

void ObjectSpawner::OnCreated() {
  spawnPoint = SpawnPosition.Get() ? SpawnPosition.Get() : &GetGameObject();
  // The timer is started for every spawn type; SpawnIf discards its call unless the type is
  // OnStart.
  Invoke("DelayStart", kStartDelay, [this] { SpawnIf(SpawnType::OnStart); });
}

void ObjectSpawner::OnTriggerEnter(wm::Collider& other) {
  if (other.GetGameObject().CompareTag("Player")) SpawnIf(SpawnType::ByTrigger);
}

void ObjectSpawner::Spawn() { SpawnIf(SpawnType::ByEvent); }

void ObjectSpawner::SpawnIf(SpawnType kind) {
  if (isSpawned || SpawnObjects.empty() || spawnType != kind) return;
  InstantiateSaveable();
}

void ObjectSpawner::InstantiateSaveable() {
  wm::GameObject* point = spawnPoint.Get();
  const wm::Transform& at = point ? point->GetTransform() : GetTransform();
  // Spawned() lists the latest batch only. Earlier copies stay in the world but are no longer
  // tracked here.
  m_spawned.clear();
  for (auto& ref : SpawnObjects) {
    wm::GameObject* original = ref.Get();
    if (!original) continue;
    wm::GameObject* copy = GetWorld().Instantiate(*original, at.Position(), at.Rotation());
    // Switched on before OnLoad, so a copy whose saved state hides it ends up hidden.
    copy->SetActive(true);
    // Brought back into a continued game (the meet-mom beat's boss): the copy takes its saved
    // state, which the restore could not give it before it existed.
    if (Prefs::IntToBool(Prefs::GetInt(PlayerPrefsKey::IsLoadSaveToContinuesGame, 0)))
      for (ISaveable* saveable : copy->GetComponentsInChildren<ISaveable>(true)) saveable->OnLoad();
    m_spawned.emplace_back(copy);
  }
  // With spawnOnce false the latch stays open and the next matching event spawns again.
  isSpawned = spawnOnce;
}
