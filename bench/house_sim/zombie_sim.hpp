#pragma once
// The house with N zombies (ZombieBehaviourAI with its companions, agents and trigger
// volumes), the Player prefab, "Wapoints" in every room and the noise relay, every frame
// through wm::World::Frame. The cost of a zombie is the whole frame divided by N.
#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

namespace wm::house {

struct ZombieRunConfig {
  int zombies = 1;
  int frames = 5400;
};

inline constexpr int kZombieStates = 7;  // ZombieBehaviourAI::State::lookaround .. attackplayer

struct ZombieRunResult {
  int frames = 0;
  double wallSeconds = 0;  // of the World::Frame calls only
  std::vector<float> frameUs;
  double sceneLoadMs = 0;
  std::array<int64_t, kZombieStates> framesIn{};  // zombie-frames spent in each recorded state
  int attackers = 0;                               // zombies that reached the player
};

ZombieRunResult RunZombies(const ZombieRunConfig& config);

// Runs `reps` repetitions of each count and prints the table (medians) to `out`.
void RunZombieMatrix(const std::vector<int>& counts, const ZombieRunConfig& base, int reps, std::ostream& out);

}  // namespace wm::house
