#pragma once
// Calls from the game core into subsystems that are connected at start-up
// (audio, analytics, game services). Each starts as a no-op that logs
// the call, so a scene without those services still runs.
#include <functional>
#include <string>

#include "core/game_mode_enum.hpp"

struct GameHooks {
  std::function<void()> pauseAllSound;                      // AudioManager.PauseAllSound
  std::function<void()> stopAllMusic;                       // AudioManager.StopAllMusic

  // The process-wide table (main thread).
  static GameHooks& Get();
  // Back to the logging no-ops (tests, shutdown).
  static void Reset();
};
