// The tester's panel: its tabs, its rows, and the jump each row starts.
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_hooks.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/io/json.hpp"
#include "platform/io/preferences.hpp"
#include "platform/scene/scene_manager.hpp"
#include "player/player_controller.hpp"
#include "tester/cheating_item.hpp"
#include "tester/cheating_manager.hpp"
#include "support/test_world.hpp"

namespace {

using wm::Vec3;

// Loads a small scene with three places and the tester's panel, then clicks its tabs and rows to
// see what they start. A tab decides which rows are listed; a row either teleports the player or
// raises the static CheatingItem signals, which the tests record in order. Component references in
// the JSON are object paths, so renaming or moving an object means changing each path that leads
// to it. The fixture installs process-wide preferences and audio settings before the scene loads,
// and undoes them afterwards.
const char* kPanel = R"({
 "name": "Cheats",
 "objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Places", "children": [
    {"name": "Hall", "position": [-9.9, 1.54, 1.08]},
    {"name": "Kitchen", "position": [4, 1.1, -6]},
    {"name": "Garage", "position": [12, 1.1, 8]}
  ]},
  {"name": "CheatPanel", "components": [
    {"type": "CheatingManager", "btnBack": "CheatPanel/Back", "pointToTele": "Places", "scrollHightScore": "CheatPanel/List",
     "tabLocations": "CheatPanel/TabPlaces", "tabProcesses": "CheatPanel/TabProcesses", "tabEmpty": "CheatPanel/TabEmpty"}],
   "children": [
    {"name": "Back", "components": [{"type": "Button"}]},
    {"name": "TabPlaces", "components": [{"type": "Button"}]},
    {"name": "TabProcesses", "components": [{"type": "Button"}]},
    {"name": "TabEmpty", "components": [{"type": "Button"}]},
    {"name": "List", "children": [
      {"name": "CheatingItem", "active": false,
       "components": [{"type": "Button"},
                      {"type": "CheatingItem", "txtStt": "CheatPanel/List/CheatingItem/Stt",
                       "txtName": "CheatPanel/List/CheatingItem/Name", "button": "CheatPanel/List/CheatingItem"}],
       "children": [{"name": "Stt", "components": [{"type": "Label"}]},
                    {"name": "Name", "components": [{"type": "Label"}]}]}
    ]}
  ]}
 ]
})";

class Cheats : public ::testing::Test {
 protected:
  Cheats() {
    wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
    wm::Preferences::Install(&prefs);
    // Parsed first so that the two prefabs can be appended as objects before the text goes to the
    // scene loader.
    wm::Json doc = wm::Json::parse(kPanel);
    doc["objects"].push_back({{"prefab", "Prefabs/UI/GameUI"}, {"name", "GameUI"}});
    // The floor is centred at y -0.5 and is 1 high, so its top is at 0 and the player starts just
    // above it. It reaches 20 units each way, which covers all three places.
    doc["objects"].push_back({{"prefab", "Prefabs/Player"}, {"name", "PLAYER"}, {"position", {0, 1.05, 0}}});
    w->GetSystem<wm::SceneManager>().LoadSceneFromJson("Cheats", doc.dump(), "cheats.json");
    panel = w->FindObjectOfType<CheatingManager>();
    player = w->FindObjectOfType<PlayerController>();
    w.Step(2);
  }
  // This body runs while the world still exists; the world is destroyed after it. The backend and
  // hooks are shared by the whole process, so leaving them set would carry over into later tests.
  ~Cheats() override {
    wm::Preferences::Install(nullptr);
    wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Auto);
    GameHooks::Reset();
  }
  // Joins each row's number and name, as in "2 Kitchen", so one comparison checks numbering, names
  // and order.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (CheatingItem* row : panel->Rows()) names.push_back(row->txtStt.Get()->text + " " + row->txtName.Get()->text);
    return names;
  }

  // Declared before the world, so it is destroyed after it.
  wm::PreferenceStore prefs{""};
  wm::test::TestWorld w;
  CheatingManager* panel = nullptr;
  PlayerController* player = nullptr;
};

TEST_F(Cheats, PlacesAreListedByNameAndARowTeleportsThePlayerAndClosesThePanel) {
  ASSERT_TRUE(panel && player);
  EXPECT_EQ(Names(), (std::vector<std::string>{"1 Hall", "2 Kitchen", "3 Garage"}));
  ASSERT_TRUE(panel->Rows()[1]->button.Get()->Click());
  w.Step();
  const Vec3 at = player->GetTransform().Position();
  // The kitchen is at (4, 1.1, -6), so x - 4 and z + 6 both come to about zero. Height is left out
  // because the player drops to the floor.
  EXPECT_LT(std::hypot(at.x - 4, at.z + 6), 0.01f) << "moved to the kitchen (and settled onto its floor)";
  EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
}

TEST_F(Cheats, TheRowNumberNotTheNameSelectsTheProcess) {
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->tabProcesses.Get()->Click());
  std::vector<std::string> order;
  // Declared after the list its callbacks write to, so it is destroyed first.
  wm::Subscriptions subs;
  // Rows 1 and 2 both teleport, so the target position is compared to tell them apart in the log.
  subs.Add(CheatingItem::OnTelePort, [&](Vec3 at) { order.push_back(at == CheatingItem::kStoneDoorPosition ? "tp stone door" : "tp"); });
  subs.Add(CheatingItem::OnOpenStoneDoorCheating, [&] { order.push_back("open stone door"); });
  subs.Add(CheatingItem::OnTurnOnAllCandle, [&] { order.push_back("candles"); });
  subs.Add(CheatingItem::OnActiveAllOutjaDesk, [&] { order.push_back("chairs"); });
  subs.Add(CheatingItem::OnPlayCutSceneGameOver, [&] { order.push_back("game over"); });
  subs.Add(CheatingItem::OnPlayCutSceneEndingBeta, [&] { order.push_back("ending"); });
  auto rows = panel->Rows();
  ASSERT_EQ(rows.size(), 6u);
  // Whatever the entry is called, row 2 opens the stone door after teleporting in front of it.
  rows[1]->txtName.Get()->text = "anything at all";
  for (CheatingItem* row : rows) row->MissionStart();
  // Six rows give seven entries because row 2 adds two, and the teleport must come before the door
  // opens.
  EXPECT_EQ(order, (std::vector<std::string>{"tp", "tp stone door", "open stone door", "candles", "chairs",
                                             "game over", "ending"}));
  order.clear();
  // 7 and 0 lie just outside the valid numbers 1 to 6.
  CheatingItem::StartProcess(7);
  CheatingItem::StartProcess(0);
  EXPECT_TRUE(order.empty()) << "other numbers do nothing";
}

TEST_F(Cheats, TheEmptyTabShowsNoRowsAndBackHidesThePanel) {
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->tabEmpty.Get()->Click());
  w.Step();
  EXPECT_TRUE(panel->Rows().empty());
  ASSERT_TRUE(panel->tabLocations.Get()->Click());
  // The rows are read straight after the click with no frame between, so the tab has to rebuild
  // its list at once, even after an empty one.
  EXPECT_EQ(panel->Rows().size(), 3u);
  ASSERT_TRUE(panel->btnBack.Get()->Click());
  EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
}

}  // namespace
