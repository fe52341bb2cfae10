#pragma once
#include <cstdint>

// Which list the tester's panel shows.
enum class CheatingTypeEnum : int32_t { TelePort = 0, ProcessInGame = 1 };
