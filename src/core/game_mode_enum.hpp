#pragma once
// The five difficulty modes of a run, stored as their integer under "GameMode".
#include <cstdint>

enum class GameModeEnum : int32_t { Practice = 0, Easy = 1, Normal = 2, Hard = 3, Extreme = 4 };
