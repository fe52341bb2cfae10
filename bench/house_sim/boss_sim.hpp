#pragma once
// The house with N bosses running their whole brain (senses, decision, the seven behaviours,
// their agents and trigger volumes) and the Player prefab, every frame through
// wm::World::Frame. The cost of a boss is the whole frame divided by N.
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace wm::house {

struct BossRunConfig {
  int bosses = 1;
  int frames = 5400;
  bool playerWalks = false;  // the circle of the house sim, else standing still
  double maxRunSeconds = 120.0;
};

inline constexpr int kBossBehaviours = 7;  // TypeBehavior::Attack .. LookAround

struct BossRunResult {
  int frames = 0;
  bool cut = false;
  double wallSeconds = 0;          // of the World::Frame calls only
  std::vector<float> frameUs;      // one per frame
  double sceneLoadMs = 0;          // scene construction and activation, navigation bake included
  double bakeMs = 0;               // the bake alone, as the navigation system timed it
  int polygons = 0;
  std::array<int64_t, kBossBehaviours> framesIn{};   // boss-frames spent in each behaviour
  std::array<int64_t, kBossBehaviours> switchesTo{};  // changes of mind into each behaviour
  int playerDeaths = 0;
  double playerWalked = 0;  // horizontal path length of the player over the run, metres
  double playerR = 0;  // the player's horizontal distance from the circle's centre at the end
};

BossRunResult RunBosses(const BossRunConfig& config);

// Runs `reps` repetitions of each count and prints the table (medians) to `out`.
void RunBossMatrix(const std::vector<int>& counts, const BossRunConfig& base, int reps, std::ostream& out);

}  // namespace wm::house
