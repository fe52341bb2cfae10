// The Ouija table with its candles and chairs: completion in either order, the dimming
// flicker, refusals, the tester's jumps and the records of all three.
#include <gtest/gtest.h>

#include "platform/io/resources.hpp"
#include "puzzle_world.hpp"
#include "tester/cheating_item.hpp"
#include "quests/quest_object.hpp"
#include "world/items/item_base.hpp"
#include "world/items/lighter.hpp"
#include "world/puzzles/candle_control.hpp"
#include "world/puzzles/ouija_chair.hpp"
#include "world/puzzles/ouija_table.hpp"

namespace puzzles_test {
namespace {

// Builds a table with three candles and four chairs, plays the items on them by calling Use
// directly, and reads the outcome from public fields. Candles and chairs share one table, which
// keeps the two counters and completes once it has three candles and four items. Build must run
// before the helpers, and a test that builds again unloads the old scene first. Records go through
// the base fixture's source map, filled by hand from OnSave and read back by OnLoad. The position
// of a name in this list is also the chair's index in FillChair.
const char* const kChairItems[] = {"MandyDoll", "RabbitDoll", "MusicBox", "SnowGlobe"};

class Ouija : public PuzzleWorld {
 protected:
  // A table with two lamps, three candles and four chairs. A second scene load builds the
  // same names again, for the records.
  void Build() {
    w->CreateScene("House");
    wm::GameObject& t = w.Create("OuijaTable");
    table = &t.AddComponent<OuijaTable>();
    t.AddComponent<QuestObject>();
    table->defaultInsensity = 2;
    for (const char* name : {"LampA", "LampB"}) table->lightGroup.push_back(&w.Create(name, &t).AddComponent<wm::Light>());
    wm::Light& candleLight = w.Create("CandleLight", &t).AddComponent<wm::Light>();
    candleLight.SetEnabled(false);
    table->lightCandle = &candleLight;
    auto controller = wm::Asset<wm::AnimatorController>(
        wm::Resources::Load<wm::AnimatorController>("Animation/OuijaRevealController"), "Animation/OuijaRevealController");
    table->ouijaAnim = &w.Create("Board", &t).AddComponent<wm::Animator>();
    table->ouijaClosetTableAnim = &w.Create("ClosetTable").AddComponent<wm::Animator>();
    table->ouijaAnim->SetController(controller);
    table->ouijaClosetTableAnim->SetController(controller);
    wm::GameObject& cut = w.Create("CutSceneBloodKey");
    cut.SetActive(false);
    table->cutSceneBloodKey = &cut;

    candles.clear();
    chairs.clear();
    for (int i = 0; i < 3; ++i) {
      wm::GameObject& c = w.Create("Candle" + std::to_string(i));
      w.Create("Wax", &c);
      wm::GameObject& fire = w.Create("Fire", &c);
      fire.SetActive(false);
      c.AddComponent<QuestObject>();
      CandleControl& candle = c.AddComponent<CandleControl>();
      candle.ouijaTable = table;
      candle.Fire = &fire;
      candles.push_back(&candle);
    }
    for (const char* item : kChairItems) {
      wm::GameObject& c = w.Create(std::string("Chair") + item);
      wm::GameObject& display = w.Create("Display", &c);
      display.SetActive(false);
      c.AddComponent<QuestObject>();
      auto& box = c.AddComponent<wm::BoxCollider>();
      OuijaChair& chair = c.AddComponent<OuijaChair>();
      chair.itemDisplay = &display;
      chair.requireItemName = item;
      chair.boxCollider = &box;
      chair.ouijaTable = table;
      chair.helpText = "InteractiveOuijaChair";
      chairs.push_back(&chair);
    }
    lighter = &MakeItem<Lighter>("Lighter").GetGameObject();
    w.Step();
  }
  void LightCandle(int i) { EXPECT_EQ(candles[i]->Use(lighter, nullptr, nullptr), lighter); }
  void FillChair(int i) {
    wm::GameObject& item = MakeItem<ItemBase>(kChairItems[i]).GetGameObject();
    chairs[i]->Use(&item, nullptr, nullptr);
  }
  bool Revealed() const { return table->ouijaAnim->GetBool("isShow") && table->ouijaClosetTableAnim->GetBool("isShow"); }

  OuijaTable* table = nullptr;
  std::vector<CandleControl*> candles;
  std::vector<OuijaChair*> chairs;
  wm::GameObject* lighter = nullptr;
};

TEST_F(Ouija, TheLastCandleOrChairCompletesTheTableOnce) {
  for (bool candlesFirst : {true, false}) {
    SCOPED_TRACE(candlesFirst ? "candles first" : "chairs first");
    w->UnloadScenes();
    ClearEvents();
    Build();
    auto candlesStep = [&] { for (int i : {2, 0, 1}) LightCandle(i); };
    auto chairsStep = [&] { for (int i : {3, 1, 0, 2}) FillChair(i); };
    auto questDone = [](wm::Component* c) { return c->GetGameObject().GetComponent<QuestObject>()->isCompleteQuest; };
    if (candlesFirst) candlesStep(); else chairsStep();
    EXPECT_FALSE(table->isComplete);
    EXPECT_FALSE(questDone(table));
    EXPECT_FALSE(table->cutSceneBloodKey->ActiveSelf());
    if (candlesFirst) chairsStep(); else candlesStep();
    EXPECT_TRUE(table->isComplete);
    EXPECT_TRUE(table->cutSceneBloodKey->ActiveSelf());
    EXPECT_TRUE(Revealed());
    EXPECT_TRUE(table->lightCandle->Enabled());
    EXPECT_EQ(table->numOfCandle, 3);
    EXPECT_EQ(table->numOfItem, 4);
    // The table's quest is done with the table, not a chair's or a candle's (each of those only
    // opens the hint group); every chair's analytics event went out.
    EXPECT_TRUE(questDone(table));
    for (auto* c : candles) EXPECT_FALSE(questDone(c));
    for (auto* c : chairs) EXPECT_FALSE(questDone(c));
    EXPECT_EQ(Events(), (std::vector<std::string>{"SnowGlobe", "RabbitDoll", "MandyDoll", "MusicBox"}));
  }
}

TEST_F(Ouija, CandlesBurnOnlyForTheLighterAndCountOnce) {
  Build();
  wm::GameObject& hammer = MakeItem<ItemBase>("Hammer").GetGameObject();
  EXPECT_EQ(candles[0]->Use(&hammer, nullptr, nullptr), &hammer);
  EXPECT_EQ(candles[0]->Use(nullptr, nullptr, nullptr), nullptr);
  EXPECT_FALSE(candles[0]->isActive);
  EXPECT_FALSE(HelpShown());  // an unlit candle says nothing
  const wm::Ref<wm::GameObject> held = lighter;
  LightCandle(0);
  LightCandle(0);
  LightCandle(1);
  w.Step();  // a destroy only marks: the sweep at the frame's end takes it
  ASSERT_NE(held.Get(), nullptr) << "the lighter is used up";  // the lighter is kept
  EXPECT_NE(held->GetComponent<Lighter>(), nullptr);
  EXPECT_TRUE(candles[0]->isActive);
  EXPECT_EQ(table->numOfCandle, 2);
  EXPECT_TRUE(candles[0]->Fire->ActiveSelf());
  EXPECT_EQ(candles[0]->GetGameObject().Layer(), CandleControl::kLitCandleLayer);
  EXPECT_EQ(candles[0]->GetGameObject().Child(0)->Layer(), CandleControl::kLitCandleLayer);
}

TEST_F(Ouija, AChairRefusesAnyOtherObjectWithItsHelpText) {
  Build();
  // The second name differs from the required "MandyDoll" only in case, and the third is right for
  // chair 1 but not for chair 0.
  for (const char* name : {"Hammer", "mandyDoll", "RabbitDoll"}) {
    SCOPED_TRACE(name);
    wm::GameObject& wrong = MakeItem<ItemBase>(name).GetGameObject();
    // Hiding the box by hand makes each pass prove that its own refusal showed the help again.
    help->GetGameObject().Parent()->SetActive(false);
    EXPECT_EQ(chairs[0]->Use(&wrong, nullptr, nullptr), &wrong);
    w.Step();
    EXPECT_TRUE(HelpShown());
    EXPECT_FALSE(chairs[0]->isActive);
    EXPECT_TRUE(wrong.GetComponent<ItemBase>() != nullptr);
    EXPECT_NE(w->Find(name), nullptr);  // still in the player's hand, not taken
  }
  EXPECT_EQ(table->numOfItem, 0);
  // At 0.05 s a frame this is 202 frames, just past ten seconds, by which time the help box has to
  // be hidden again.
  Wait(10.1f);
  EXPECT_FALSE(HelpShown());
  // Once filled, the chair takes nothing more and cannot be aimed at.
  FillChair(0);
  w.Step();
  EXPECT_FALSE(chairs[0]->boxCollider->Enabled());
  EXPECT_TRUE(chairs[0]->itemDisplay->ActiveSelf());
  EXPECT_EQ(w->Find("MandyDoll"), nullptr);  // dropped on the chair and destroyed
}

TEST_F(Ouija, EachChairDimsTheLightsAfterAFlicker) {
  Build();
  FillChair(0);
  // The flicker starts inside Use: lights off at once, on by 0.2 s, off by 0.4 s, and on at the
  // new intensity by 0.65 s. That total is why the later waits are 0.65 s.
  EXPECT_FALSE(table->lightGroup[0]->Enabled());
  Wait(0.2f);
  EXPECT_TRUE(table->lightGroup[0]->Enabled());
  Wait(0.2f);
  EXPECT_FALSE(table->lightGroup[0]->Enabled());
  Wait(0.25f);
  EXPECT_TRUE(table->lightGroup[1]->Enabled());
  EXPECT_FLOAT_EQ(table->lightGroup[1]->intensity, 2 * 0.8f);
  FillChair(1);
  Wait(0.65f);
  // The factors multiply: the second chair's 0.6 applies to the already dimmed 1.6, not to the
  // base of 2.
  EXPECT_FLOAT_EQ(table->lightGroup[0]->intensity, 2 * 0.8f * 0.6f);
  // Completion resets them; the last chair's flicker still applies its factor afterwards.
  for (int i = 0; i < 3; ++i) LightCandle(i);
  FillChair(2);
  // The third flicker has to end before the last chair starts another, or the two would overlap in
  // the checks below.
  Wait(0.65f);
  FillChair(3);
  EXPECT_TRUE(table->isComplete);
  EXPECT_FLOAT_EQ(table->lightGroup[0]->intensity, 2);
  EXPECT_FALSE(table->lightGroup[0]->Enabled());
  Wait(0.65f);
  EXPECT_TRUE(table->lightGroup[0]->Enabled());
  // The fourth factor works on the intensity completion has just reset, so 2 * 0.4 = 0.8 with
  // nothing left of the earlier dimming.
  EXPECT_FLOAT_EQ(table->lightGroup[0]->intensity, 2 * 0.4f);
}

TEST_F(Ouija, TheTestersJumpsFillEveryChairAndCandleWithoutTheirQuests) {
  Build();
  // A chair without a display is left alone (and cannot be aimed at).
  wm::GameObject& bare = w->CreateDormantObject("ChairBare", nullptr, w->ActiveScene());
  auto& bareBox = bare.AddComponent<wm::BoxCollider>();
  OuijaChair& bareChair = bare.AddComponent<OuijaChair>();
  bareChair.boxCollider = &bareBox;
  bareChair.ouijaTable = table;
  w->Activate(bare);
  w.Step();
  LightCandle(1);
  CheatingItem::OnTurnOnAllCandle.Raise();
  EXPECT_EQ(table->numOfCandle, 4);  // the lit one counts again
  CheatingItem::OnActiveAllOutjaDesk.Raise();
  EXPECT_EQ(table->numOfItem, 4);
  EXPECT_TRUE(table->isComplete);
  EXPECT_FALSE(bareChair.isActive);
  EXPECT_FALSE(bareBox.Enabled());
  for (auto* c : chairs) {
    EXPECT_TRUE(c->isActive);
    EXPECT_TRUE(c->itemDisplay->ActiveSelf());
    EXPECT_FALSE(c->GetGameObject().GetComponent<QuestObject>()->isCompleteQuest);
  }
  for (auto* c : candles) EXPECT_FALSE(c->GetGameObject().GetComponent<QuestObject>()->isCompleteQuest);
  EXPECT_TRUE(table->GetGameObject().GetComponent<QuestObject>()->isCompleteQuest);  // the jumps complete the table
}

TEST_F(Ouija, RecordsRestoreTheTableChairsAndCandles) {
  Build();
  for (int i = 0; i < 3; ++i) LightCandle(i);
  for (int i = 0; i < 4; ++i) FillChair(i);
  table->isComplete = false;  // a save taken between the last use and the check
  EXPECT_EQ(chairs[1]->GetKey(), "ChairRabbitDoll_RabbitDoll");
  // Stands in for a save: each object's record is stored under its own key, where OnLoad looks for
  // it.
  for (ISaveable* s : std::vector<ISaveable*>{table, chairs[0], chairs[1], chairs[2], chairs[3], candles[0], candles[1], candles[2]})
    source.records[s->GetKey()] = *s->OnSave();
  source.records.erase(chairs[3]->GetKey());  // one chair without a record keeps its scene state
  EXPECT_EQ(source.records["OuijaTable"].Fields().size(), 3u);

  w->UnloadScenes();
  Build();
  for (auto* c : candles) c->OnLoad();
  for (auto* c : chairs) c->OnLoad();
  table->OnLoad();
  // The table's record was saved with isComplete false, so this can only come from the loaded
  // counters.
  EXPECT_TRUE(table->isComplete);  // three candles and four chairs complete it on load
  EXPECT_TRUE(table->cutSceneBloodKey->ActiveSelf());
  EXPECT_TRUE(table->lightCandle->Enabled());
  // The count comes from the table's record, not from counting filled chairs: it is 4 although
  // chair 3 had no record and stays empty.
  EXPECT_EQ(table->numOfItem, 4);
  for (auto* c : candles) EXPECT_TRUE(c->Fire->ActiveSelf());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(chairs[i]->itemDisplay->ActiveSelf());
  EXPECT_FALSE(chairs[3]->isActive);
  EXPECT_FALSE(chairs[3]->itemDisplay->ActiveSelf());
  // Nothing to load: the scene state stays.
  source.records.clear();
  w->UnloadScenes();
  Build();
  table->OnLoad();
  candles[0]->OnLoad();
  EXPECT_FALSE(table->isComplete);
  EXPECT_FALSE(candles[0]->Fire->ActiveSelf());
}

}  // namespace
}  // namespace puzzles_test
