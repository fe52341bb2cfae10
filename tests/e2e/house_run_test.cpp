#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/game_app.hpp"
#include "enemy/enemy_base.hpp"
#include "platform/app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/json.hpp"
#include "platform/io/resources.hpp"
#include "platform/scene/scene_manager.hpp"
#include "player/health_manager.hpp"
#include "support/test_world.hpp"

namespace {

// The real game from start-up to the house, in Extreme, with a script that
// takes the death screen's offers: the log tells the story a tester follows.
TEST(HouseRun, CaughtThreeTimesEndsOnTheEndScreen) {
  wm::test::TempFolder data;
  std::ofstream(data.File("prefs.json"))
      << R"({"GameMode": 4, "LifePoint": 1, "IsInitForFirstGame": 1})";
  wm::AppOptions o = HeadlessGameOptions(data.Path(), std::string(WM_SOURCE_DIR) + "/assets", 3, 1.0f / 90);
  o.frames = 9000;
  o.scriptFile = std::string(WM_SOURCE_DIR) + "/tests/e2e/caught_three_times.txt";
  wm::LogCapture log;
  // Where the boss stood at each death, and the spawn points it could go back to.
  struct Death {
    wm::Vec3 boss;
    std::vector<wm::Vec3> spawns;
  };
  std::vector<Death> deaths;
  wm::World* running = nullptr;
  wm::Subscriptions subs;
  subs.Add(HealthManager::OnPlayerDead, [&] {
    const EnemyBase* boss = running ? running->FindObjectOfType<EnemyBase>() : nullptr;
    if (!boss) return;
    Death d{boss->GetTransform().Position(), {}};
    for (const auto& ref : boss->spawnPoints)
      if (const wm::GameObject* p = ref.Get()) d.spawns.push_back(p->GetTransform().Position());
    deaths.push_back(d);
  });
  wm::Application app(o);
  int status = app.Run([&running](wm::World& world, wm::ScriptedInput&) {
    running = &world;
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
  // The run ended on the end-of-game screen and quit there: the lost run is not saved, and
  // the menu offers no continue.
  EXPECT_FALSE(std::filesystem::exists(data.File("Wraithmoor/Data/SavedGame/Gamedata.json")));
  const wm::Json prefs = wm::Json::parse(std::ifstream(data.File("prefs.json")));
  EXPECT_EQ(prefs.value("HasSaveGame", 0), 0) << prefs.dump();

  // Each continue put the boss on the scene's spawn point farthest from where it caught the
  // player (the log prints the point it chose, to a tenth).
  std::vector<wm::Vec3> chosen;
  for (const auto& line : log.Lines()) {
    const size_t at = line.text.find("back at the farthest spawn point (");
    wm::Vec3 p;
    if (at != std::string::npos &&
        std::sscanf(line.text.c_str() + at, "back at the farthest spawn point (%f, %f, %f)", &p.x, &p.y, &p.z) == 3)
      chosen.push_back(p);
  }
  ASSERT_EQ(chosen.size(), 2u);
  ASSERT_GE(deaths.size(), 2u);
  for (size_t i = 0; i < chosen.size(); ++i) {
    const Death& d = deaths[i];
    ASSERT_EQ(d.spawns.size(), 3u);  // the house's three "BossSpawn" points
    auto farther = [&](wm::Vec3 a, wm::Vec3 b) { return wm::Distance(d.boss, a) < wm::Distance(d.boss, b); };
    const wm::Vec3 farthest = *std::max_element(d.spawns.begin(), d.spawns.end(), farther);
    EXPECT_LT(wm::Distance(chosen[i], farthest), 0.1f) << "continue " << i + 1;
  }
}

}  // namespace
