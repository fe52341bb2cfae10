// solution_walk: plays new runs of the house to the ending with the solution walker, headless,
// one seed after another, and prints each run's outcome.
//   build/debug/solution_walk [FIRST_SEED [COUNT]]      (default: seed 1, 21 runs)
// The boss is kept out (a test-only switch of the walker): the runs check the puzzles.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "qa/solution_run.hpp"

int main(int argc, char** argv) {
  const unsigned first = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 1;
  const unsigned count = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 21;
  // The tree's own assets; run from the source folder.
  const std::string assets = (std::filesystem::current_path() / "assets").string();
  int failed = 0;
  for (unsigned seed = first; seed < first + count; ++seed) {
    solution::RunResult r = solution::RunHouse(seed, assets);
    std::printf("seed %3u  %-8s  steps %2zu/%2zu  game time %5.0f s  %s\n", seed, r.finished ? "finished" : "FAILED",
                r.stepsDone, r.stepsTotal, r.gameSeconds, r.failure.c_str());
    failed += r.finished ? 0 : 1;
  }
  std::printf("%u runs, %d failed\n", count, failed);
  return failed ? 1 : 0;
}
