#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "enemy/enemy_base.hpp"
#include "services/analytics_controller.hpp"
#include "platform/app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/io/json.hpp"
#include "platform/io/resources.hpp"
#include "platform/services/analytics_store.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/ui/widgets.hpp"
#include "services/game_services_manager.hpp"
#include "support/test_world.hpp"
#include "world/doors/door_out_door.hpp"

namespace {

// The whole front of the game, headless: start-up, the menu, Hard, the walk in
// through the front door, play, quit to the menu with saving, continue, the
// end of the story, and the time on the Hard leaderboard.
TEST(FrontRun, HardRunSavedContinuedFinishedAndOnTheBoard) {
  wm::test::TempFolder data;
  std::ofstream(data.File("prefs.json")) << R"({"IsInitForFirstGame": 1, "GameMode": 1, "LifePoint": 1})";
  std::ofstream(data.File("run.txt")) << R"(
3.0 click NewGameButton
3.3 toggle MainMenu/UIGameMode/Panel/HardMode
3.6 click MainMenu/UIGameMode/Panel/PlayButton
5.0 open Path/FrontDoor
12.0 click GameUI/GamePanel/PauseButton
12.3 click GameUI/PausePanel/QuitButton
12.6 click GameUI/PopupConfirm/YesButton
17.0 click MainMenu/Left/ContinueButton
24.0 finish
25.0 quit
)";
  wm::AppOptions o;
  o.headless = true;
  o.dataDir = data.Path();
  o.assetsDir = std::string(WM_SOURCE_DIR) + "/assets";
  o.seed = 5;
  o.startScene = "Startup";
  o.fixedDt = 1.0f / 60;
  o.frames = 60 * 40;
  o.scriptFile = data.File("run.txt");
  wm::LogCapture log;
  float timeAtSave = -1, timeAtFinish = -1;
  const std::string savePath = data.File("Wraithmoor/Data/SavedGame/Gamedata.json");
  auto ReadSave = [&] {
    std::ifstream in(savePath);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  std::string saveAtFinish;
  int status;
  {
    wm::Application app(o);
    status = app.Run([&](wm::World& world, wm::ScriptedInput& script) {
      script.AddCommand("toggle", [&world](const std::vector<std::string>& a) {
        wm::GameObject* t = a.size() == 1 ? world.Find(a[0]) : nullptr;
        return t && t->GetComponent<wm::Toggle>() && t->GetComponent<wm::Toggle>()->Click();
      });
      // The player at the front door presses use.
      script.AddCommand("open", [&world](const std::vector<std::string>& a) {
        wm::GameObject* d = a.size() == 1 ? world.Find(a[0]) : nullptr;
        auto* door = d ? d->GetComponentInChildren<DoorOutDoor>() : nullptr;
        if (door) door->Use(nullptr, nullptr, nullptr);
        return door != nullptr;
      });
      // The end of the story, as the ending cutscene's signal reaches GameManager.
      script.AddCommand("finish", [&](const std::vector<std::string>&) {
        GameManager* gm = GameManager::_instance.Get();
        if (!gm) return false;
        timeAtFinish = gm->scoreTime;
        saveAtFinish = ReadSave();
        gm->OnEndingCutSceneProcess();
        return true;
      });
      world.OnSceneLoaded.Subscribe([&](wm::Scene& s) {
        // The analytics service answers its check on a thread; a run of fixed frames can outpace it,
        // and what is sent before it is ready is dropped. The menu waits for it here, as long as a
        // loaded machine may take (2 s was seen to run out while the whole suite ran).
        if (s.Name() == "OUTDOOR")
          for (int i = 0; i < 5000; ++i) {
            AnalyticsController* a = AnalyticsController::Instance();
            if (!a || a->analyticsInitialized) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          }
        // This run is about the front of the game: Mom stays where she is.
        if (s.Name() == "GamePlay")
          for (EnemyBase* boss : world.FindObjectsOfType<EnemyBase>()) boss->GetGameObject().SetActive(false);
        if (s.Name() == "OUTDOOR" && timeAtSave < 0 && timeAtFinish < 0)
          if (GameManager* gm = GameManager::_instance.Get(); gm && gm->isSceneGameplay) timeAtSave = gm->scoreTime;
      }).Release();
    });
    wm::Resources::ClearCache();
  }
  ASSERT_EQ(status, 0);
  for (const auto& line : log.Lines()) EXPECT_NE(line.level, wm::LogLevel::Error) << line.text;
  EXPECT_TRUE(log.Contains("New run in mode 3"));
  EXPECT_TRUE(log.Contains("Main menu: continuing the saved run"));
  ASSERT_GT(timeAtFinish, 10.0f);  // outdoor and house time, carried through the save
  // Quitting after the ending saves nothing (a continue would replay a finished run) and
  // withdraws the continue.
  EXPECT_FALSE(saveAtFinish.empty());
  EXPECT_EQ(ReadSave(), saveAtFinish);
  const wm::Json prefs = wm::Json::parse(std::ifstream(data.File("prefs.json")));
  EXPECT_EQ(prefs.value("HasSaveGame", 0), 0) << prefs.dump();

  // The leaderboard file holds the run's whole seconds on Hard.
  wm::GameServices::Install(nullptr);
  wm::LocalGameServices board({.databasePath = data.File("services/leaderboards.sqlite")});
  board.Initialize(nullptr);
  std::vector<wm::ScoreEntry> hard;
  board.LoadScores("ldb_hard", [&](const wm::ServiceError&, std::vector<wm::ScoreEntry> s) { hard = std::move(s); });
  board.Flush();
  board.Poll();
  ASSERT_EQ(hard.size(), 1u);
  EXPECT_EQ(hard[0].score, int64_t(timeAtFinish));

  // The analytics events of the run, in the local store.
  std::vector<std::string> events;
  for (const auto& f : wm::AnalyticsStore::Files(data.File("analytics"))) {
    std::ifstream in(f);
    for (std::string l; std::getline(in, l);)
      if (l.find("\"kind\":\"event\"") != std::string::npos) {
        auto at = l.find("\"name\":\"") + 8;
        events.push_back(l.substr(at, l.find('"', at) - at));
      }
  }
  for (const char* e : {"hard_mode", "in_door_open", "finish_game"})
    EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << e;
}

}  // namespace
