#pragma once
// One headless new run of the house played by the solution walker, from start-up to the
// ritual-room lock, for tests and tools.
#include <cstdint>
#include <string>
#include <vector>

namespace solution {

struct RunResult {
  bool finished = false;
  std::string failure;
  size_t stepsDone = 0, stepsTotal = 0;
  double gameSeconds = 0;
  std::vector<std::string> log;
  std::vector<std::string> errors;  // error lines of the game's log
};

// Plays seed `seed` in a fresh data folder; the boss is kept out (a test-only switch).
RunResult RunHouse(uint64_t seed, const std::string& assetsDir, long maxFrames = 40000);

}  // namespace solution
