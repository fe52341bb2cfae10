/*
 * Runs the game from start-up to exit status. Run prepares the folders, log and preferences, then
 * creates the world with its seed, hooks up the input journal, opens the window unless headless,
 * and loads the script and start scene. The loop then takes each frame's time from the recording,
 * the fixed step or the clock, and hands it to the world. Status 1 means the start failed or
 * content is broken, 2 an unreadable recording or script, 3 an error reported by the journal.
 */
#include "platform/app/application.hpp"

#include "platform/app/desktop_frontend.hpp"
#include "platform/app/input.hpp"
#include "platform/app/input_journal.hpp"

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "platform/core/content_error.hpp"
#include "platform/core/log.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/file_io.hpp"
#include "platform/io/resources.hpp"
#include "platform/scene/scene_manager.hpp"

namespace wm {
namespace {

// Frames a second of a run that sets none: the desktop's, and a headless run's without
// --fixed-dt, so a script of a few seconds does not spin a core through a million frames.
constexpr int kDefaultFrameRate = 90;

// A variable that exists but is empty counts as not set.
bool Set(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

}  // namespace

// A window needs a display. Without one the video system would quietly fall back to an
// invisible off-screen window; that only happens here when SDL_VIDEODRIVER asks for it.
bool Application::DisplayMissing(std::string& error) {
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER")) return false;
  error =
      "There is no display to open the game window on (DISPLAY and WAYLAND_DISPLAY are not set). "
      "Run without a window with --headless (for example: --headless --fixed-dt 0.0111 --frames 900), "
      "or ask for an off-screen window with SDL_VIDEODRIVER=offscreen.";
  return true;
}

Application::Application(AppOptions options) : m_options(std::move(options)) {}

Application::~Application() {
  // The world goes first, while the preferences are still installed. The store is then uninstalled
  // before the members are destroyed, so no pointer to a dead store stays behind.
  m_world.reset();
  Preferences::Install(nullptr);
}

bool Application::Prepare(std::string& error) {
  if (!m_options.dataDir.empty()) DataFolder::Set(m_options.dataDir);
  if (!m_options.assetsDir.empty()) AssetFolder::Set(m_options.assetsDir);
  if (!DataFolder::Ensure(DataFolder::Path())) {
    error = "cannot create the data folder " + DataFolder::Path();
    return false;
  }
  DataFolder::Ensure(DataFolder::Path() + "/logs");
  std::string logFile = DataFolder::Path() + "/logs/" + m_options.logName + ".log";
  // A run without a log file goes on; only a missing data folder stops it.
  if (!Log::OpenFile(logFile)) Log::Warn("Cannot open the log file {}", logFile);
  m_prefs = std::make_unique<PreferenceStore>(DataFolder::Path() + "/prefs.json");
  Preferences::Install(m_prefs.get());
  return true;
}

int Application::Run(const std::function<void(World&, ScriptedInput&)>& beforeStart) {
  std::string error;
  if (m_options.startScene.empty()) {
    Log::Error("No start scene was given");
    return 1;
  }
  if (!Prepare(error)) {
    Log::Error("{}", error);
    return 1;
  }
  const bool replaying = !m_options.replayFile.empty(), recording = !m_options.recordFile.empty();
  InputJournal::Recording recorded;
  if (replaying && !InputJournal::Read(m_options.replayFile, recorded, error)) {
    Log::Error("{}", error);
    return 2;
  }
  // The recording's seed beats the one in the options, and a random one is the last resort. The
  // option is an optional, so a given seed of 0 is used as it is.
  uint64_t seed = replaying ? recorded.seed : m_options.seed ? *m_options.seed : std::random_device{}();
  m_world = std::make_unique<World>(seed);
  World& world = *m_world;
  auto& journal = world.GetSystem<InputJournal>();
  if (recording && !journal.Record(m_options.recordFile, seed, error)) {
    Log::Error("{}", error);
    return 1;
  }
  if (replaying) {
    Log::Info("Replaying {} ({} frames)", m_options.replayFile, recorded.frames.size());
    journal.Replay(std::move(recorded));
  }
  Log::Info("{} starting ({}; assets {}; data folder {}; seed {})", m_options.title,
            m_options.headless ? "headless" : "desktop", AssetFolder::Path(), DataFolder::Path(), seed);
  auto& scenes = world.GetSystem<SceneManager>();
  scenes.SetDeterministic(m_options.fixedDt > 0 || recording || replaying);
  auto& script = world.GetSystem<ScriptedInput>();
  world.GetSystem<InputSystem>();  // keyboard state, and its script commands
  if (!m_options.headless) {
    if (DisplayMissing(error)) {
      Log::Error("{}", error);
      return 1;
    }
    auto& frontend = world.GetSystem<DesktopFrontend>();
    if (!frontend.Open(DesktopOptions{.title = m_options.title}, error)) {
      Log::Error("The game window cannot open ({}). On a machine without a display, run with --headless.", error);
      return 1;
    }
  }
  // A rate set before this point is kept. The loop reads the rate again each frame, so a later
  // change takes effect too.
  if (world.GetTime().targetFrameRate <= 0) world.GetTime().targetFrameRate = kDefaultFrameRate;
  try {
    // Comes before the script is loaded, so the commands the game adds are there by then.
    if (beforeStart) beforeStart(world, script);
    if (replaying && !m_options.scriptFile.empty()) {
      Log::Info("The script {} is not read in a replay: the recording holds its commands", m_options.scriptFile);
    } else if (!m_options.scriptFile.empty()) {
      auto text = ReadTextFile(m_options.scriptFile);
      if (!text) {
        Log::Error("Cannot read the script file {}", m_options.scriptFile);
        return 2;
      }
      if (!script.Load(*text, error)) {
        Log::Error("{}: {}", m_options.scriptFile, error);
        return 2;
      }
    }
    Resources::CheckAll();  // every configuration now, not when play first needs it
    scenes.LoadScene(m_options.startScene);

    using Clock = std::chrono::steady_clock;
    // Taken after all loading above, so that time does not end up in the first frame's dt.
    auto last = Clock::now();
    long frame = 0;
    while (!world.QuitRequested() && (m_options.frames < 0 || frame < m_options.frames)) {
      float dt;
      if (replaying) {
        if (!journal.NextFrame(dt)) break;
        if (!m_options.headless) {  // a replay in the window keeps its recorded pace
          // The deadline advances by recorded time, not from the moment of waking, so a late frame
          // is caught up. With frames of 0.02 s the deadlines are 0.02 and 0.04; if the first
          // takes 0.03, the next wait is only 0.01.
          last += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
          std::this_thread::sleep_until(last);
        }
      } else if (m_options.fixedDt > 0) {
        dt = m_options.fixedDt;
      } else {
        int fps = world.GetTime().targetFrameRate;
        if (fps > 0) {
          // At 90 frames a second the next frame is due about 11.1 ms after the last. After 4 ms
          // of work this sleeps some 7 ms; after 20 ms the time has passed, there is no wait, and
          // dt comes out as 0.02. A rate of 0 or less skips the wait.
          auto due = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
          std::this_thread::sleep_until(due);
        }
        auto now = Clock::now();
        dt = std::chrono::duration<float>(now - last).count();
        last = now;
      }
      if (recording) journal.BeginFrame(dt);
      world.Frame(dt);
      journal.EndFrame();
      // Changed settings are saved in the frame that changed them, not only when the run ends.
      if (m_prefs->Dirty()) m_prefs->Save();
      ++frame;
      if (!journal.Error().empty()) break;
    }
    // Tells the journal why the run ended: a quit request, the frame limit, or neither, as when a
    // replay has no more frames.
    journal.EndRun(world.QuitRequested(), m_options.frames >= 0 && frame >= m_options.frames);
    Log::Info("Run ended after {} frames ({:.2f} s of game time)", frame, world.GetTime().time);
    if (!journal.Error().empty()) {
      Log::Error("{}: {}", m_options.replayFile, journal.Error());
      m_prefs->Save();
      return 3;
    }
    world.Quit();
    // Closes the journal's account of what Quit did, which happens outside the loop's frames, so
    // an error there still ends the run with 3.
    journal.EndFrame();
    if (!journal.Error().empty()) {  // the world's quit read the clock otherwise than recorded
      Log::Error("{}: {}", m_options.replayFile, journal.Error());
      m_prefs->Save();
      return 3;
    }
    if (replaying) Log::Info("The replay of {} ran to its end as recorded", m_options.replayFile);
  } catch (const ContentError& e) {
    Log::Error("Broken game content: {}", e.what());
    m_prefs->Save();
    return 1;
  }
  m_prefs->Save();
  return 0;
}

}  // namespace wm
