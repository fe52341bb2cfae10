// Hint groups over the quest flags of a scene's objects: activation on first use, checks,
// the new-hint signal and the quest records.
#include <gtest/gtest.h>

#include "audio/audio_manager.hpp"
#include "platform/io/json.hpp"
#include "platform/scene/scene_builder.hpp"
#include "quests/quest_manager.hpp"
#include "save/save_record_source.hpp"
#include "support/test_world.hpp"

namespace {

// Keeps records in memory by key. An unknown key gives nullopt, which stands for a save without
// that record, and a known one gives a copy, so loading cannot alter what the test stored.
class Records : public ISaveRecordSource {
 public:
  std::optional<SaveRecord> LoadGameDataByKey(const std::string& key) override {
    auto it = records.find(key);
    return it == records.end() ? std::nullopt : std::optional<SaveRecord>(it->second);
  }
  std::map<std::string, SaveRecord> records;
};

// Groups: 0 = {1, 2}, 1 = {3}, 2 = {} , 3 = {2} (quest 2 is listed twice: the first group wins).
class Quests : public ::testing::Test {
 protected:
  // Builds the hint groups by hand, then the scene. The order matters: references are resolved
  // once the objects exist, the roots are activated after that, and only then is the manager
  // fetched and given its groups. Subscribing comes last, so signals counts only what the test
  // causes.
  void SetUp() override {
    auto hints = std::make_shared<HintsData>();
    hints->Data = {{.title = "A", .contents = {{.id = 1}, {.id = 2}}},
                   {.title = "B", .contents = {{.id = 3}}},
                   {.title = "Empty"},
                   {.title = "Again", .contents = {{.id = 2}}}};
    wm::SceneBuilder builder(w.world(), "quests.json");
    w->CreateScene("Test");
    // The component goes by two type names here, and Q finds both as QuestObject. Door and
    // DoorTwin share number 2 to tell the first object of a number from a later one. Glass is
    // inactive, Chair has 0 for no quest, and Stray's 9 is in no group.
    builder.BuildScene(wm::Json::parse(R"({"objects": [
      {"name": "Key", "components": [{"type": "QuestObject", "questID": 1}]},
      {"name": "Door", "components": [{"type": "QuestObject", "questID": 2}],
       "children": [{"name": "Leaf"}]},
      {"name": "DoorTwin", "components": [{"type": "IQuestObject", "questID": 2}]},
      {"name": "Glass", "active": false, "components": [{"type": "IQuestObject", "questID": 3}]},
      {"name": "Chair", "components": [{"type": "QuestObject", "questID": 0}]},
      {"name": "Stray", "components": [{"type": "QuestObject", "questID": 9}]},
      {"name": "Plain"},
      {"name": "Quests", "components": [{"type": "QuestManager"}]}]})"),
                       *w->ActiveScene());
    builder.ResolveReferences();
    w->Activate(builder.Roots());
    manager = QuestManager::Instance();
    ASSERT_TRUE(manager);
    manager->data = wm::Asset<HintsData>(hints, "test");
    sub = QuestManager::OnHasNewHint.Subscribe([this] { ++signals; });
  }
  // OnHasNewHint is static and outlives the fixture, and the handler holds this, so it is
  // disconnected before the fixture goes. The record source is a local of the test, so its pointer
  // must not stay behind either.
  void TearDown() override {
    sub.Disconnect();
    ISaveRecordSource::SetCurrent(nullptr);
  }
  QuestObject& Q(const char* name) { return *w->ActiveScene()->Find(name)->GetComponent<QuestObject>(); }

  wm::test::TestWorld w;
  QuestManager* manager = nullptr;
  int signals = 0;
  wm::Connection sub;
};

TEST_F(Quests, FirstUseActivatesTheWholeGroupOnceAndThroughAChildToo) {
  // Leaf has no quest, so Door's number 2 is used. The first group listing it is group 0 = {1, 2},
  // which marks Key and Door and selects 0, and group 3 is passed over.
  QuestManager::ActivateOnUse(*w->ActiveScene()->Find("Door/Leaf"));  // the quest sits on the parent
  EXPECT_EQ(signals, 1);
  EXPECT_EQ(manager->selectingID, 0);
  EXPECT_TRUE(Q("Key").isShowHintActive);
  EXPECT_TRUE(Q("Door").isShowHintActive);
  EXPECT_FALSE(Q("DoorTwin").isShowHintActive);  // only the first object of a number is marked
  EXPECT_NE(Q("Door").TimeActive, SaveDateTime{});
  EXPECT_EQ(Q("Key").TimeActive, SaveDateTime{});  // written on the used object only

  // Key was never used itself, but Door's use has already marked it, and that flag is what
  // prevents a second signal.
  QuestManager::ActivateOnUse(*w->ActiveScene()->Find("Key"));
  EXPECT_EQ(signals, 1);  // already active: nothing more
  EXPECT_TRUE(manager->CheckQuestActive(0));
  EXPECT_FALSE(manager->CheckQuestActive(1));
}

TEST_F(Quests, NothingActivatesForNoQuestACompleteOneOrAnObjectWithoutQuest) {
  Q("Key").isCompleteQuest = true;
  // Chair has number 0, Key is already complete and Plain has no quest component. Door shares
  // Key's group, so it would have been marked had Key's use gone through.
  for (const char* name : {"Chair", "Key", "Plain"}) QuestManager::ActivateOnUse(*w->ActiveScene()->Find(name));
  EXPECT_EQ(signals, 0);
  EXPECT_FALSE(Q("Door").isShowHintActive);
}

TEST_F(Quests, ANumberNoGroupListsMarksNothingSoEveryUseSignalsAgain) {
  // The flag that stops repeated signals is set only through a group. Number 9 is in none, so the
  // second use looks like a first one again.
  QuestManager::ActivateOnUse(*w->ActiveScene()->Find("Stray"));
  QuestManager::ActivateOnUse(*w->ActiveScene()->Find("Stray"));
  EXPECT_EQ(signals, 2);
  EXPECT_FALSE(Q("Stray").isShowHintActive);
  EXPECT_EQ(manager->selectingID, 0);
}

TEST_F(Quests, AGroupIsCompleteWhenAnyEntryHasACompleteObjectInactiveOnesCount) {
  struct Case { int group; bool complete; };
  EXPECT_FALSE(manager->CheckQuestComplete(0));
  // One object is enough for a group. DoorTwin completes entry 2 and with it groups 0 and 3,
  // though Key and Door are still open, and Glass completes group 1. Activation differs: it marks
  // only the first object of a number.
  Q("DoorTwin").isCompleteQuest = true;  // the second object of entry 2
  Q("Glass").isCompleteQuest = true;     // in an inactive object
  for (Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, true}})
    EXPECT_EQ(manager->CheckQuestComplete(c.group), c.complete) << c.group;
  // Group 2 has no entries, so there is nothing that could make it active or complete.
  EXPECT_FALSE(manager->CheckQuestActive(2));  // an empty group is never active
  EXPECT_EQ(manager->FindQuestObject(3), &Q("Glass"));
  EXPECT_EQ(manager->FindQuestObject(7), nullptr);
}

TEST_F(Quests, RecordsRoundTripAndAMissingRecordKeepsTheSceneFlags) {
  QuestObject& key = Q("Key");
  key.isShowHintActive = true;
  // Any time other than the empty one will do, so that a lost TimeActive shows up after loading.
  key.TimeActive = std::chrono::system_clock::now();
  std::optional<SaveRecord> saved = key.OnSave();
  ASSERT_TRUE(saved);
  // The key is made from the object's name, so renaming an object in a scene cuts it off from its
  // saved record.
  EXPECT_EQ(key.GetKey(), "QuestObject_Key");
  std::vector<std::string> names;
  for (auto& f : saved->Fields()) names.push_back(f.first);
  EXPECT_EQ(names, (std::vector<std::string>{"questID", "isShowHintActive", "isCompleteQuest", "TimeActive"}));

  Records source;
  // Key's record is stored under Door's name on purpose. Door's number then changes from 2 to 1,
  // which proves that the values come from the record and not from the scene.
  source.records["QuestObject_Door"] = *saved;
  ISaveRecordSource::SetCurrent(&source);
  Q("Door").OnLoad();
  EXPECT_EQ(Q("Door").questID, 1);
  EXPECT_TRUE(Q("Door").isShowHintActive);
  EXPECT_EQ(Q("Door").TimeActive, key.TimeActive);
  // Set by hand first, because a flag still at false could not show whether a missing record
  // resets it.
  Q("Chair").isCompleteQuest = true;
  Q("Chair").OnLoad();  // no record
  EXPECT_TRUE(Q("Chair").isCompleteQuest);
  // The manager writes no record of its own: progress is kept by the quest objects, each under its
  // own key.
  EXPECT_FALSE(manager->OnSave());
}

}  // namespace
