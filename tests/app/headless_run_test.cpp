#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/game_app.hpp"
#include "platform/app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/preferences.hpp"
#include "platform/io/resources.hpp"
#include "platform/scene/scene_manager.hpp"
#include "support/test_world.hpp"

namespace {

wm::AppOptions Headless(const std::string& dataDir, long frames) {
  wm::AppOptions o = GameAppOptions();
  o.headless = true;
  o.dataDir = dataDir;
  o.assetsDir = std::string(WM_SOURCE_DIR) + "/assets";
  o.seed = 7;
  o.fixedDt = 1.0f / 90;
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
  for (auto& l : log.Lines()) EXPECT_NE(l.level, wm::LogLevel::Error) << l.text;
  // The first start wrote the defaults and the store reached the disk.
  wm::PreferenceStore prefs(data.File("prefs.json"));
  EXPECT_EQ(prefs.GetInt("IsInitForFirstGame"), 1);
  EXPECT_EQ(prefs.GetInt("GameMode"), 1);
  EXPECT_TRUE(std::filesystem::exists(data.File("logs/wraithmoor.log")));
  wm::Resources::ClearCache();
}

TEST(HeadlessRun, BrokenSceneStopsWithStatusOneAndNamesTheFile) {
  wm::test::TempFolder data, assets;
  std::filesystem::create_directories(assets.Path() + "/scenes");
  std::ofstream(assets.Path() + "/scenes/Startup.json") << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})";
  wm::LogCapture log;
  auto options = Headless(data.Path(), 10);
  options.assetsDir = assets.Path();
  wm::Application app(options);
  EXPECT_EQ(app.Run(), 1);
  EXPECT_TRUE(log.Contains("Startup.json: object 'A': unknown component type 'NoSuchThing'"));
  wm::AssetFolder::Set(std::string(WM_SOURCE_DIR) + "/assets");
  wm::Resources::ClearCache();
}

}  // namespace
