/*
 * Converts mode names to enum values and back, formats a run's report as one line, and hooks an
 * AutoPlayer into the world's input stage.
 */
#include "qa/auto_play.hpp"

#include <array>

#include <fmt/format.h>

#include "platform/core/engine.hpp"
#include "qa/auto_player.hpp"
#include "qa/input_stage.hpp"

namespace autoplay {
namespace {
// Indexes are cast to and from GameModeEnum, so this order must match its values.
constexpr std::array<const char*, 5> kModes = {"Practice", "Easy", "Normal", "Hard", "Extreme"};
}

bool ParseMode(const std::string& name, GameModeEnum& mode) {
  for (size_t i = 0; i < kModes.size(); ++i)
    if (name == kModes[i]) {
      mode = static_cast<GameModeEnum>(i);
      return true;
    }
  return false;
}

const char* ModeName(GameModeEnum mode) {
  const auto i = static_cast<size_t>(mode);
  return i < kModes.size() ? kModes[i] : "?";
}

std::string Report::Line(uint64_t seed, GameModeEnum mode) const {
  // The outcome goes out unquoted, so "game over" gets an underscore to stay one word.
  return fmt::format("autoplay: outcome={} seed={} mode={} play_time={:.1f}s deaths={} still_deaths={} steps={}/{} where=\"{}\" why=\"{}\"",
                     outcome == "game over" ? "game_over" : outcome, seed, ModeName(mode), playSeconds, deaths, stillDeaths, stepsDone,
                     stepsTotal, where, why);
}

void Start(wm::World& world, GameModeEnum mode, std::function<void(const Report&)> onOver, double soakSeconds) {
  auto player = std::make_shared<AutoPlayer>(world, mode, std::move(onOver), soakSeconds);
  // The lambda's shared pointer keeps the player alive after Start returns.
  world.GetSystem<qa::InputStage>().act = [player] { player->Act(); };
}

}  // namespace autoplay
