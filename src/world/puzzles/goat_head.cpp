/*
 * Collects numbered parts, shows the matching pieces and ends by opening a door and removing
 * itself. Use and OnLoad both finish through ShowPart and FinishWhenComplete, so a restored head
 * behaves like one just assembled. The count in numOfPart decides completion, while lstPartActive
 * remembers which pieces to show and which numbers to refuse.
 */
#include "world/puzzles/goat_head.hpp"

#include <algorithm>

#include "audio/audio_manager.hpp"
#include "core/game_constant.hpp"
#include "core/game_hooks.hpp"
#include "save/save_record_source.hpp"
#include "world/items/goat_head_part.hpp"
#include "services/analytics_tracking.hpp"

WM_REGISTER_COMPONENT(GoatHead) {
  r.Field("numOfPart", &GoatHead::numOfPart)
      .Field("headParts", &GoatHead::headParts)
      .Field("doorToUnLock", &GoatHead::doorToUnLock)
      .Field("lstPartActive", &GoatHead::lstPartActive);
}

namespace {
// Only the first placements are announced with the notification sound.
constexpr size_t kNotifiedPlacements = 4;
}

wm::GameObject* GoatHead::Use(wm::GameObject* itemCarring, wm::Transform*, wm::Transform*) {
  if (!itemCarring) return itemCarring;
  GoatHeadPart* part = itemCarring->GetComponent<GoatHeadPart>();
  // A part already on the head is not taken again: counted twice (two presses in one frame,
  // or two parts with one number) it would finish the head with a piece missing.
  if (part && std::find(lstPartActive.begin(), lstPartActive.end(), part->partID) != lstPartActive.end()) part = nullptr;
  if (part) {
    ++numOfPart;
    ShowPart(part->partID);
    lstPartActive.push_back(part->partID);
    // The size already includes this part, so the fourth placement is still announced and the
    // fifth is silent.
    if (lstPartActive.size() <= kNotifiedPlacements) AudioManager::PlaySound("ButtonNotify", true, true);
    part->Drop(&GetTransform());
    wm::Destroy(itemCarring);
  }
  // Runs for any carried object, even when no part was taken; it does nothing until the count is
  // reached.
  FinishWhenComplete();
  return itemCarring;
}

void GoatHead::ShowPart(int32_t part) {
  // Numbers start at 1: with five pieces, 1 to 5 map to elements 0 to 4, while 0 and 6 are logged
  // and skipped.
  if (part < 1 || part > static_cast<int32_t>(headParts.size())) {
    wm::Log::Error("GoatHead '{}': no head part number {}", GetGameObject().Path(), part);
    return;
  }
  if (wm::GameObject* piece = headParts[part - 1].Get()) piece->SetActive(true);
}

void GoatHead::FinishWhenComplete() {
  if (numOfPart < static_cast<int32_t>(headParts.size())) return;
  // The IsInvoking tests keep another use during the wait from scheduling a second timer.
  if (!IsInvoking("UnlockDoor")) Invoke("UnlockDoor", kUnlockDelay, [this] { UnlockDoor(); });
  // The head has to outlast the unlock timer, since UnlockDoor runs on this object and passes its
  // transform to the door.
  if (!IsInvoking("Vanish")) Invoke("Vanish", kVanishDelay, [this] { wm::Destroy(&GetGameObject()); });
}

void GoatHead::UnlockDoor() {
  AnalyticsTracking::TrackEvent(GameConstant::DoorStoneOpen);
  DoorController* door = doorToUnLock.Get();
  if (!door) return;
  door->UnlockDoor();
  // Follows the unlocking because it passes no carried item that could serve as a key.
  door->Use(nullptr, nullptr, &GetTransform());
  wm::Log::Info("Goat head complete: '{}' opens", door->GetGameObject().Name());
}

std::optional<SaveRecord> GoatHead::OnSave() {
  SaveList parts;
  for (int32_t p : lstPartActive) parts.emplace_back(p);
  SaveRecord r;
  r.Set("numOfPart", numOfPart).Set("ListPartActive", std::move(parts));
  return r;
}

void GoatHead::OnLoad() {
  std::optional<SaveRecord> r = ISaveRecordSource::Fetch(GetKey());
  if (!r) return;
  // The count and the list are stored separately, and either keeps its present value when its
  // field is missing.
  if (auto v = r->GetInt("numOfPart")) numOfPart = *v;
  if (const SaveList* parts = r->GetList("ListPartActive")) {
    lstPartActive.clear();
    for (const SaveValue& v : *parts)
      if (auto p = v.AsInt()) lstPartActive.push_back(*p);
  }
  for (int32_t p : lstPartActive) ShowPart(p);
  // A game saved between the last placement and the vanishing starts both delays afresh here.
  FinishWhenComplete();
}
