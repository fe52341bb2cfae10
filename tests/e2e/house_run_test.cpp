#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/game_app.hpp"
#include "platform/app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/resources.hpp"
#include "platform/scene/scene_manager.hpp"
#include "support/test_world.hpp"

namespace {

// The real game from start-up to the house, in Extreme, with a script that
// takes the death screen's offers: the log tells the story a tester follows.
TEST(HouseRun, CaughtThreeTimesEndsOnTheEndScreen) {
  wm::test::TempFolder data;
  std::ofstream(data.File("prefs.json"))
      << R"({"GameMode": 4, "LifePoint": 1, "IsInitForFirstGame": 1})";
  wm::AppOptions o = GameAppOptions();
  o.headless = true;
  o.dataDir = data.Path();
  o.assetsDir = std::string(WM_SOURCE_DIR) + "/assets";
  o.seed = 3;
  o.fixedDt = 1.0f / 90;
  o.frames = 6000;
  o.scriptFile = std::string(WM_SOURCE_DIR) + "/tests/e2e/caught_three_times.txt";
  wm::LogCapture log;
  wm::Application app(o);
  int status = app.Run([](wm::World& world, wm::ScriptedInput&) {
    // The house right after the menu scene, as --scene GamePlay does.
    world.OnSceneLoaded.Subscribe([&world](wm::Scene& s) {
      if (s.Name() == "OUTDOOR") world.GetSystem<wm::SceneManager>().LoadSceneAsync("GamePlay");
    }).Release();
  });
  wm::Resources::ClearCache();
  ASSERT_EQ(status, 0);

  // The order of what happened, from the log.
  std::vector<std::string> story;
  for (const auto& line : log.Lines()) {
    for (const char* beat : {"Boss: Pantrol -> ChasePlayer", "Boss: Idle -> ChasePlayer", "-> Attack", "The player is dead",
                             "Death screen", "A life point is used", "back at the farthest spawn point",
                             "Game over: the kill cutscene plays", "End-of-game screen"})
      if (line.text.find(beat) != std::string::npos) story.push_back(beat);
    EXPECT_NE(line.level, wm::LogLevel::Error) << line.text;
  }
  auto count = [&](const char* beat) { return std::count(story.begin(), story.end(), std::string(beat)); };
  EXPECT_EQ(count("The player is dead"), 3);
  EXPECT_EQ(count("Death screen"), 3);
  EXPECT_EQ(count("A life point is used"), 2);
  EXPECT_EQ(count("back at the farthest spawn point"), 2);
  EXPECT_GE(count("-> Attack"), 3);
  ASSERT_GE(story.size(), 2u);
  EXPECT_EQ(story[story.size() - 2], "Game over: the kill cutscene plays");
  EXPECT_EQ(story.back(), "End-of-game screen");
}

}  // namespace
