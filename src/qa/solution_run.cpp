/*
 * Runs the game headless with simulated audio in a throwaway data folder and lets a SolutionWalker
 * play HousePlan in it. Loading GamePlay creates the walker, the input stage's act callback
 * updates it, and its verdict is copied into the RunResult before the world is asked to quit. A
 * walk without a verdict is reported as out of frames, and error lines captured from the log are
 * added once the application is gone.
 */
#include "qa/solution_run.hpp"

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "core/game_app.hpp"
#include "platform/app/application.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/scene_manager.hpp"
#include "qa/hands.hpp"
#include "qa/input_stage.hpp"
#include "qa/solution_plan.hpp"

namespace solution {

RunResult RunHouse(uint64_t seed, const std::string& assetsDir, long maxFrames) {
  namespace fs = std::filesystem;
  // Seed and process id in the name keep runs going side by side out of one another's saves.
  const fs::path data = fs::temp_directory_path() / ("wm_solution_" + std::to_string(seed) + "_" +
                                                     std::to_string(static_cast<long>(::getpid())));
  fs::remove_all(data);
  fs::create_directories(data);
  // A first start with its defaults done, as after the menu's new game.
  std::ofstream(data / "prefs.json") << R"({"GameMode": 1, "IsInitForFirstGame": 1, "IsLoadSaveToContinuesGame": 0})";

  wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
  wm::AppOptions o = HeadlessGameOptions(data.string(), assetsDir, seed, 1.0f / 30);
  o.frames = maxFrames;
  RunResult result;
  std::unique_ptr<qa::Hands> hands;
  std::unique_ptr<SolutionWalker> walker;
  // Declared outside the application's scope, so it also captures what is logged while the
  // application starts up and is torn down.
  wm::LogCapture capture;
  {
    wm::Application app(o);
    app.Run([&](wm::World& world, wm::ScriptedInput&) {
      PrepareGameWorld(world);
      hands = std::make_unique<qa::Hands>(world);
      world.OnSceneLoaded.Subscribe([&world, &walker, &hands](wm::Scene& s) {
        if (s.Name() == "OUTDOOR") world.GetSystem<wm::SceneManager>().LoadSceneAsync("GamePlay");
        if (s.Name() != "GamePlay") return;
        // A later load of GamePlay replaces the walker, and the plan starts again from its first
        // step.
        walker = std::make_unique<SolutionWalker>(world, *hands, HousePlan());
        walker->keepBossOut = true;
      }).Release();
      // The run ends as soon as the walk is over.
      world.GetSystem<qa::InputStage>().act = [&world, &walker, &result] {
        if (!walker || walker->Over()) return;
        walker->Update();
        if (!walker->Over()) return;
        result.finished = walker->finished;
        result.failure = walker->failure;
        result.stepsDone = walker->current;
        result.stepsTotal = walker->steps.size();
        result.log = walker->log;
        result.gameSeconds = world.GetTime().time;
        world.RequestQuit();
      };
    });
    if (!walker || !walker->Over()) {
      result.failure = "out of frames" + (walker ? " at step " + std::to_string(walker->current + 1) : std::string(" before the house"));
      if (walker) result.log = walker->log;
    }
    // The walker refers to the hands and both refer to the world, so they go in this order, before
    // the application does.
    walker.reset();
    hands.reset();
  }
  for (const auto& l : capture.Lines())
    if (l.level == wm::LogLevel::Error) result.errors.push_back(l.text);
  fs::remove_all(data);
  return result;
}

}  // namespace solution
