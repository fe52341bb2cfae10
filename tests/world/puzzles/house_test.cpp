// The real house, headless: where a new run's keys and tools land, the boss kept away until
// Mom is met, and the whole run solved by the solution walker.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "core/item_load.hpp"
#include "enemy/enemy_base.hpp"
#include "core/game_app.hpp"
#include "platform/app/application.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/resources.hpp"
#include "platform/scene/scene_manager.hpp"
#include "player/health_manager.hpp"
#include "player/player_controller.hpp"
#include "qa/solution_plan.hpp"
#include "qa/solution_route.hpp"
#include "qa/solution_run.hpp"
#include "quests/hints_data.hpp"
#include "quests/quest_manager.hpp"
#include "quests/quest_object.hpp"
#include "world/doors/lock_control.hpp"
#include "world/doors/stone_door.hpp"
#include "world/items/lighter.hpp"
#include "world/items/snow_globe_item.hpp"
#include "world/props/electric_box_control.hpp"
#include "world/props/glass_break.hpp"
#include "world/puzzles/candle_control.hpp"
#include "world/puzzles/ouija_chair.hpp"
#include "support/test_world.hpp"

namespace puzzles_test {
namespace {

const std::string kAssets = std::string(WM_SOURCE_DIR) + "/assets";

// Runs the house for `script` (timed commands) with `check` as the script's "check" command.
void RunHouse(uint64_t seed, const std::string& script, const std::string& prefs,
              const std::function<void(wm::World&, const std::vector<std::string>&)>& check) {
  wm::test::TempFolder data;
  std::ofstream(data.File("prefs.json")) << prefs;
  std::ofstream(data.File("script.txt")) << script;
  wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
  wm::AppOptions o = HeadlessGameOptions(data.Path(), kAssets, seed, 1.0f / 30);
  o.startScene = "GamePlay";
  o.scriptFile = data.File("script.txt");
  wm::Application app(o);
  const int status = app.Run([&](wm::World& world, wm::ScriptedInput& s) {
    PrepareGameWorld(world);
    s.AddCommand("check", [&world, &check](const std::vector<std::string>& a) {
      check(world, a);
      return true;
    });
  });
  wm::AssetFolder::Set(kAssets);
  wm::Resources::ClearCache();
  EXPECT_EQ(status, 0);
}

const char* kNewRun = R"({"GameMode": 1, "IsInitForFirstGame": 1, "IsLoadSaveToContinuesGame": 0})";

// Every slot a new run may put a key or tool in can be reached and used from the start, with
// every door as the run begins (locked ones closed): so no seed can make the run unsolvable.
// Over many seeds, each placed item lies on a slot of its own list, one item a slot.
TEST(HousePlacement, EverySlotIsReachableBeforeAnyKeyAndSeedsSpreadTheItemsOverThem) {
  std::map<std::string, std::set<std::string>> slotsSeen;  // item → slots it was placed on
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    bool checked = false;
    RunHouse(seed, "0.5 check\n0.6 quit\n", kNewRun, [&](wm::World& world, const std::vector<std::string>&) {
      checked = true;
      PlayerController* p = PlayerController::Instance.Get();
      ASSERT_NE(p, nullptr);
      const wm::Vec3 feet = p->GetTransform().Position() - wm::Vec3{0, 1.0f, 0};
      wm::GameObject* slots = world.Find("ItemPoints");
      ASSERT_NE(slots, nullptr);
      if (seed == 1) {
        for (size_t list = 0; list < 2; ++list)
          for (auto& slot : slots->Child(list)->Children()) {
            // The floor under the slot is reached with every door as the run begins.
            const wm::Vec3 at = slot->GetTransform().Position();
            EXPECT_TRUE(solution::Route(feet, {at.x, 0.54f, at.z})) << slot->Name();
          }
      }
      std::set<const wm::GameObject*> used;
      for (ItemLoad* item : world.FindObjectsOfType<ItemLoad>()) {
        const size_t list = static_cast<size_t>(item->modeLoadLevel);
        const wm::Vec3 at = item->GetTransform().Position();
        const wm::GameObject* on = nullptr;
        for (auto& slot : slots->Child(list)->Children())
          if (wm::Distance(slot->GetTransform().Position(), at) < 1e-3f) on = slot.get();
        ASSERT_NE(on, nullptr) << item->GetGameObject().Name() << " is on no slot of its list";
        EXPECT_TRUE(used.insert(on).second) << "two items on " << on->Name();
        slotsSeen[item->GetGameObject().Name()].insert(on->Name());
        EXPECT_TRUE(solution::FindStandPoint(feet, item->GetGameObject(), 1.92f, 2.4f, 55, &p->GetGameObject()))
            << item->GetGameObject().Name() << " on " << on->Name() << " cannot be reached from the start";
      }
    });
    EXPECT_TRUE(checked);
  }
  // The choice is spread: over 40 seeds every item met several slots.
  ASSERT_EQ(slotsSeen.size(), 6u);
  for (auto& [item, slots] : slotsSeen) EXPECT_GE(slots.size(), 3u) << item;
}

// Every hint group stands for something in the house: a group whose quests no object carries
// never lights up on the hint screen.
TEST(HouseQuests, EveryHintGroupHasAnObjectInTheHouse) {
  bool checked = false;
  RunHouse(1, "0.5 check\n0.6 quit\n", kNewRun, [&](wm::World& world, const std::vector<std::string>&) {
    checked = true;
    std::set<int> carried;
    for (QuestObject* q : world.FindObjectsOfType<QuestObject>(true)) carried.insert(q->questID);
    auto hints = wm::Resources::Load<HintsData>("ScriptableObject/HintsData");
    ASSERT_TRUE(hints);
    for (const HintsDatabase& group : hints->Data) {
      bool found = false;
      for (const auto& content : group.contents) found |= carried.count(content.id) > 0;
      EXPECT_TRUE(found) << "no object in the house carries a quest of the hint group " << group.name;
    }
  });
  EXPECT_TRUE(checked);
}

// A hint group is shown solved when its puzzle is, not when one of its parts is done: the steps
// of each puzzle in the house, as the player's uses make them (a group is solved once any of
// its entries is, so no step but the last may complete any of them).
TEST(HouseQuests, EachHintGroupIsSolvedWithItsPuzzleAndNotBefore) {
  bool checked = false;
  RunHouse(1, "0.5 check\n0.6 quit\n", kNewRun, [&](wm::World& world, const std::vector<std::string>&) {
    checked = true;
    QuestManager* quests = QuestManager::Instance();
    ASSERT_NE(quests, nullptr);
    auto group = [&](const std::string& name) {
      for (size_t i = 0; i < quests->data->Data.size(); ++i)
        if (quests->data->Data[i].name == name) return int32_t(i);
      ADD_FAILURE() << "no hint group " << name;
      return int32_t(-1);
    };
    auto item = [&](const std::string& name) -> wm::GameObject* {
      for (ItemBase* i : world.FindObjectsOfType<ItemBase>(true))
        if (i->GetGameObject().Name() == name) return &i->GetGameObject();
      ADD_FAILURE() << "no item " << name;
      return nullptr;
    };
    auto named = [&](const std::string& name) { return &world.CreateObject(name); };  // a stand-in the use only checks by name
    wm::Transform* hand = &world.CreateObject("Hand").GetTransform();  // where a taken item is held
    auto use = [hand](wm::Component* on, wm::GameObject* with) { dynamic_cast<IUse*>(on)->Use(with, hand, nullptr); };
    wm::GameObject* lighter = &world.FindObjectOfType<Lighter>(true)->GetGameObject();
    std::vector<OuijaChair*> chairs = world.FindObjectsOfType<OuijaChair>(true);
    std::vector<CandleControl*> candles = world.FindObjectsOfType<CandleControl>(true);
    ASSERT_EQ(chairs.size(), 4u);
    ASSERT_EQ(candles.size(), 3u);

    struct Puzzle {
      std::string group;
      std::vector<std::function<void()>> steps;  // the last one solves it
    };
    const std::vector<Puzzle> puzzles = {
        {"OuijaTable", {[&] { use(chairs[0], named(chairs[0]->requireItemName)); },
                        [&] { use(candles[0], lighter); },
                        [&] { for (auto* c : candles) use(c, lighter); },
                        [&] { for (auto* c : chairs) if (!c->isActive) use(c, named(c->requireItemName)); }}},
        {"GoatHead", {[&] { use(world.Find("House/Bathroom/Mirror")->GetComponent<GlassBreak>(), item("Hammer")); },
                      [&] { world.FindObjectOfType<StoneDoor>()->UnlockDoor(); }}},  // as the finished head does
        {"SnowGlobe", {[&] { use(world.FindObjectOfType<SnowGlobeItem>(true), item("Wrench")); }}},
        {"Garage", {[&] { world.FindObjectOfType<ElectricBoxControl>()->Interact(item("CutterKit")); },
                    [&] { use(world.Find("Doors/DoorGarage")->GetComponent<DoorController>(), item("GarageKey")); }}},
        {"RitualRoom", {[&] { use(world.FindObjectOfType<LockControl>(true), item("BloodKey")); }}},
    };
    for (const Puzzle& p : puzzles) {
      const int32_t g = group(p.group);
      for (size_t i = 0; i < p.steps.size(); ++i) {
        EXPECT_FALSE(quests->CheckQuestComplete(g)) << p.group << " solved before step " << i;
        p.steps[i]();
      }
      EXPECT_TRUE(quests->CheckQuestComplete(g)) << p.group << " not solved by its last step";
    }
  });
  EXPECT_TRUE(checked);
}

// Mom is not in the house before she is met: an idle player in the hall is never attacked;
// the meet-mom spot brings her in.
TEST(HouseBoss, AnIdlePlayerIsLeftAloneUntilMomIsMet) {
  std::vector<std::string> notes;
  RunHouse(3, "60 check idle\n60 joystick 0 1\n61 joystick 0 0\n62 click MeetMomCutScene/Scene/SkipButton\n63 check met\n63.1 quit\n",
           R"({"GameMode": 4, "IsInitForFirstGame": 1, "IsLoadSaveToContinuesGame": 0})",
           [&](wm::World& world, const std::vector<std::string>& a) {
             const auto* health = world.FindObjectOfType<HealthManager>();
             notes.push_back(a.at(0) + " bosses=" + std::to_string(world.FindObjectsOfType<EnemyBase>().size()) +
                             " health=" + std::to_string(health ? static_cast<int>(health->Health) : -1));
           });
  EXPECT_EQ(notes, (std::vector<std::string>{"idle bosses=0 health=100", "met bosses=1 health=100"}));
}

// The crawl into the locked bathroom counts as done from inside only: taken up again after a
// chase broke it off on the far side, it does not crawl back out.
TEST(SolutionWalk, TheCrawlIntoTheBathroomIsDoneFromInsideOnly) {
  std::vector<std::pair<std::string, bool>> seen;
  RunHouse(1, "0.5 check\n0.6 quit\n", kNewRun, [&](wm::World& world, const std::vector<std::string>&) {
    PlayerController* p = PlayerController::Instance.Get();
    ASSERT_NE(p, nullptr);
    const std::vector<solution::Step> plan = solution::HousePlan();
    auto crawl = std::find_if(plan.begin(), plan.end(), [](const solution::Step& s) { return s.what == solution::Step::Do::Crawl; });
    ASSERT_NE(crawl, plan.end());
    ASSERT_TRUE(crawl->done);
    for (const auto& [where, at] : {std::pair<std::string, wm::Vec3>{"corridor", {-3, 1.56f, -2}}, {"bathroom", {-3, 1.56f, -6}}}) {
      p->GetTransform().SetPosition(at);
      seen.emplace_back(where, crawl->done(world));
    }
  });
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"corridor", false}, {"bathroom", true}}));
}

// The whole run, from the first key to the blood key, as a player would play it. (The tool
// solution_walk plays 21 seeds; three here keep the suite short.)
TEST(SolutionWalk, NewRunsAreSolvedFromTheFirstKeyToTheBloodKey) {
  for (uint64_t seed : {1u, 8u, 16u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    solution::RunResult r = solution::RunHouse(seed, kAssets);
    wm::AssetFolder::Set(kAssets);
    wm::Resources::ClearCache();
    EXPECT_TRUE(r.finished) << r.failure;
    EXPECT_EQ(r.stepsDone, r.stepsTotal);
    ASSERT_FALSE(r.log.empty());
    EXPECT_EQ(r.log.back().rfind("open the ritual-room lock", 0), 0u) << r.log.back();
    // With the boss kept out, a dropped item's noise has nobody to reach: logged, as it should be.
    for (const auto& e : r.errors)
      if (e.find("no enemy in the scene to hear it") == std::string::npos) ADD_FAILURE() << e;
  }
}

}  // namespace
}  // namespace puzzles_test
