#pragma once
// How far a goal-counting quest has come.
#include <cstdint>

enum class TypeAction : int32_t { Pick = 0, Interact = 1 };

struct QuestGoal {
  int32_t currentAmount = 0;
  int32_t requireAmount = 0;
  TypeAction typeAction = TypeAction::Pick;

  void UpdateGoal() { ++currentAmount; }
};
