#pragma once
// What the game tells the engine's application at start-up: its name, log file and
// first scene, and the project settings it hands to the world before that scene loads.
#include "platform/app/application.hpp"

// The game's options before the command line changes them.
wm::AppOptions GameAppOptions();

// Once the world exists, before the start scene loads: the project's physics layers.
void PrepareGameWorld(wm::World& world);
