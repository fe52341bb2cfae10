// wraithmoor: the game's entry point. Parses the command line and runs the
// application loop; game-specific script commands are added here.
#include <CLI/CLI.hpp>

#include <iostream>

#include "core/game_app.hpp"
#include "core/load_scene.hpp"
#include "platform/app/application.hpp"
#include "platform/audio/audio_log.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/core/log.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/services/analytics_store.hpp"
#include "platform/scene/scene_manager.hpp"
#include "qa/tester_commands.hpp"
#include "qa/tester_key.hpp"

namespace {

// Loads a scene the way the game does: behind the loading screen when there is one.
void GoToScene(wm::World& world, const std::string& name) {
  if (LoadScene* loader = LoadScene::Instance()) {
    loader->Load(name);
    return;
  }
  if (!world.GetSystem<wm::SceneManager>().LoadSceneAsync(name)) wm::Log::Error("No scene named '{}'", name);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Wraithmoor: a first-person horror and stealth game."};
  wm::AppOptions options = GameAppOptions();
  std::string gotoScene;
  uint64_t seed = 0;
  cli.add_flag("--headless", options.headless, "Run without a window or sound device");
  cli.add_option("--data-dir", options.dataDir, "Folder for preferences, saves and logs");
  std::string exportAnalytics;
  cli.add_option("--export-analytics", exportAnalytics,
                 "Write every stored analytics event (JSON lines, oldest first) to this file ('-': standard output), then exit");
  cli.add_option("--assets", options.assetsDir, "Folder of the game's content (default: the bundled assets)");
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random generator, for repeatable runs");
  cli.add_option("--fixed-dt", options.fixedDt, "Advance every frame by this many seconds (repeatable runs)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::Range(0L, 2000000000L));
  cli.add_option("--scene", gotoScene, "Go to this scene once the main menu scene has loaded (e.g. GamePlay)");
  cli.add_option("--script", options.scriptFile, "Scripted input file (see README)")->check(CLI::ExistingFile);
  cli.add_option("--start-scene", options.startScene, "The first scene to load (default: Startup)");
  cli.add_flag("--tester", TesterKey::allowed, "Tester's tools: the F9 panel and the 'tester' script commands");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "wraithmoor: " << e.what() << "\n\n" << cli.help();
    return 2;
  }
  if (seedOpt->count() > 0) options.seed = seed;
  if (!exportAnalytics.empty()) {
    if (!options.dataDir.empty()) wm::DataFolder::Set(options.dataDir);
    std::string error;
    if (!wm::AnalyticsStore::Export(wm::DataFolder::Path() + "/analytics", exportAnalytics, error)) {
      std::cerr << "wraithmoor: " << error << "\n";
      return 1;
    }
    return 0;
  }

  // The sound layer reports through the game's log; headless runs need no device.
  wm::SetAudioLogger([](wm::AudioLogLevel level, std::string_view message) {
    if (level == wm::AudioLogLevel::Error) wm::Log::Error("{}", message);
    else if (level == wm::AudioLogLevel::Warning) wm::Log::Warn("{}", message);
    else wm::Log::Info("{}", message);
  });
  if (options.headless) wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);

  wm::Application app(options);
  return app.Run([&](wm::World& world, wm::ScriptedInput& script) {
    PrepareGameWorld(world);
    AddTesterCommands(world, script);
    script.AddCommand("load", [&world](const std::vector<std::string>& a) {
      if (a.size() != 1) return false;
      GoToScene(world, a[0]);
      return true;
    });
    if (!gotoScene.empty()) {
      // Once the menu scene is up, go on to the requested one.
      auto done = std::make_shared<bool>(false);
      world.OnSceneLoaded.Subscribe([&world, gotoScene, done](wm::Scene& s) {
        if (*done || s.Name() != "OUTDOOR" || gotoScene == "OUTDOOR") return;
        *done = true;
        GoToScene(world, gotoScene);
      }).Release();
    }
  });
}
