#pragma once
// QuestObject: the quest identity of a scene object (an item, a door, a puzzle prop):
// its quest number and whether its hint is shown and its quest done.
// Minimal form the puzzles stand on until the quest subsystem is in.
#include <cstdint>

#include "platform/core/engine.hpp"

class QuestObject : public wm::Component {
  WM_COMPONENT(QuestObject, wm::Component)
 public:
  int32_t questID = 0;  // 0: no quest
  bool isShowHintActive = false;
  bool isCompleteQuest = false;
};
