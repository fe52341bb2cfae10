#pragma once
// DoorController: a hinged door that swings open away from whoever uses it and shut again,
// and that may be locked until the key named `requireItemName` is used on it (an electric
// door refuses even that key until its power is cut). A door that is open or locked cuts
// its leaf out of the navigation mesh; a closed unlocked door does not, so the boss plans
// through it and opens it when it gets there. An opening leaf carves only once it has nearly
// come to rest, so the swing does not shut the doorway on the one who opened it.
//
// Layout: the door object (the pivot) carries this component; child 0 is the leaf, with a
// NavMeshObstacle and a collider tagged "Door"; child 1, optional, is a probe point on the
// leaf used to pick the swing direction.
//
// Unlocking completes the door's quest. Saved under its name followed by `IDDoor` (no
// separator): the lock state, whether it is open, and the quest fields; a door saved open
// swings open again on load, as if used from its own place.
#include <cstdint>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/nav/components/nav_mesh_obstacle.hpp"
#include "world/doors/door_base.hpp"
#include "world/items/i_use.hpp"

class DoorController : public DoorBase, public IUse {
  WM_COMPONENT(DoorController, DoorBase)
 public:
  enum class DoorState : int32_t { Unlock = 0, Lock = 1 };

  // --- configuration ---
  DoorState doorStatus = DoorState::Unlock;
  bool isElectricDoor = false;
  std::string requireItemName;           // scene-object name of the key, exact
  float timeShowRequireHelperString = 3;  // seconds a refusal text stays up
  std::string soundName_OpenCloseDoor;   // played on opening and closing
  float speedOpen = 2;                   // smoothing rate of the swing, per second
  float openAngle = 110;                 // degrees
  float targetOpen = 0;                  // a stone door: its open local depth (z)
  float speedStoneDoor = 1;              // a stone door: smoothing rate of the slide, per second

  // --- state ---
  bool isDoorOpen = false;
  float startAngle = 0;   // closed, degrees about the local vertical axis
  float targetAngle = 0;  // where the leaf is heading
  wm::Ref<wm::GameObject> doorModel;              // the leaf
  wm::Ref<wm::NavMeshObstacle> navMeshModel;      // on the leaf

  // A locked door takes its key (dropped at the door, then destroyed) or refuses with a
  // sound, and a help text when the user is the player; an unlocked one toggles. The boss
  // passes no item and no hold point. Returns `itemCarring`.
  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;
  // Swings open away from `userPos`; nothing when already open.
  void OpenDoor(wm::Transform* userPos);
  void CloseDoor();
  // Unlocks with `key` (destroyed) and opens.
  void UnlockDoor(wm::GameObject* key);
  // Unlocks without a key and without opening; the power is off from then on.
  void UnlockDoor();
  // The power is cut: the door stays locked but its key now works.
  void DoorShutdownElectric();

  std::string GetKey() const override { return GetName() + std::to_string(GetIDDoor()); }
  std::optional<SaveRecord> OnSave() override;
  void OnLoad() override;

 protected:
  void OnCreated() override;
  // Every frame: carving follows the door's state; the leaf swings toward targetAngle.
  void OnFrame() override;
  // The help text of a locked door used without its key (an electric one says
  // "InteractiveStoneDoor", the words of the powered garage door).
  virtual const char* LockedHelpTerm() const { return "InteractiveLockDoor"; }

 private:
  void SetYaw(float degrees);
  float Yaw() const;
  void ShowHelpToPlayer(const wm::Transform* user, const char* term) const;
};
