#pragma once
// The automatic player: plays a new run from the start-up scene as a person does, through
// the menu's buttons, the cutscenes' skip buttons, the walk to the front door and the house
// (the solution walk's steps, with the boss in play), and reports how it ended.
#include <cstdint>
#include <functional>
#include <string>

#include "core/game_mode_enum.hpp"

namespace wm {
class World;
}

namespace autoplay {

struct Report {
  std::string outcome;  // "finished", "game over" or "stuck"
  std::string where, why;
  double playSeconds = 0;
  int deaths = 0;
  int stillDeaths = 0;  // of them, caught standing still with cover out of the boss's sight in reach
  size_t stepsDone = 0, stepsTotal = 0;
  std::string Line(uint64_t seed, GameModeEnum mode) const;
};

// Game seconds without a step of progress after which a run counts as stuck.
inline constexpr double kStuckAfter = 600;

// A mode's name as the flag takes it (Practice, Easy, Normal, Hard, Extreme); false if none.
bool ParseMode(const std::string& name, GameModeEnum& mode);
const char* ModeName(GameModeEnum mode);

// Plays in `world` from its first frame, at each frame's input stage (its inputs are recorded
// with a run's); `onOver` gets the report of each run. Once `soakSeconds` of game time have
// passed (0: after the first run), the world is asked to quit; until then each run ends on
// the menu button of its end screen and the next starts from the menu.
void Start(wm::World& world, GameModeEnum mode, std::function<void(const Report&)> onOver, double soakSeconds = 0);

}  // namespace autoplay
