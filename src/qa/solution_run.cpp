#include "qa/solution_run.hpp"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/game_app.hpp"
#include "platform/app/application.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/scene_manager.hpp"
#include "qa/solution_plan.hpp"

namespace solution {

RunResult RunHouse(uint64_t seed, const std::string& assetsDir, long maxFrames) {
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("wm_solution_" + std::to_string(seed) + "_" +
                                                     std::to_string(static_cast<long>(::getpid())));
  fs::remove_all(data);
  fs::create_directories(data);
  // A first start with its defaults done, as after the menu's new game.
  std::ofstream(data / "prefs.json") << R"({"GameMode": 1, "IsInitForFirstGame": 1, "IsLoadSaveToContinuesGame": 0})";

  wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
  wm::AppOptions o = GameAppOptions();
  o.headless = true;
  o.dataDir = data.string();
  o.assetsDir = assetsDir;
  o.seed = seed;
  o.fixedDt = 1.0f / 30;
  o.frames = maxFrames;
  RunResult result;
  wm::Ref<SolutionWalker> walker;
  wm::LogCapture capture;
  {
    wm::Application app(o);
    app.Run([&](wm::World& world, wm::ScriptedInput&) {
      PrepareGameWorld(world);
      world.OnSceneLoaded.Subscribe([&world, &walker, &result](wm::Scene& s) {
        if (s.Name() == "OUTDOOR") world.GetSystem<wm::SceneManager>().LoadSceneAsync("GamePlay");
        if (s.Name() != "GamePlay") return;
        wm::GameObject& o = world.CreateObject("SolutionWalker", nullptr, &s);
        SolutionWalker& w = o.AddComponent<SolutionWalker>();
        w.steps = HousePlan();
        w.keepBossOut = true;
        // The run ends as soon as the walk is over.
        w.onOver = [&world, &result](const SolutionWalker& done) {
          result.finished = done.finished;
          result.failure = done.failure;
          result.stepsDone = done.current;
          result.stepsTotal = done.steps.size();
          result.log = done.log;
          result.gameSeconds = world.GetTime().time;
          world.RequestQuit();
        };
        walker = &w;
      }).Release();
    });
    if (!result.finished && result.failure.empty()) {
      SolutionWalker* w = walker.Get();
      result.failure = "out of frames" + (w ? " at step " + std::to_string(w->current + 1) : std::string(" before the house"));
      if (w) result.log = w->log;
    }
  }
  for (const auto& l : capture.Lines())
    if (l.level == wm::LogLevel::Error) result.errors.push_back(l.text);
  fs::remove_all(data);
  return result;
}

}  // namespace solution
