#pragma once
// HintsData: the hint database, a configuration asset ("ScriptableObject/HintsData"). Each
// group (HintsDatabase) is one quest as the hint screen shows it, addressed by its index in
// `Data`; its contents list the quest numbers (`Content::id`) of the objects it stands for.
#include <vector>

#include "platform/core/reflect.hpp"
#include "quests/hints_database.hpp"

struct HintsData {
  WM_RECORD(HintsData)
  std::vector<HintsDatabase> Data;
};
