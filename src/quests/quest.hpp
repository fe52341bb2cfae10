#pragma once
// A goal-counting quest. Declared for content that counts picks or uses; the house's quests
// progress by their objects' flags instead (QuestObject), so nothing creates these yet.
#include <cstdint>
#include <string>

#include "quests/quest_goal.hpp"
#include "quests/quest_state.hpp"

struct Quest {
  int32_t id = 0;
  std::string description;
  QuestGoal goal;
  QuestState questState = QuestState::Wait;
};
