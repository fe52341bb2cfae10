#pragma once
// Which of GameManager's two item-slot lists a pick-up item is placed from.
#include <cstdint>

enum class ItemVisiableModeEnum : int32_t { Hide = 0, Visiable = 1 };
