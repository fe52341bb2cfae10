/*
 * Builds the hook table on the first Get() and overwrites it in place on Reset(), so a reference
 * taken earlier stays valid.
 */
#include "core/game_hooks.hpp"

#include "platform/core/log.hpp"

namespace {
GameHooks Defaults() {
  GameHooks h;
  h.pauseAllSound = [] { wm::Log::Info("GameHooks: pauseAllSound (not connected)"); };
  h.stopAllMusic = [] { wm::Log::Info("GameHooks: stopAllMusic (not connected)"); };
  return h;
}
}  // namespace

GameHooks& GameHooks::Get() {
  static GameHooks hooks = Defaults();
  return hooks;
}

void GameHooks::Reset() { Get() = Defaults(); }
