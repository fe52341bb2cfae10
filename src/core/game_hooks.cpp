#include "core/game_hooks.hpp"

#include "platform/core/log.hpp"

namespace {
GameHooks Defaults() {
  GameHooks h;
  h.pauseAllSound = [] { wm::Log::Info("GameHooks: pauseAllSound (not connected)"); };
  h.stopAllMusic = [] { wm::Log::Info("GameHooks: stopAllMusic (not connected)"); };
  h.trackEvent = [](const std::string& e) { wm::Log::Info("GameHooks: trackEvent '{}' (not connected)", e); };
  h.reportScore = [](GameModeEnum mode, int seconds) {
    wm::Log::Info("GameHooks: reportScore mode {} score {} (not connected)", static_cast<int>(mode), seconds);
  };
  return h;
}
}  // namespace

GameHooks& GameHooks::Get() {
  static GameHooks hooks = Defaults();
  return hooks;
}

void GameHooks::Reset() { Get() = Defaults(); }
