// Save and continue across two processes of the real game: a new run in the
// house quits to the menu saving; a second process on the same data folder
// continues and must find the house as the records hold it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "enemy/boss_stats.hpp"
#include "enemy/enemy_base.hpp"
#include "platform/app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/io/resources.hpp"
#include "platform/scene/scene_manager.hpp"
#include "core/game_app.hpp"
#include "player/player_controller.hpp"
#include "support/child_process.hpp"
#include "support/test_world.hpp"

namespace {

using nlohmann::json;

using wm::test::InChildProcess;

json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return in ? json::parse(in) : json();
}

wm::AppOptions Options(const std::string& dataDir, long frames, const std::string& script) {
  wm::AppOptions o = HeadlessGameOptions(dataDir, std::string(WM_SOURCE_DIR) + "/assets", 5, 1.0f / 90);
  o.frames = frames;
  o.scriptFile = script;
  return o;
}

// A child run of the game from start-up, going on to the house once the menu
// scene is up, as the menu's buttons do. `inHouse` runs right after the house
// was loaded and restored, before its first frame. The log goes to log.json.
int PlayInChild(const std::string& dataDir, long frames, const std::string& script,
                std::function<json(wm::World&)> inHouse = {}) {
  return InChildProcess([&] {
    wm::LogCapture log;
    json seen;
    int status;
    {
      wm::Application app(Options(dataDir, frames, script));
      status = app.Run([&](wm::World& world, wm::ScriptedInput&) {
        PrepareGameWorld(world);
        world.OnSceneLoaded.Subscribe([&](wm::Scene& s) {
          if (s.Name() != "OUTDOOR" || seen.contains("house")) return;
          seen["house"] = false;
          // Subscribed after the save handle, so this sees the house as restored.
          world.OnSceneLoaded.Subscribe([&](wm::Scene& house) {
            if (house.Name() == "GamePlay" && inHouse && !seen["house"].get<bool>()) {
              seen["house"] = true;
              seen["restored"] = inHouse(world);
            }
          }).Release();
          world.GetSystem<wm::SceneManager>().LoadSceneAsync("GamePlay");
        }).Release();
      });
    }
    for (const auto& line : log.Lines()) seen["log"].push_back({{"error", line.level == wm::LogLevel::Error}, {"text", line.text}});
    std::ofstream(dataDir + "/seen.json") << seen.dump(1);
    return status;
  });
}

int CountLines(const json& seen, const std::string& text) {
  int n = 0;
  for (const auto& line : seen["log"])
    if (line["text"].get<std::string>().find(text) != std::string::npos) ++n;
  return n;
}

json Vec(wm::Vec3 v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
float Distance(const json& a, const json& b) {
  auto at = [](const json& v) { return wm::Vec3{v["x"].get<float>(), v["y"].get<float>(), v["z"].get<float>()}; };
  return wm::Distance(at(a), at(b));
}

TEST(ContinueEndToEnd, ASecondProcessContinuesTheHouseAsItWasSaved) {
  wm::test::TempFolder data;
  const std::string saveFile = data.File("Wraithmoor/Data/SavedGame/Gamedata.json");
  std::ofstream(data.File("prefs.json")) << R"({"GameMode": 3, "LifePoint": 1, "IsInitForFirstGame": 1})";

  // 1. A new run: the player meets Mom, who then roams (the boss leaves Idle),
  //    steps aside and crouches, a life point is granted, and "Yes" to the save
  //    question goes to the menu.
  ASSERT_EQ(PlayInChild(data.Path(), -1, std::string(WM_SOURCE_DIR) + "/tests/e2e/save_and_quit.txt",
                        [](wm::World&) {
                          PlayerController* p = PlayerController::Instance.Get();
                          return p ? json{{"spawn", Vec(p->GetTransform().LocalPosition())}} : json("missing");
                        }),
            0);
  json first = ReadJson(data.File("seen.json"));
  ASSERT_TRUE(first["restored"].is_object()) << first["restored"];
  const json spawn = first["restored"]["spawn"];
  for (const auto& line : first["log"]) EXPECT_FALSE(line["error"].get<bool>()) << line["text"];
  EXPECT_GE(CountLines(first, "Boss: Idle -> "), 1);
  EXPECT_EQ(CountLines(first, "Saved the game"), 1);  // quitting from the menu scene saves nothing more
  json saved = ReadJson(saveFile);
  json prefs = ReadJson(data.File("prefs.json"));
  ASSERT_TRUE(saved.is_object()) << "no save file at " << saveFile;
  EXPECT_EQ(prefs["SaveGameFileName"], "Gamedata.json");
  EXPECT_EQ(prefs["HasSaveGame"], 1);
  EXPECT_EQ(prefs["LifePoint"], 2);  // one held, one granted
  const json& player = saved["Player"];
  EXPECT_GT(Distance(player["position"], spawn), 0.5f);  // not where the house put the player
  EXPECT_EQ(player["state"], 1);                         // crouched
  EXPECT_EQ(saved["MeetMomcutScene"]["isFinishCutScene"], true);
  EXPECT_EQ(saved["Enemy"]["GameMode"], 3);
  EXPECT_EQ(saved["GameManager"]["RequestGetLifePointCount"], 1);  // Hard allows two; one was taken
  EXPECT_GT(saved["GameManager"]["ScoreTime"].get<float>(), 0.5f);

  // 2. Continue, as the menu does, with the mode preference changed behind the
  //    save's back: the boss must take its mode from its record.
  prefs["IsLoadSaveToContinuesGame"] = 1;
  prefs["GameMode"] = 0;
  std::ofstream(data.File("prefs.json")) << prefs.dump();
  ASSERT_EQ(PlayInChild(data.Path(), 300, "", [](wm::World& world) {
              PlayerController* p = PlayerController::Instance.Get();
              GameManager* gm = GameManager::_instance.Get();
              EnemyBase* boss = world.FindObjectOfType<EnemyBase>();
              if (!p || !gm || !boss) return json("missing");
              auto config = wm::Resources::Load<BossLevelConfig>("ScriptableObject/BossLevelConfig");
              const EnemyDataBase& base = boss->enemyData->_EnemyData[0];
              return json{{"position", Vec(p->GetTransform().LocalPosition())},
                          {"state", static_cast<int>(p->characterState)},
                          {"scoreTime", gm->scoreTime},
                          {"grants", gm->requestGetLifePointCount},
                          {"lifePoint", gm->lifePoint},
                          {"bossRunSpeed", boss->runSpeed},
                          {"hardRunSpeed", ComputeBossStats(base, config.get(), 3).runSpeed},
                          {"practiceRunSpeed", ComputeBossStats(base, config.get(), 0).runSpeed}};
            }),
            0);
  json second = ReadJson(data.File("seen.json"));
  for (const auto& line : second["log"]) EXPECT_FALSE(line["error"].get<bool>()) << line["text"];
  ASSERT_EQ(CountLines(second, "Restored the saved game"), 1);
  const json& restored = second["restored"];
  ASSERT_TRUE(restored.is_object()) << restored;
  // Floats compared as the 32-bit values the game holds.
  for (const char* axis : {"x", "y", "z"})
    EXPECT_EQ(restored["position"][axis].get<float>(), player["position"][axis].get<float>()) << axis;
  EXPECT_EQ(restored["state"], 1);
  EXPECT_EQ(restored["scoreTime"].get<float>(), saved["GameManager"]["ScoreTime"].get<float>());
  EXPECT_EQ(restored["grants"], 1);
  EXPECT_EQ(restored["lifePoint"], 2);
  EXPECT_EQ(restored["bossRunSpeed"], restored["hardRunSpeed"]);
  EXPECT_NE(restored["bossRunSpeed"], restored["practiceRunSpeed"]);
  // Quitting the application in the house saved again: the body played on from
  // where it was put back (the collision controller did not snap it to the spawn).
  EXPECT_EQ(CountLines(second, "Saved the game"), 1);
  EXPECT_LT(Distance(ReadJson(saveFile)["Player"]["position"], player["position"]), 0.1f);
}

}  // namespace
