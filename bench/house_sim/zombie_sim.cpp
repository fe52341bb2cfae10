/*
 * Measures what a crowd of zombies costs per frame and prints the results as a Markdown table.
 * RunZombieMatrix calls RunZombies once per count and repetition; each call generates a scene as
 * JSON text, loads it into a new World, times the frames and tallies the zombies' states between
 * them. Timings become medians over the repetitions, while the state and attacker columns come
 * from the first one. Audio default, preferences and log level are set through static calls rather
 * than on the World, so runs go one after another.
 */
#include "zombie_sim.hpp"

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "frame_loop.hpp"
#include "game_house_scene.hpp"
#include "house_layout.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/io/preferences.hpp"
#include "platform/scene/scene_manager.hpp"
#include "workload.hpp"
#include "zombie/zombie_behaviour_ai.hpp"

namespace wm::house {
namespace {

std::string ZombieHouseScene(int zombies) {
  using nlohmann::json;
  json objects = GameHouseObjects("Wapoints");
  objects.push_back({{"name", "Noise"}, {"components", {{{"type", "EnvironmentSound"}}}}});
  // Zombies start where the house sim's agents do; a crowd keeps its decisions out of the log.
  for (int i = 0; i < zombies; ++i)
    objects.push_back({{"prefab", "Prefabs/Zombie"},
                       {"name", "Zombie" + std::to_string(i)},
                       {"position", SceneVec(DrawAgentStart(i).wish)},
                       {"overrides", {{".", {{"ZombieBehaviourAI", {{"logDecisions", false}}}}}}}});
  return GameHouseScene("ZombieHouse", objects);
}

}  // namespace

ZombieRunResult RunZombies(const ZombieRunConfig& config) {
  ZombieRunResult result;
  AudioEngineSystem::SetDefaultBackend(BackendKind::Simulated);
  PreferenceStore prefs("");
  Preferences::Install(&prefs);
  Log::SetConsoleLevel(LogLevel::Warning);
  {
    // The inner scope destroys the world before the preferences are uninstalled below, so the
    // world never outlives the store it runs with.
    World world(1);
    world.MakeCurrent();
    world.GetTime().fixedDeltaTime = kDt;  // one physics step a frame

    const std::string text = ZombieHouseScene(config.zombies);
    const int64_t loadStart = NowNs();
    world.GetSystem<SceneManager>().LoadSceneFromJson("ZombieHouse", text, "zombie_sim");
    result.sceneLoadMs = (NowNs() - loadStart) * 1e-6;
    std::vector<ZombieBehaviourAI*> zombies = world.FindObjectsOfType<ZombieBehaviourAI>();
    // The per-zombie cost divides by the requested count, so a scene that loaded a different
    // number would give a wrong figure.
    if (static_cast<int>(zombies.size()) != config.zombies)
      throw std::runtime_error("zombie house: zombies missing after loading");

    result.frameUs.reserve(config.frames);
    int64_t total = 0;
    for (int frame = 0; frame < config.frames; ++frame) {
      // Only the Frame call lies between the two clock reads; the bookkeeping after it stays out
      // of the total.
      const int64_t t0 = NowNs();
      world.Frame(kDt);
      const int64_t spent = NowNs() - t0;
      total += spent;
      result.frameUs.push_back(static_cast<float>(spent * 1e-3));
      // Adds one per zombie per frame, so 10 zombies over 5400 frames sum to 54000 across the
      // states. The pointers were gathered once after loading and must stay valid throughout.
      for (const ZombieBehaviourAI* z : zombies) ++result.framesIn[static_cast<int>(z->state)];
    }
    for (const ZombieBehaviourAI* z : zombies) result.attackers += z->AttackPlayer;
    result.frames = static_cast<int>(result.frameUs.size());
    result.wallSeconds = total * 1e-9;
  }
  Preferences::Install(nullptr);
  Log::SetConsoleLevel(LogLevel::Info);
  return result;
}

void RunZombieMatrix(const std::vector<int>& counts, const ZombieRunConfig& base, int reps, std::ostream& out) {
  // Indexed by the numeric value of the zombie's state, so the order must follow that enum.
  static const char* const kNames[kZombieStates] = {"lookaround",    "patrol",       "chase",       "investigate",
                                                    "PatrolToSound", "MoveToPlayer", "attackplayer"};
  std::ostringstream table;
  table << "| zombies | frames | µs/frame | µs/zombie/frame | p50 µs | p99 µs | load ms | attackers | "
           "zombie-frames by state |\n|---:|---:|---:|---:|---:|---:|---:|---:|---|\n";
  for (int n : counts) {
    ZombieRunConfig config = base;
    config.zombies = n;
    std::vector<ZombieRunResult> runs;
    std::vector<double> usFrame, p50, p99, load;
    for (int rep = 0; rep < reps; ++rep) {
      runs.push_back(RunZombies(config));
      const ZombieRunResult& r = runs.back();
      std::cerr << "zombies N=" << n << " rep " << rep + 1 << "/" << reps << ": " << r.wallSeconds * 1e6 / r.frames / n
                << " us/zombie/frame\n";
      usFrame.push_back(r.wallSeconds * 1e6 / r.frames);
      std::vector<float> sorted = r.frameUs;
      std::sort(sorted.begin(), sorted.end());
      p50.push_back(sorted[sorted.size() / 2]);
      // With 5400 frames this picks index 5346 of the sorted times; the min keeps the index inside
      // the vector.
      p99.push_back(sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)]);
      load.push_back(r.sceneLoadMs);
    }
    // Needs at least one repetition, since front() on an empty vector is undefined.
    const ZombieRunResult& first = runs.front();
    std::string states;
    for (int s = 0; s < kZombieStates; ++s)
      if (first.framesIn[s]) states += (states.empty() ? "" : ", ") + std::string(kNames[s]) + " " + std::to_string(first.framesIn[s]);
    const double us = Median(usFrame);
    // The stream keeps its precision between insertions, so it is raised to two decimals for the
    // per-zombie figure and put back to one.
    table << std::fixed << std::setprecision(1) << "| " << n << " | " << first.frames << " | " << us << " | "
          << std::setprecision(2) << us / n << std::setprecision(1) << " | " << Median(p50) << " | " << Median(p99)
          << " | " << Median(load) << " | " << first.attackers << " | " << states << " |\n";
  }
  out << table.str();
}

}  // namespace wm::house
