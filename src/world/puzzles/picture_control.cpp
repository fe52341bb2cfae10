/*
 * Drops the picture in two stages and restores the dropped state from a save. Use frees the screw,
 * sets isDropped and schedules DropPicture; OnLoad reaches the same end state without the delay.
 * isDropped is the only value saved.
 */
#include "world/puzzles/picture_control.hpp"

#include "core/game_constant.hpp"
#include "core/game_hooks.hpp"
#include "quests/quest_object.hpp"
#include "save/save_record_source.hpp"
#include "world/items/screw_driver_item.hpp"
#include "services/analytics_tracking.hpp"

WM_REGISTER_COMPONENT(PictureControl) {
  r.Field("screwRigid", &PictureControl::screwRigid)
      .Field("pictureRigid", &PictureControl::pictureRigid)
      .Field("isDropped", &PictureControl::isDropped)
      .Field("itemSpawn", &PictureControl::itemSpawn);
}

void PictureControl::OnFirstFrame() {
  if (wm::GameObject* spawn = itemSpawn.Get()) spawn->SetActive(isDropped);
}

wm::GameObject* PictureControl::Use(wm::GameObject* itemCarring, wm::Transform*, wm::Transform*) {
  // The carried object is returned on this path and on success alike, so using the screwdriver
  // does not consume it.
  if (!itemCarring || !itemCarring->GetComponent<ScrewDriverItem>() || isDropped) return itemCarring;
  if (wm::Rigidbody* screw = screwRigid.Get()) screw->SetKinematic(false);
  // Set before the delay runs out, so a second use within that half second is refused and a save
  // taken then already records the drop.
  isDropped = true;
  Invoke("DropPicture", kDropDelay, [this] { DropPicture(); });
  if (auto* quest = GetGameObject().GetComponent<QuestObject>()) quest->isCompleteQuest = true;
  return itemCarring;
}

void PictureControl::DropPicture() {
  if (wm::Rigidbody* picture = pictureRigid.Get()) picture->SetKinematic(false);
  if (wm::GameObject* spawn = itemSpawn.Get()) spawn->SetActive(true);
  AnalyticsTracking::TrackEvent(GameConstant::PictureOpen);
}

std::optional<SaveRecord> PictureControl::OnSave() {
  SaveRecord r;
  r.Set("isDropped", isDropped);
  return r;
}

void PictureControl::OnLoad() {
  std::optional<SaveRecord> r = ISaveRecordSource::Fetch(GetKey());
  if (!r) return;
  if (auto v = r->GetBool("isDropped")) isDropped = *v;
  if (!isDropped) return;
  if (wm::Rigidbody* screw = screwRigid.Get()) screw->SetKinematic(false);
  DropPicture();
}
