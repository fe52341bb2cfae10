#pragma once
#include <cstdint>

// When an ObjectSpawner spawns: one second after the scene starts, when the player walks
// into its trigger, or when a scene event calls Spawn().
enum class SpawnType : int32_t { OnStart = 0, ByTrigger = 1, ByEvent = 2 };
