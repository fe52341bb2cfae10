#include "world/doors/lock_control.hpp"

#include "core/game_manager.hpp"
#include "tester/cheating_item.hpp"
#include "quests/quest_object.hpp"
#include "world/items/i_drop.hpp"
#include "world/scene_names.hpp"

WM_REGISTER_COMPONENT(LockControl) {
  r.Field("requireKeyName", &LockControl::requireKeyName)
      .Field("doorToOpen", &LockControl::doorToOpen)
      .Field("isLock", &LockControl::isLock)
      .Field("cutScene", &LockControl::cutScene);
}

void LockControl::OnCreated() {
  RequireObjectNamed(*this, "requireKeyName", requireKeyName);
  m_subs.Add(CheatingItem::OnPlayCutSceneEndingBeta, [this] { PlayCutScene(); });
}

void LockControl::PlayCutScene() {
  // From the ending on, the run is finished: a quit during it saves nothing.
  if (GameManager* gm = GameManager::_instance.Get()) gm->EndRun("the ending");
  if (wm::GameObject* scene = cutScene.Get()) scene->SetActive(true);
}

// Not guarded by isLock: a second matching key runs the steps again. The key it took is let
// go, so the user carries nothing afterwards (not a key lying on the floor).
wm::GameObject* LockControl::Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition, wm::Transform*) {
  if (!itemCarring || itemCarring->Name() != requireKeyName) return itemCarring;
  if (IDrop* drop = itemCarring->GetComponent<IDrop>()) drop->Drop(holdItemPosition);
  if (DoorController* door = doorToOpen.Get()) door->UnlockDoor(itemCarring);
  isLock = false;
  if (auto* quest = GetGameObject().GetComponent<QuestObject>()) quest->isCompleteQuest = true;
  PlayCutScene();
  return nullptr;
}
