#pragma once
// The type a label parameter was given as; values always travel as text.
#include <cstdint>

enum class KVValueType : int32_t { INT = 0, FLOAT = 1, STRING = 2 };
