#pragma once
// GoatHead: the head on the pedestal, assembled from the parts found around the house.
// Each part given is taken, its piece of the head shown; once every piece is there the
// head unlocks and opens its door (1.5 s later) and vanishes (2 s later).
// Saved under the object's name.
#include <cstdint>
#include <vector>

#include "platform/core/engine.hpp"
#include "save/saveable.hpp"
#include "world/doors/door_controller.hpp"
#include "world/items/i_use.hpp"

class GoatHead : public wm::Component, public IUse, public ISaveable {
  WM_COMPONENT(GoatHead, wm::Component)
 public:
  static constexpr float kUnlockDelay = 1.5f, kVanishDelay = 2;

  int32_t numOfPart = 0;
  std::vector<wm::Ref<wm::GameObject>> headParts;  // part n is element n - 1; hidden until placed
  wm::Ref<DoorController> doorToUnLock;
  std::vector<int32_t> lstPartActive;  // part numbers in placement order

  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;
  // Unlocks the linked door without a key and opens it.
  void UnlockDoor();

  std::string GetKey() const override { return GetGameObject().Name(); }
  std::optional<SaveRecord> OnSave() override;
  void OnLoad() override;

 private:
  void FinishWhenComplete();
  void ShowPart(int32_t part);
};
