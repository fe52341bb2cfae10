/*
 * Opens what the glass hides, either through a blow in play or from a saved flag. Use tests the
 * carried item and calls Break, which ends by setting isBreaked; OnSave stores that flag, and
 * OnLoad applies it directly without going through Break.
 */
#include "world/props/glass_break.hpp"

#include "audio/audio_manager.hpp"
#include "platform/physics/components/rigidbody.hpp"
#include "quests/quest_object.hpp"
#include "save/save_record_source.hpp"
#include "world/items/hammer_item.hpp"

WM_REGISTER_COMPONENT(GlassBreak) {
  r.Field("ObjectSpawn", &GlassBreak::ObjectSpawn).Field("isBreaked", &GlassBreak::isBreaked);
  r.Field("completesQuest", &GlassBreak::completesQuest);
}

void GlassBreak::OnCreated() { myCollider = GetGameObject().GetComponent<wm::Collider>(); }

void GlassBreak::OnFirstFrame() {
  if (wm::GameObject* behind = ObjectSpawn.Get()) behind->SetActive(isBreaked);
}

wm::GameObject* GlassBreak::Use(wm::GameObject* itemCarring, wm::Transform*, wm::Transform*) {
  if (itemCarring && itemCarring->GetComponent<HammerItem>()) {
    Break();
    if (QuestObject* quest = GetGameObject().GetComponent<QuestObject>(); quest && completesQuest) quest->isCompleteQuest = true;
  }
  return itemCarring;
}

void GlassBreak::Break() {
  if (wm::GameObject* behind = ObjectSpawn.Get()) behind->SetActive(true);
  if (wm::Collider* collider = myCollider.Get()) collider->SetEnabled(false);
  // Clearing the kinematic flag hands each shard to the physics step; the delayed Destroy leaves
  // it time to fall before it goes.
  for (wm::Rigidbody* shard : GetGameObject().GetComponentsInChildren<wm::Rigidbody>(true)) {
    shard->SetKinematic(false);
    wm::Destroy(&shard->GetGameObject(), kShardLifetime);
  }
  AudioManager::PlaySound("BrokenMirror", GetTransform().Position());
  SetEnabled(false);
  isBreaked = true;
}

std::optional<SaveRecord> GlassBreak::OnSave() { return SaveRecord().Set("isBreaked", isBreaked); }

void GlassBreak::OnLoad() {
  std::optional<SaveRecord> record = ISaveRecordSource::Fetch(GetKey());
  // A missing record and a record without the key both give true, so only a stored false keeps the
  // pane standing.
  isBreaked = record ? record->GetBool("isBreaked").value_or(true) : true;
  GetGameObject().SetActive(!isBreaked);
  if (wm::GameObject* behind = ObjectSpawn.Get()) behind->SetActive(isBreaked);
}
