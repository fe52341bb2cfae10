#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "core/game_app.hpp"
#include "platform/app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/preferences.hpp"
#include "platform/io/resources.hpp"
#include "platform/scene/scene_manager.hpp"
#include "support/test_world.hpp"

namespace {

// At 1/90 s a frame, a run of 500 frames covers about 5.6 s of game time, enough for a script
// entry at 3.0 s to take effect.
wm::AppOptions Headless(const std::string& dataDir, long frames) {
  wm::AppOptions o = HeadlessGameOptions(dataDir, std::string(WM_SOURCE_DIR) + "/assets", 7, 1.0f / 90);
  o.frames = frames;
  return o;
}

// The real scenes: start-up, then the main-menu scene behind the loading
// screen two seconds in, then (scripted) the house.
TEST(HeadlessRun, StartsUpLoadsTheMenuSceneThenTheHouse) {
  wm::test::TempFolder data;
  std::string script = data.File("go.txt");
  std::ofstream(script) << "3.0 load GamePlay\n";
  wm::LogCapture log;
  auto options = Headless(data.Path(), 500);
  options.scriptFile = script;
  wm::Application app(options);
  // Registers the script's "load" command. The handler only starts an asynchronous load, so the
  // scene becomes active in a later frame, and a() with no argument would throw from at(0).
  int status = app.Run([](wm::World&, wm::ScriptedInput& s) {
    s.AddCommand("load", [](const std::vector<std::string>& a) {
      wm::World::Current().GetSystem<wm::SceneManager>().LoadSceneAsync(a.at(0));
      return true;
    });
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(log.Contains("Scene 'Startup' is active"));
  EXPECT_TRUE(log.Contains("Loading scene 'OUTDOOR': 90%"));
  EXPECT_TRUE(log.Contains("Scene 'OUTDOOR' is active"));
  EXPECT_TRUE(log.Contains("Scene 'GamePlay' is active"));
  // One error-level line anywhere in the run fails the test, even when the exit status is 0.
  for (auto& l : log.Lines()) EXPECT_NE(l.level, wm::LogLevel::Error) << l.text;
  // The first start wrote the defaults and the store reached the disk.
  wm::PreferenceStore prefs(data.File("prefs.json"));
  // Read through a second store opened on the file, so the values must have been written out and
  // not just held in the application's memory.
  EXPECT_EQ(prefs.GetInt("IsInitForFirstGame"), 1);
  EXPECT_EQ(prefs.GetInt("GameMode"), 1);
  EXPECT_TRUE(std::filesystem::exists(data.File("logs/wraithmoor.log")));
  wm::Resources::ClearCache();
}

TEST(HeadlessRun, BrokenSceneStopsWithStatusOneAndNamesTheFile) {
  wm::test::TempFolder data, assets;
  std::filesystem::create_directories(assets.Path() + "/scenes");
  // The JSON itself is valid; only the component type is unknown, so the failure comes from
  // building the object.
  std::ofstream(assets.Path() + "/scenes/Startup.json") << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})";
  wm::LogCapture log;
  auto options = Headless(data.Path(), 10);
  options.assetsDir = assets.Path();
  wm::Application app(options);
  EXPECT_EQ(app.Run(), 1);
  EXPECT_TRUE(log.Contains("Startup.json: object 'A': unknown component type 'NoSuchThing'"));
  // The run used the temporary assets folder, so the shared setting goes back to the shipped one
  // before another test needs it.
  wm::AssetFolder::Set(std::string(WM_SOURCE_DIR) + "/assets");
  wm::Resources::ClearCache();
}

TEST(HeadlessRun, WithoutAFixedFrameTimeKeepsTheTargetFrameRate) {
  wm::test::TempFolder data;
  auto options = Headless(data.Path(), 30);
  options.fixedDt = 0;
  wm::Application app(options);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(app.Run(), 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // 30 frames have 29 gaps between them, 29 / 90 ≈ 0.32 s, so the bound holds without counting a
  // wait after the last frame. There is no upper bound because a busy machine may take longer.
  EXPECT_GE(seconds, 29.0 / 90) << "30 frames at 90 a second take at least a third of a second";
  wm::Resources::ClearCache();
}

// Sets an environment variable for one scope, then puts the old value back.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : m_name(name) {
    // Copies the text, since the pointer from getenv may not survive the change below. An empty
    // optional means the variable was unset, which differs from set but empty.
    if (const char* old = std::getenv(name)) m_old = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvOverride() {
    if (m_old) setenv(m_name, m_old->c_str(), 1);
    else unsetenv(m_name);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; string literals do.
  const char* m_name;
  std::optional<std::string> m_old;
};

TEST(HeadlessRun, AWindowRunWithoutADisplayStopsAndSaysHowToRunHeadless) {
  wm::test::TempFolder data;
  auto options = Headless(data.Path(), 5);
  options.headless = false;
  // SDL_VIDEODRIVER is cleared too, because it can select a driver that needs no display. The
  // three objects are declared before the application and so restore the environment after it is
  // destroyed.
  EnvOverride display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
  wm::LogCapture log;
  wm::Application app(options);
  EXPECT_EQ(app.Run(), 1);
  EXPECT_TRUE(log.Contains("There is no display")) << "and no invisible window instead";
  EXPECT_TRUE(log.Contains("--headless"));
  wm::Resources::ClearCache();
}

// The shipped assets, linked file by file into `folder`, with some files replaced by `changed`.
void MirrorAssets(const std::string& folder, const std::map<std::string, std::string>& changed) {
  namespace fs = std::filesystem;
  const fs::path shipped = fs::path(WM_SOURCE_DIR) / "assets";
  for (auto& e : fs::recursive_directory_iterator(shipped)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), shipped);
    fs::create_directories(fs::path(folder) / rel.parent_path());
    // Hard links: a link that leads out of the assets folder is refused, as it should be.
    if (!changed.count(rel.string())) fs::create_hard_link(e.path(), fs::path(folder) / rel);
  }
  for (auto& [rel, text] : changed) {
    fs::create_directories((fs::path(folder) / rel).parent_path());
    std::ofstream(fs::path(folder) / rel) << text;
  }
}

// Broken content found while the game runs (a configuration asset, the navigation bake, a
// script's scene) stops it with status 1 and the file, never a crash or a half-set-up boss.
TEST(HeadlessRun, ContentBrokenDuringTheRunStopsWithStatusOne) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> changed;
    const char* says;
  };
  auto bossOn = [](const char* floor) {
    return std::string(R"({"name": "GamePlay", "objects": [)") + floor + R"(, {"prefab": "Prefabs/Boss", "name": "Boss"}]})";
  };
  const Case cases[] = {
      {"number too large in a configuration asset",
       // In the real house, which brings the boss in long after these frames: every configuration
       // is read as the game starts.
       {{"resources/ScriptableObject/BossLevelConfig.json", R"({"type": "BossLevelConfig", "EasyMode": {"chasingSpeed": 1e999}})"}},
       "BossLevelConfig.json: [json.exception.out_of_range.406] number overflow"},
      {"floor far beyond the bake's reach",
       {{"scenes/GamePlay.json", bossOn(R"({"name": "Floor", "components": [{"type": "BoxCollider", "size": [1e7, 1, 1e7], "navigationStatic": true}]})")}},
       "GamePlay.json: object 'Floor': BoxCollider: geometry reaches (-5000000"},
      {"floor too wide to bake in time",
       {{"scenes/GamePlay.json", bossOn(R"({"name": "Floor", "components": [{"type": "BoxCollider", "size": [3000, 1, 3000], "navigationStatic": true}]})")}},
       "GamePlay.json: object 'Floor': BoxCollider: the navigation area is 3000 m × 3000 m"},
  };
  for (const Case& c : cases) {
    wm::test::TempFolder data, assets;
    MirrorAssets(assets.Path(), c.changed);
    auto options = Headless(data.Path(), 300);
    options.assetsDir = assets.Path();
    options.startScene = "GamePlay";
    wm::LogCapture log;
    wm::Application app(options);
    const int status = app.Run();
    EXPECT_EQ(status, 1) << c.name;
    EXPECT_TRUE(log.Contains(c.says)) << c.name << ": " << (log.Lines().empty() ? "" : log.Lines().back().text);
    wm::Resources::ClearCache();
  }
  wm::AssetFolder::Set(std::string(WM_SOURCE_DIR) + "/assets");
}

}  // namespace
