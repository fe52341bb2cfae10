/*
 * Swings a door between its closed yaw and an open one, and keeps its lock, quest state and
 * navigation obstacle in step. Use decides what an interaction does; opening and closing only set
 * isDoorOpen and targetAngle, and OnFrame turns the leaf there over the following frames.
 * Unlocking completes the quest, either with a key, which also opens the door, or without one,
 * which leaves it shut. Saving keeps the lock, the open flag and the quest fields, not the angle,
 * so loading opens the door again to restore it.
 */
#include "world/doors/door_controller.hpp"

#include <cmath>

#include "audio/audio_manager.hpp"
#include "audio/sound_name_constant.hpp"
#include "core/game_manager.hpp"
#include "save/save_record_source.hpp"
#include "world/scene_names.hpp"
#include "world/items/i_drop.hpp"

WM_REGISTER_COMPONENT(DoorController) {
  r.Field("doorStatus", &DoorController::doorStatus).Field("isElectricDoor", &DoorController::isElectricDoor);
  r.Field("requireItemName", &DoorController::requireItemName);
  r.Field("timeShowRequireHelperString", &DoorController::timeShowRequireHelperString);
  r.Field("soundName_OpenCloseDoor", &DoorController::soundName_OpenCloseDoor);
  r.Field("speedOpen", &DoorController::speedOpen).Field("openAngle", &DoorController::openAngle);
  r.Field("targetOpen", &DoorController::targetOpen).Field("speedStoneDoor", &DoorController::speedStoneDoor);
}

namespace {
// The player's body object is named so; only the player is shown help texts.
constexpr const char* kPlayerObjectName = "PLAYER";
// Closer than this (degrees) the leaf counts as arrived.
constexpr float kAngleTolerance = 1e-3f;
// A swinging leaf carves once it is this close to where it is going (degrees): cut out while
// it swings, it would close the doorway to the one who opened it.
constexpr float kCarveSettledAngle = 5;
}  // namespace

void DoorController::OnCreated() {
  RequireObjectNamed(*this, "requireItemName", requireItemName);
  if (questID != 0) SubcribleQuest();
  isDoorOpen = false;
  // The yaw at creation counts as closed; every open angle is measured from it, so the scene must
  // place the door shut.
  startAngle = targetAngle = Yaw();
  // The order of children matters: the first is the leaf with its obstacle, the second the probe
  // point OpenDoor measures with.
  doorModel = GetGameObject().Child(0);
  navMeshModel = doorModel.Get() ? doorModel->GetComponent<wm::NavMeshObstacle>() : nullptr;
}

void DoorController::OnFrame() {
  // Adding a full turn leaves the direction the same, as the angle helpers work around the circle:
  // a target of -90 becomes 270.
  if (targetAngle <= 0) targetAngle += 360;
  const float yaw = Yaw();
  const float toGo = std::fabs(wm::DeltaAngle(yaw, targetAngle));
  if (doorModel.Get()) {
    if (wm::NavMeshObstacle* obstacle = navMeshModel.Get()) {
      // A locked door always carves, so paths go round it. An unlocked one carves only when open
      // and nearly at rest; closed, it leaves the doorway passable for path finding.
      const bool carve = (isDoorOpen && toGo < kCarveSettledAngle) || doorStatus == DoorState::Lock;
      if (obstacle->carving != carve) obstacle->SetCarving(carve);
    }
  }
  if (toGo <= kAngleTolerance) return;
  // Each frame covers a share of what is left, so the leaf slows as it arrives: with 90 degrees to
  // go and a share of 0.1 it turns 9, then 8.1.
  SetYaw(wm::LerpAngle(yaw, targetAngle, wm::Time::DeltaTime() * speedOpen));
}

wm::GameObject* DoorController::Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                                    wm::Transform* charactorPos) {
  const wm::Vec3 here = GetTransform().Position();
  if (doorStatus == DoorState::Lock) {
    // Tested before the key, so a carried key does nothing while the door is both locked and
    // electric.
    if (isElectricDoor) {
      ShowHelpToPlayer(charactorPos, "InteractiveStoneDoor");
      AudioManager::PlaySound(SoundNameConstant::DOOR_LOCK, here);
    } else if (itemCarring && itemCarring->Name() == requireItemName) {
      // The item is dropped before UnlockDoor destroys it, so that its own drop handling runs
      // first.
      if (IDrop* drop = itemCarring->GetComponent<IDrop>()) drop->Drop(&GetTransform());
      UnlockDoor(itemCarring);
    } else {
      AudioManager::PlaySound(SoundNameConstant::DOOR_LOCK, here);
      ShowHelpToPlayer(charactorPos, LockedHelpTerm());
    }
  } else if (isDoorOpen) {
    CloseDoor();
  } else {
    OpenDoor(charactorPos);
  }
  return itemCarring;
}

// Picks the side to swing to and starts the movement. It doesn't look at the lock; callers decide
// whether opening is allowed.
void DoorController::OpenDoor(wm::Transform* userPos) {
  if (isDoorOpen) return;
  targetAngle = startAngle + openAngle;
  wm::GameObject* probe = GetGameObject().Child(1);
  if (probe && userPos) {
    // Try the swing: if it brings the leaf toward the user, swing the other way.
    const wm::Vec3 user = userPos->Position();
    const float before = wm::Distance(user, probe->GetTransform().Position());
    SetYaw(targetAngle);
    const float after = wm::Distance(user, probe->GetTransform().Position());
    // With startAngle 0 and openAngle 90, a probe 2 m from the user that would come to 1.5 m at 90
    // makes the door open to -90 instead.
    if (after < before) targetAngle = startAngle - openAngle;
    // The trial turn is undone within the same call, leaving the visible swing to OnFrame.
    SetYaw(startAngle);
  }
  isDoorOpen = true;
  if (!soundName_OpenCloseDoor.empty()) AudioManager::PlaySound(soundName_OpenCloseDoor, GetTransform().Position());
}

void DoorController::CloseDoor() {
  isDoorOpen = false;
  targetAngle = startAngle;
  if (!soundName_OpenCloseDoor.empty()) AudioManager::PlaySound(soundName_OpenCloseDoor, GetTransform().Position());
}

void DoorController::UnlockDoor(wm::GameObject* key) {
  doorStatus = DoorState::Unlock;
  if (key) wm::Destroy(key);
  isCompleteQuest = true;
  // The door passes its own transform as the user, since no one's position is known here.
  OpenDoor(&GetTransform());
}

// Unlocks without a key and without opening; the next Use finds the door unlocked and opens it.
void DoorController::UnlockDoor() {
  doorStatus = DoorState::Unlock;
  isElectricDoor = false;
  isCompleteQuest = true;
}

// The door stays locked: its key, not the cut, solves its puzzle.
void DoorController::DoorShutdownElectric() { isElectricDoor = false; }

std::optional<SaveRecord> DoorController::OnSave() {
  SaveRecord record;
  record.Set("doorStatus", int32_t(doorStatus)).Set("isDoorOpen", isDoorOpen);
  WriteQuestFields(record);
  return record;
}

void DoorController::OnLoad() {
  std::optional<SaveRecord> record = ISaveRecordSource::Fetch(GetKey());
  if (!record) return;
  if (record->GetBool("isDoorOpen").value_or(false)) {
    // Cleared first, because OpenDoor returns at once for a door already marked open.
    isDoorOpen = false;
    OpenDoor(&GetTransform());
  }
  // A stored 1 means locked and any other number unlocked; without the field the current status
  // stays. It is set after the opening, which doesn't depend on it.
  if (auto status = record->GetInt("doorStatus")) doorStatus = *status == 1 ? DoorState::Lock : DoorState::Unlock;
  ReadQuestFields(*record);
}

void DoorController::SetYaw(float degrees) {
  wm::Transform& t = GetTransform();
  wm::Vec3 euler = t.LocalEulerAngles();
  euler.y = degrees;
  t.SetLocalEulerAngles(euler);
}

float DoorController::Yaw() const { return GetTransform().LocalEulerAngles().y; }

// Other users, such as a character who tries the door, get no text; neither does a call with no
// user.
void DoorController::ShowHelpToPlayer(const wm::Transform* user, const char* term) const {
  if (!user || user->GetGameObject().Name() != kPlayerObjectName) return;
  if (GameManager* gm = GameManager::_instance.Get()) gm->ShowHelpTextProcess(term, timeShowRequireHelperString);
}
