// house_sim: the house-sim workload through the engine layer and straight on Bullet and
// Recast/Detour, timed the same way, with the diagnostics that show both ran the same thing.
//
//   house_sim [--impl=engine|direct|both] [--agents=N] [--boxes=M] [--frames=F] [--reps=R]
//             [--bench-boxes-hit-agents=0|1] [--all] [--max-run-seconds=S] [--rows]
//   house_sim --impl=bosses [--bosses=N] [--player=still|circle] [--frames=F] [--reps=R] [--max-run-seconds=S]
//   house_sim --report=FILE    (tables from the "row" lines in FILE, as run_all.sh writes them)
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "boss_sim.hpp"
#include "zombie_sim.hpp"
#include "direct_sim.hpp"
#include "engine_sim.hpp"
#include "process_stats.hpp"
#include "report.hpp"
#include "summary.hpp"
#include "workload.hpp"

namespace {

using namespace wm::house;

// The lists are the axes of the run matrix; an option such as --agents=N replaces its list with a
// single value.
struct Options {
  std::vector<std::string> impls{"engine", "direct"};
  std::vector<int> agents{100};
  std::vector<int> boxes{100};
  RunConfig run;
  int reps = 3;
  bool rows = false;
  std::string reportFile;
  bool bossMode = false;
  bool zombieMode = false;
  std::vector<int> zombies{1, 10, 100};
  std::vector<int> bosses{1, 10, 100};
  bool playerWalks = false;
  // Tells a limit given by the user from RunConfig's default, so that boss runs keep their own
  // default otherwise.
  bool maxRunGiven = false;
};

const char* const kUsage =
    "usage: house_sim [--impl=engine|direct|both] [--agents=N] [--boxes=M] [--frames=F] [--reps=R]\n"
    "                 [--bench-boxes-hit-agents=0|1] [--all] [--max-run-seconds=S] [--rows]\n"
    "       house_sim --impl=bosses [--bosses=N] [--player=still|circle] [--frames=F] [--reps=R]\n"
    "       house_sim --impl=zombies [--zombies=N] [--frames=F] [--reps=R]\n"
    "       house_sim --report=FILE\n";

// Accepts the text only if all of it is a number in [lo, hi]. Empty text, "12x", "+5" and values
// too large for an int all throw, and main answers with the usage text and exit code 2.
int IntArg(std::string_view name, std::string_view text, int lo, int hi) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
    throw std::invalid_argument(std::string(name) + " must be a whole number from " + std::to_string(lo) + " to " +
                                std::to_string(hi));
  return value;
}

Options Parse(int argc, char** argv) {
  Options o;
  o.run.frames = kDefaultFrames;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const size_t eq = arg.find('=');
    // Without an "=", eq is npos and the key is the whole argument with an empty value. So
    // "--agents=50" splits into "--agents" and "50", while a bare "--agents" fails in IntArg.
    const std::string_view key = arg.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : arg.substr(eq + 1);
    if (key == "--impl") {
      // The names stored here are the ones RunCombination compares against.
      if (value == "both") o.impls = {"engine", "direct"};
      else if (value == "engine" || value == "direct") o.impls = {std::string(value)};
      else if (value == "bosses") o.bossMode = true;
      else if (value == "zombies") o.zombieMode = true;
      else throw std::invalid_argument("--impl must be engine, direct, both, bosses or zombies");
    } else if (key == "--bosses") {
      o.bosses = {IntArg(key, value, 1, 100000)};
    } else if (key == "--zombies") {
      o.zombies = {IntArg(key, value, 1, 100000)};
    } else if (key == "--player") {
      if (value != "still" && value != "circle") throw std::invalid_argument("--player must be still or circle");
      o.playerWalks = value == "circle";
    } else if (key == "--agents") {
      o.agents = {IntArg(key, value, 1, 100000)};
    } else if (key == "--boxes") {
      o.boxes = {IntArg(key, value, 0, 100000)};
    } else if (key == "--frames") {
      o.run.frames = IntArg(key, value, 1, 10000000);
    } else if (key == "--reps") {
      o.reps = IntArg(key, value, 1, 100);
    } else if (key == "--bench-boxes-hit-agents") {
      o.run.boxesHitAgents = IntArg(key, value, 0, 1) == 1;
    } else if (key == "--max-run-seconds") {
      o.run.maxRunSeconds = IntArg(key, value, 1, 86400);
      o.maxRunGiven = true;
    } else if (arg == "--all") {
      // Arguments apply from left to right, so --all overwrites earlier --impl, --agents, --boxes
      // and --reps values, and later ones narrow it again.
      o.impls = {"engine", "direct"};
      o.agents = {1, 10, 100, 1000};
      o.boxes = {0, 100, 1000};
      o.reps = 3;
    } else if (arg == "--rows") {
      o.rows = true;
    } else if (key == "--report" && !value.empty()) {
      // An empty file name doesn't reach this branch and is reported as an unknown argument.
      o.reportFile = value;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else {
      throw std::invalid_argument("unknown argument " + std::string(arg));
    }
  }
  return o;
}

int Report(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file);
  std::vector<Summary> rows;
  std::string line;
  // Lines that ParseRow doesn't accept are skipped, so the file may hold other output between the
  // rows.
  while (std::getline(in, line))
    if (auto row = ParseRow(line)) rows.push_back(*row);
  if (rows.empty()) throw std::runtime_error("no rows in " + file);
  PrintReport(MergeRepeats(rows), std::cout);
  return 0;
}

// The implementations take turns, repetition by repetition, so a slow spell of the machine
// falls on both rather than on one.
std::vector<Summary> RunCombination(const std::vector<std::string>& impls, const RunConfig& base, int reps,
                                    bool printRows) {
  // One config per implementation, because a cut run shortens the frame count of that
  // implementation alone.
  std::vector<RunConfig> configs(impls.size(), base);
  std::vector<std::vector<RunResult>> results(impls.size());
  for (int rep = 0; rep < reps; ++rep) {
    for (size_t i = 0; i < impls.size(); ++i) {
      RunConfig& config = configs[i];
      // Any name but "engine" runs the direct sim; Parse lets only the two names through.
      RunResult r = impls[i] == "engine" ? RunEngine(config) : RunDirect(config);
      // Progress goes to stderr, which leaves stdout to the rows and tables.
      std::cerr << impls[i] << " N=" << config.agents << " M=" << config.boxes << " rep " << rep + 1 << "/" << reps
                << ": " << r.frames << " frames" << (r.cut ? " (cut)" : "") << ", " << r.wallSeconds << " s, "
                << r.wallSeconds * 1e6 / r.frames << " us/frame, bake " << r.bakeMs << " ms\n";
      if (r.cut) {
        // Later repetitions run the same frames to the end, so they stay comparable.
        config.frames = r.frames;
        // Lifts the time limit in practice. RunFrames turns it into 1e18 ns, which still fits an
        // int64_t (about 9.2e18).
        config.maxRunSeconds = 1e9;
      }
      results[i].push_back(std::move(r));
    }
  }
  std::vector<Summary> rows;
  for (size_t i = 0; i < impls.size(); ++i) {
    // Summaries are made once every repetition of every implementation has run, so PeakRssKb() and
    // ThreadCount() are read at that point and not after each implementation's own runs.
    // configs[i] holds the frame count as shortened by a cut.
    rows.push_back(Summarize(impls[i], configs[i], results[i], PeakRssKb()));
    rows.back().threads = ThreadCount();
    // std::endl flushes, so finished rows are already written out if a later combination fails.
    if (printRows) std::cout << FormatRow(rows.back()) << std::endl;
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options o = Parse(argc, argv);
    // The modes are tried in order: a report file wins over boss runs, and boss runs win over
    // zombie runs.
    if (!o.reportFile.empty()) return Report(o.reportFile);
    if (o.bossMode) {
      BossRunConfig config;
      config.frames = o.run.frames;
      config.playerWalks = o.playerWalks;
      // Passed on only if given on the command line; otherwise BossRunConfig's own limit stands.
      if (o.maxRunGiven) config.maxRunSeconds = o.run.maxRunSeconds;
      RunBossMatrix(o.bosses, config, o.reps, std::cout);
      return 0;
    }
    if (o.zombieMode) {
      ZombieRunConfig config;
      config.frames = o.run.frames;
      RunZombieMatrix(o.zombies, config, o.reps, std::cout);
      return 0;
    }
    // Collects the summaries of every agents and boxes combination for one report at the end. With
    // --all that is 4 x 3 = 12 combinations, each with 3 repetitions of 2 implementations, or 72
    // runs.
    std::vector<Summary> rows;
    for (int agents : o.agents)
      for (int boxes : o.boxes) {
        // A fresh copy each time, so the agent and box counts of one combination don't carry into
        // the next.
        RunConfig config = o.run;
        config.agents = agents;
        config.boxes = boxes;
        for (Summary& s : RunCombination(o.impls, config, o.reps, o.rows)) rows.push_back(std::move(s));
      }
    PrintReport(rows, std::cout);
    return 0;
  } catch (const std::invalid_argument& e) {
    // This handler has to come before the one for std::exception, which would also match and
    // return 1 without the usage text.
    std::cerr << "house_sim: " << e.what() << "\n" << kUsage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "house_sim: " << e.what() << "\n";
    return 1;
  }
}
