#pragma once
// DoorBase: the quest part every door shares. `IDDoor` tells doors of the same name apart
// (their save keys combine both); `Name` is not read.
#include <cstdint>
#include <string>

#include "quests/quest_object.hpp"

class DoorBase : public QuestObject {
  WM_COMPONENT(DoorBase, QuestObject)
 public:
  int32_t IDDoor = 0;
  std::string Name;

  virtual int32_t GetIDDoor() const { return IDDoor; }
  // The scene object's name (not the field).
  virtual std::string GetName() const { return GetGameObject().Name(); }
};
