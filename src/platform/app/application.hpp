#pragma once
// The main loop: data folder, log file, preferences, the world, the start
// scene, then frames until the run ends. A headless run needs no window or
// sound device; like a window run it keeps the target frame rate, unless it has
// a fixed frame time: then it runs as fast as it can and repeats exactly. A replay
// takes its seed and frame times from its recording (headless, as fast as it can). A
// window run without a display stops with status 1 and says how to run headless.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/app/scripted_input.hpp"
#include "platform/core/world.hpp"
#include "platform/io/preferences.hpp"

namespace wm {

struct AppOptions {
  std::string title;      // the window's title and the start-up log line's name
  std::string logName = "app";  // the log file is <data>/logs/<logName>.log
  bool headless = false;
  std::string dataDir;    // empty: the default data folder
  std::string assetsDir;  // empty: the default asset folder
  std::string startScene;  // the first scene to load (the game names it)
  std::string scriptFile;
  std::optional<uint64_t> seed;
  float fixedDt = 0;      // > 0: every frame advances exactly this much
  long frames = -1;       // < 0: until quit
  std::string recordFile;  // write the run's inputs here (see InputJournal)
  std::string replayFile;  // replay the inputs recorded here, ignoring the window's and the script's
};

class Application {
 public:
  explicit Application(AppOptions options);
  ~Application();

  // Called once the world exists, before the start scene loads (the game adds
  // script commands and hooks here). Returns the process exit status.
  int Run(const std::function<void(World&, ScriptedInput&)>& beforeStart = {});

  World* GetWorld() { return m_world.get(); }

 private:
  bool Prepare(std::string& error);
  static bool DisplayMissing(std::string& error);
  AppOptions m_options;
  std::unique_ptr<PreferenceStore> m_prefs;
  std::unique_ptr<World> m_world;
};

}  // namespace wm
