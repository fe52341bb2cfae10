/*
 * Fixed 32-bit values for a quest's progress, from waiting to complete.
 */
#pragma once
#include <cstdint>

enum class QuestState : int32_t { Wait = 0, Doing = 1, Complete = 2 };
