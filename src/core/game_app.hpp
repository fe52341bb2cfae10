#pragma once
// What the game tells the engine's application at start-up: its name, log file and
// first scene, and the project settings it hands to the world before that scene loads.
#include <cstdint>
#include <string>

#include "platform/app/application.hpp"

// The game's options before the command line changes them.
wm::AppOptions GameAppOptions();

// The game without a window, for tests and tools: its data and content folders, a seed, and
// every frame `fixedDt` seconds long, so that a run repeats.
wm::AppOptions HeadlessGameOptions(const std::string& dataDir, const std::string& assetsDir, uint64_t seed,
                                   float fixedDt);

// Once the world exists, before the start scene loads: the project's physics layers.
void PrepareGameWorld(wm::World& world);
