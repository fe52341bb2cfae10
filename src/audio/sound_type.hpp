#pragma once
// How a sound-table entry is played: music cross-fades on its own source, effects go
// through the manager's one-shot pool, interface sounds restart their own source.
#include <cstdint>

enum class SoundType : int32_t { Music = 0, Sound = 1, UISound = 2 };
