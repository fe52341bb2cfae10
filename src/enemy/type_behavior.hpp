#pragma once
// The seven things the boss can be doing; each behaviour component reports one.
#include <cstdint>

enum class TypeBehavior : int32_t {
  Attack = 0,
  Pantrol = 1,
  Idle = 2,
  ChasePlayer = 3,
  ChaseSound = 4,
  Howl = 5,
  LookAround = 6,
};

inline constexpr int kBehaviorCount = 7;

const char* ToString(TypeBehavior type);
