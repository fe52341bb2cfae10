// wraithmoor: the game's entry point. Parses and checks the command line, tells the engine the
// game's own names (data folder, start scene) and runs the application loop; game-specific
// script commands are added here.
#include <CLI/CLI.hpp>

#include <charconv>
#include <filesystem>
#include <cmath>
#include <iostream>
#include <random>

#include <unistd.h>

#include "core/game_app.hpp"
#include "core/game_constant.hpp"
#include "game_version.hpp"
#include "core/load_scene.hpp"
#include "platform/app/application.hpp"
#include "platform/app/input_journal.hpp"
#include "platform/audio/audio_log.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/core/content_error.hpp"
#include "platform/core/log.hpp"
#include "platform/core/process_memory.hpp"
#include "platform/core/time.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/services/analytics_store.hpp"
#include "platform/io/file_io.hpp"
#include "platform/scene/scene_manager.hpp"
#include "qa/auto_play.hpp"
#include "tester/tester_commands.hpp"
#include "tester/tester_key.hpp"

namespace {

constexpr const char* kDataFolderName = "wraithmoor";  // under $XDG_DATA_HOME or ~/.local/share
constexpr const char* kMenuScene = "OUTDOOR";

// Loads a scene the way the game does: behind the loading screen when there is one.
void GoToScene(wm::World& world, const std::string& name) {
  // The loader, when present, takes over the whole change of scene. Only the direct route reports
  // an unknown name from here.
  if (LoadScene* loader = LoadScene::Instance()) {
    loader->Load(name);
    return;
  }
  if (!world.GetSystem<wm::SceneManager>().LoadSceneAsync(name)) wm::Log::Error("No scene named '{}'", name);
}

// A whole number of 0 to 2^64 - 1, written in decimal: no sign, no wrap-around.
std::string CheckSeed(const std::string& text, uint64_t& seed) {
  const char* end = text.data() + text.size();
  // For an unsigned type from_chars accepts neither a sign nor leading spaces, and reports an
  // overflow through `ec`. Comparing `ptr` with the end rejects trailing text: "12x" stops at the
  // x.
  auto [ptr, ec] = std::from_chars(text.data(), end, seed);
  if (text.empty() || ec != std::errc() || ptr != end) return "--seed: expected a whole number from 0 to 2^64 - 1, found '" + text + "'";
  return {};
}

// Seconds a frame advances: finite, positive and still positive as a 32-bit float. A frame
// longer than the world steps game time by (its maximumDeltaTime) would only run the clocks
// of videos, loading and unscaled waits ahead of the game: it is cut to that, with a warning
// (a run asking for "as fast as it goes" still runs).
std::string CheckFixedDt(const std::string& text, float& dt) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  dt = static_cast<float>(value);
  if (text.empty() || *end != '\0' || !std::isfinite(value) || !(value > 0) || !(dt > 0))
    return "--fixed-dt: expected a positive number of seconds, found '" + text + "'";
  const float longest = wm::TimeState{}.maximumDeltaTime;
  if (value > longest) {
    dt = longest;
    std::cerr << "wraithmoor: warning: --fixed-dt " << text << " is longer than a frame may be; using " << longest
              << " s\n";
  }
  return {};
}

// Like the two checks above, returns an empty string when the value is fine and otherwise the
// finished error text.
std::string CheckScene(const char* flag, const std::string& name) {
  if (std::string why = wm::SceneManager::CheckSceneName(name); !why.empty())
    return std::string(flag) + ": '" + name + "' is not a scene name (" + why + ")";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Wraithmoor: a first-person horror and stealth game."};
  cli.set_version_flag("--version", std::string("wraithmoor ") + kGameVersion, "Print the version and exit");
  wm::AppOptions options = GameAppOptions();
  std::string gotoScene, seedText, fixedDtText;
  cli.add_flag("--headless", options.headless, "Run without a window or sound device");
  auto* dataDirOpt = cli.add_option("--data-dir", options.dataDir, "Folder for preferences, saves and logs");
  std::string exportAnalytics;
  cli.add_option("--export-analytics", exportAnalytics,
                 "Write every stored analytics event (JSON lines, oldest first) to this file ('-': standard output), then exit");
  cli.add_option("--assets", options.assetsDir, "Folder of the game's content (default: the bundled assets)")
      ->check(CLI::ExistingDirectory);
  auto* seedOpt = cli.add_option("--seed", seedText, "Seed of the random generator, for repeatable runs (0 to 2^64 - 1)");
  auto* fixedDtOpt = cli.add_option("--fixed-dt", fixedDtText, "Advance every frame by this many seconds (repeatable runs)");
  cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::Range(0L, 2000000000L));
  auto* sceneOpt = cli.add_option("--scene", gotoScene, "Go to this scene once the main menu scene has loaded (e.g. GamePlay)");
  cli.add_option("--script", options.scriptFile, "Scripted input file (see README)")->check(CLI::ExistingFile);
  auto* startOpt = cli.add_option("--start-scene", options.startScene, "The first scene to load (default: Startup)");
  cli.add_flag("--tester", TesterKey::allowed, "Tester's tools: the F9 panel and the 'tester' script commands");
  auto* recordOpt = cli.add_option("--record", options.recordFile, "Record the run's seed, frame times and inputs to this file");
  cli.add_option("--replay", options.replayFile, "Replay a run recorded with --record (its seed and inputs; the script is not read)")
      ->check(CLI::ExistingFile)->excludes(recordOpt);
  bool autoPlay = false;
  std::string autoPlayModeText = "Practice";
  cli.add_flag("--autoplay", autoPlay, "Play a new run automatically from the start-up scene and print how it ended");
  cli.add_option("--autoplay-mode", autoPlayModeText, "The mode the automatic player picks (Practice, Easy, Normal, Hard, Extreme)");
  double autoPlaySoak = 0;
  auto* soakOpt = cli.add_option("--autoplay-soak", autoPlaySoak,
                                 "With --autoplay: play runs back to back until this many seconds of game time have passed, "
                                 "printing each run's report and the process's memory after it");

  std::string usageError;
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << cli.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    usageError = e.what();
  }
  uint64_t seed = 0;
  if (usageError.empty() && seedOpt->count() > 0) usageError = CheckSeed(seedText, seed);
  if (usageError.empty() && fixedDtOpt->count() > 0) usageError = CheckFixedDt(fixedDtText, options.fixedDt);
  if (usageError.empty() && dataDirOpt->count() > 0 && options.dataDir.empty())
    usageError = "--data-dir: the folder name is empty";
  if (usageError.empty() && sceneOpt->count() > 0) usageError = CheckScene("--scene", gotoScene);
  if (usageError.empty() && startOpt->count() > 0) usageError = CheckScene("--start-scene", options.startScene);
  GameModeEnum autoPlayMode = GameModeEnum::Practice;
  if (usageError.empty() && !autoplay::ParseMode(autoPlayModeText, autoPlayMode))
    usageError = "--autoplay-mode: expected Practice, Easy, Normal, Hard or Extreme, found '" + autoPlayModeText + "'";
  // A script may run beside it (screenshots of the run in a window).
  if (usageError.empty() && autoPlay && (sceneOpt->count() > 0 || startOpt->count() > 0))
    usageError = "--autoplay starts from the start-up scene on its own: no --scene or --start-scene with it";
  if (usageError.empty() && soakOpt->count() > 0 && (!autoPlay || !(autoPlaySoak > 0) || !std::isfinite(autoPlaySoak)))
    usageError = "--autoplay-soak: expected a positive number of seconds, with --autoplay";
  if (usageError.empty() && autoPlay && !options.replayFile.empty())
    usageError = "--autoplay and --replay: a replay feeds the recorded run's inputs (replay an automatic run without --autoplay)";
  if (!usageError.empty()) {
    std::cerr << "wraithmoor: " << usageError << "\n\n" << cli.help();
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
  // The automatic player plays as a fresh install: a data folder of its own unless one is named.
  std::filesystem::path autoPlayData;
  if (autoPlay && !options.seed) options.seed = std::random_device{}();  // printed in the report, for a rerun
  if (autoPlay && options.dataDir.empty()) {
    autoPlayData = std::filesystem::temp_directory_path() /
                   ("wraithmoor-autoplay-" + std::to_string(*options.seed) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(autoPlayData);
    options.dataDir = autoPlayData.string();
  }
  if (autoPlay && fixedDtOpt->count() == 0) options.fixedDt = 1.0f / 30;
  if (options.dataDir.empty()) options.dataDir = wm::DataFolder::DefaultFor(kDataFolderName);

  // A scene that is not there is missing content: said before anything starts.
  // Installed, the assets are in the data folder of the layout the executable sits in (WM_INSTALLED_ASSETS,
  // relative to it); built, beside the executable or in the source tree.
  if (!options.assetsDir.empty()) {
    wm::AssetFolder::Set(options.assetsDir);
  } else if (std::string looked; !wm::AssetFolder::Locate({WM_INSTALLED_ASSETS}, looked)) {
    std::cerr << "wraithmoor: the game's assets folder is missing (looked in " << looked
              << "); name it with --assets DIR\n";
    return 1;
  }
  for (const std::string* name : {&options.startScene, &gotoScene}) {
    if (name->empty()) continue;
    const std::string file = wm::SceneManager::ScenePath(*name);
    if (!wm::FileExists(file)) {
      std::cerr << "wraithmoor: there is no scene '" << *name << "' (" << file << " does not exist)\n";
      return 1;
    }
  }

  // The sound layer reports through the game's log; headless runs need no device.
  wm::SetAudioLogger([](wm::AudioLogLevel level, std::string_view message) {
    if (level == wm::AudioLogLevel::Error) wm::Log::Error("{}", message);
    else if (level == wm::AudioLogLevel::Warning) wm::Log::Warn("{}", message);
    else wm::Log::Info("{}", message);
  });
  if (options.headless) wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);

  int autoPlayRuns = 0;
  int status;
  {
    wm::Application app(options);
    status = app.Run([&](wm::World& world, wm::ScriptedInput& script) {
      PrepareGameWorld(world);
      // Runs that are not plain play say so in their recording (and a tester's posts no score).
      if (TesterKey::allowed) world.GetSystem<wm::InputJournal>().Mark(GameConstant::MarkTester);
      if (autoPlay) world.GetSystem<wm::InputJournal>().Mark(GameConstant::MarkBot);
      if (autoPlay)
        autoplay::Start(world, autoPlayMode, [&](const autoplay::Report& r) {
          std::cout << r.Line(*options.seed, autoPlayMode) << std::endl;
          ++autoPlayRuns;
          if (autoPlaySoak > 0) {
            const wm::ProcessMemory m = wm::ReadProcessMemory();
            std::cout << "autoplay-memory: run=" << autoPlayRuns << " rss_kb=" << m.residentKb << " peak_kb=" << m.peakKb
                      << std::endl;
          }
        }, autoPlaySoak);
      AddTesterCommands(world, script);
      script.AddCommand("load", [&world](const std::vector<std::string>& a) {
        if (a.size() != 1) return false;
        // A script names scenes, never paths: a name that is a path is refused as broken content.
        if (std::string why = wm::SceneManager::CheckSceneName(a[0]); !why.empty())
          throw wm::ContentError("script: load '" + a[0] + "': " + why);
        GoToScene(world, a[0]);
        return true;
      });
      if (!gotoScene.empty()) {
        // Once the menu scene is up, go on to the requested one.
        auto done = std::make_shared<bool>(false);
        world.OnSceneLoaded.Subscribe([&world, gotoScene, done](wm::Scene& s) {
          if (*done || s.Name() != kMenuScene || gotoScene == kMenuScene) return;
          *done = true;
          GoToScene(world, gotoScene);
        }).Release();
      }
    });
  }
  if (autoPlay) {
    if (autoPlayRuns == 0)
      std::cout << "autoplay: outcome=stopped seed=" << *options.seed
                << " why=\"the run ended before an outcome (out of frames or quit)\"" << std::endl;
    if (!autoPlayData.empty()) std::filesystem::remove_all(autoPlayData);
  }
  return status;
}
