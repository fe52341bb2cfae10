/*
 * Guards the base pick-up with a lock that a carried wrench opens, and runs a repeating sound from
 * pick-up to drop. The lock state is saved and loaded with the position and quest fields.
 */
#include "world/items/snow_globe_item.hpp"

#include "audio/audio_manager.hpp"
#include "save/save_record_source.hpp"
#include "world/items/wrench_item.hpp"

WM_REGISTER_COMPONENT(SnowGlobeItem) { r.Field("soundName", &SnowGlobeItem::soundName); }

wm::GameObject* SnowGlobeItem::Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                                   wm::Transform* charactorPos) {
  // Must be tested before the base call, which drops the wrench in the swap. Once unlocked, the
  // globe needs no wrench.
  if (isLock && !(itemCarring && itemCarring->GetComponent<WrenchItem>())) return itemCarring;
  if (!holdItemPosition) return itemCarring;
  isLock = false;
  isCompleteQuest = true;
  PlaySound();
  // The first repeat comes after 10 s, then at 20 s and so on; the direct call above covers 0 s.
  InvokeRepeating("PlaySound", kSoundPeriod, kSoundPeriod, [this] { PlaySound(); });
  return ItemBase::Use(itemCarring, holdItemPosition, charactorPos);
}

void SnowGlobeItem::Drop(wm::Transform* dropItemPoint) {
  ItemBase::Drop(dropItemPoint);
  // Ends the repeat started at pick-up, which would otherwise go on sounding from the floor.
  CancelInvoke();
}

void SnowGlobeItem::PlaySound() {
  if (!soundName.empty()) AudioManager::PlaySound(soundName, GetTransform().Position());
}

std::optional<SaveRecord> SnowGlobeItem::OnSave() {
  SaveRecord record;
  record.Set("position", GetTransform().Position()).Set("isLock", isLock);
  WriteQuestFields(record);
  return record;
}

void SnowGlobeItem::OnLoad() {
  std::optional<SaveRecord> record = ISaveRecordSource::Fetch(GetKey());
  if (!record) {
    wm::Destroy(&GetGameObject());
    return;
  }
  if (auto v = record->GetBool("isLock")) isLock = *v;
  if (auto p = record->GetVec3("position")) GetTransform().SetPosition(*p);
  ReadQuestFields(*record);
}
