// The hint screen in the house, over the real hint groups: which groups and entries
// it lists as quests move, what selecting an entry shows, and the marker "Show" starts.
#include <gtest/gtest.h>

#include "enemy/boss_house.hpp"
#include "platform/ui/widgets.hpp"
#include "quests/hint_entry.hpp"
#include "quests/hint_group.hpp"
#include "quests/hint_item_info.hpp"
#include "quests/hint_location_view.hpp"
#include "quests/quest_manager.hpp"
#include "ui/language_manager.hpp"

namespace boss_test {
namespace {

constexpr const char* kListContent = "GameUI/HintPanel/HintScreen/List/Content";

// The world, the game manager, the player and the object lookup come from BossHouse. This class
// puts its own scene in place of the base set-up and adds the quest manager. Most tests activate
// groups, open the screen, then read the rows and the info panel from the live objects.
class HintScreen : public BossHouse {
 protected:
  // The house with a quest object for each of the first groups' quest numbers
  // (1: Lily's room, 2: the hammer, 3: the study), 6 m ahead of the player.
  void SetUp() override {
    std::ifstream in(std::string(WM_SOURCE_DIR) + "/tests/enemy/boss_house.json");
    std::stringstream text;
    text << in.rdbuf();
    wm::Json doc = wm::Json::parse(text.str());
    doc["name"] = "GamePlay";
    // Facing along z from -2, the player has the quest objects at z 4, which is the 6 m. Their x
    // is -4 + id, so quests 1, 2 and 3 stand at -3, -2 and -1, and quest 1 is the nearest.
    doc["objects"].push_back({{"prefab", "Prefabs/Player"}, {"name", "PLAYER"}, {"position", {-4, kPlayerPivotHeight, -2}}});
    doc["objects"].push_back(wm::Json::parse(R"({"name": "Quests", "components": [{"type": "QuestManager", "data": "ScriptableObject/HintsData"}]})"));
    for (int id : {1, 2, 3})
      doc["objects"].push_back({{"name", "Quest" + std::to_string(id)},
                                {"position", {-4 + id, 1, 4}},
                                {"components", {{{"type", "IQuestObject"}, {"questID", id}}}}});
    w->GetSystem<wm::SceneManager>().LoadSceneFromJson("GamePlay", doc.dump(), "hint_house.json");
    gm = w->FindObjectOfType<GameManager>();
    player = w->FindObjectOfType<PlayerController>();
    // Fetched after the load, because the manager is itself an object of that scene.
    quests = QuestManager::Instance();
    ASSERT_TRUE(gm && player && quests);
    w.Step(2);
  }
  QuestObject& Q(int id) { return *Obj("Quest" + std::to_string(id)).GetComponent<QuestObject>(); }
  // Takes a quest number, not a group index. The first call flags the group, the second announces
  // a new hint. They are separate steps: announcing alone lights the button's mark even when no
  // group is active.
  void Activate(int id) {
    quests->SetQuestActive(id);
    quests->GetNewHintNotify(false);
  }
  void Open() {
    gm->ShowHintUI();
    w.Step();
  }
  // The group rows on the list, in order (the inactive template left out).
  std::vector<HintsItem*> Rows() {
    // The pointers belong to the list as it is now. Reopening the screen rebuilds it, so fetch the
    // rows again after each Open.
    std::vector<HintsItem*> rows;
    for (const auto& child : Obj(kListContent).Children())
      if (child->ActiveSelf())
        if (auto* row = child->GetComponent<HintsItem>()) rows.push_back(row);
    return rows;
  }
  // Works like Rows one level down: the entries are children of their row, and inactive ones do
  // not count.
  std::vector<HintObjContent*> Entries(HintsItem& row) {
    std::vector<HintObjContent*> out;
    for (const auto& child : row.GetGameObject().Children())
      if (child->ActiveSelf())
        if (auto* e = child->GetComponent<HintObjContent>()) out.push_back(e);
    return out;
  }
  HintItemInfo& Panel() { return *Obj("GameUI/HintPanel/HintScreen/Info").GetComponent<HintItemInfo>(); }
  // Expected texts are looked up by key in the current language, so rewording a hint does not
  // break these tests.
  static std::string T(const std::string& key) { return LanguageManager::Instance().GetResourceByKey(key); }
  bool Marked() { return Obj("GameUI/GamePanel/HintButton/NotifyIcon").ActiveSelf(); }

  QuestManager* quests = nullptr;
};

TEST_F(HintScreen, OpeningWithNoActiveGroupPausesOnAnEmptyListAndPutsTheMarkOut) {
  EXPECT_FALSE(Marked());
  // No group has been activated, so the mark follows the announcement alone. Opening the screen is
  // what puts it out, even with nothing to list.
  quests->GetNewHintNotify(false);
  EXPECT_TRUE(Marked());
  Open();
  EXPECT_FALSE(Marked());
  EXPECT_TRUE(gm->isGamePause);
  EXPECT_TRUE(Obj("GameUI/HintPanel").ActiveSelf());
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(Obj("GameUI/HintPanel/HintScreen/Info").ActiveSelf());
}

TEST_F(HintScreen, TheNewestGroupOpensSelectedAndACompleteGroupShowsOnlyItsTitle) {
  Activate(1);
  Activate(2);  // the hammer's group, activated last
  Open();
  std::vector<HintsItem*> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->hintItemTitle->text, T("HintTitle_LilysRoom"));
  EXPECT_EQ(rows[1]->hintItemTitle->text, T("HintTitle_Hammer"));
  ASSERT_EQ(Entries(*rows[1]).size(), 1u);
  // White text and a red icon are the look of the selected entry. This one is selected without a
  // tap because its group was activated last.
  HintObjContent& hammer = *Entries(*rows[1])[0];
  EXPECT_EQ(hammer.contentTxt->text, T("HintEntry_Hammer_2"));
  EXPECT_EQ(hammer.contentTxt->color, (wm::Color{1, 1, 1, 1}));
  EXPECT_GT(hammer.contentTxtIcon->color.r, 0.5f);
  EXPECT_LT(hammer.contentTxtIcon->color.g, 0.2f);
  // The panel opened by itself on the group's entry: the hint, then the description and a blank line.
  EXPECT_TRUE(Panel().GetGameObject().ActiveSelf());
  EXPECT_EQ(Panel().title->text, T("Hint_Hammer_2"));
  EXPECT_EQ(Panel().content->text, T("HintDescription_Hammer") + "\n\n");
  EXPECT_EQ(Panel().questID, 2);
  EXPECT_EQ(Panel().showBtnText->text, T("Show"));
  // Rows stack downwards.
  EXPECT_GT(rows[0]->GetGameObject().GetComponent<wm::RectLayout>()->offset.y,
            rows[1]->GetGameObject().GetComponent<wm::RectLayout>()->offset.y);

  // Set while the screen is open, so the rows on show do not follow it yet.
  Q(1).isCompleteQuest = true;
  gm->OnShowLocationViewProcess();  // back to play, then open again: rebuilt from the flags
  Open();
  rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  // A complete group keeps its row but loses its entries, and the title and icon change to the
  // complete look. The other group must come through the rebuild untouched.
  EXPECT_TRUE(Entries(*rows[0]).empty());
  EXPECT_EQ(rows[0]->hintItemTitle->color, rows[0]->completeTextColor);
  EXPECT_EQ(rows[0]->hintItemIcon->sprite, rows[0]->completeIcon);
  EXPECT_EQ(Entries(*rows[1]).size(), 1u);
}

TEST_F(HintScreen, TappingAnEntryOfAnotherGroupMovesTheHighlight) {
  Activate(1);
  Activate(2);
  Open();
  std::vector<HintsItem*> rows = Rows();
  HintObjContent& lily = *Entries(*rows[0])[0];
  HintObjContent& hammer = *Entries(*rows[1])[0];
  // Kept before the tap to show that the entry was not white already. The hammer's entry holds the
  // highlight at this point, having been activated last.
  const wm::Color lilyDefault = lily.contentTxt->color;
  ASSERT_TRUE(lily.GetGameObject().GetComponent<wm::Button>()->Click());
  EXPECT_EQ(lily.contentTxt->color, (wm::Color{1, 1, 1, 1}));
  EXPECT_NE(lilyDefault, lily.contentTxt->color);
  // The entry that loses the highlight goes back to the colours stored in its own default fields,
  // text and icon alike, so two entries never look selected together.
  EXPECT_EQ(hammer.contentTxt->color, hammer.contentTxtColorDefault);
  EXPECT_EQ(hammer.contentTxtIcon->color, hammer.contentTxtIconColorDefault);
  EXPECT_EQ(Panel().title->text, T("Hint_LilysRoom_1"));
  // Description, blank line, then the entry's text. The hammer's panel in the test above ends
  // after the blank line, so both forms of the content are covered.
  EXPECT_EQ(Panel().content->text, T("HintDescription_LilysRoom") + "\n\n" + T("HintEntry_LilysRoom_1"));
  EXPECT_EQ(Panel().questID, 1);
}

TEST_F(HintScreen, ShowResumesPlayAndTheMarkerLeadsToTheObjectUntilThePlayerIsThere) {
  Activate(3);
  Open();
  ASSERT_EQ(Panel().questID, 3);
  Panel().showBtn->Click();
  EXPECT_FALSE(gm->isGamePause);
  EXPECT_FALSE(Obj("GameUI/HintPanel").ActiveSelf());
  w.Step(2);
  auto* marker = Obj("GameUI/GamePanel/HintMarker").GetComponent<LocationView>();
  EXPECT_TRUE(marker->isShow);
  EXPECT_EQ(marker->objectForShowHint.Get(), &Obj("Quest3"));
  // Whole metres from the player's body to the object: 3 across and 6 ahead, 6.7 m.
  EXPECT_EQ(marker->textDistance->text, "6");
  wm::Vec2 at = marker->GetGameObject().GetComponent<wm::RectLayout>()->offset;
  EXPECT_GE(at.x, marker->myRect.x * 0.5f);
  EXPECT_LE(at.x, 1280);
  EXPECT_GE(at.y, marker->myRect.y * 0.5f);
  EXPECT_LE(at.y, 720 - marker->myRect.y * 0.5f);

  // Behind the player the marker sits on an edge.
  player->GetTransform().SetRotation(wm::Quat::Euler(0, 180, 0));
  w.Step(2);
  at = marker->GetGameObject().GetComponent<wm::RectLayout>()->offset;
  EXPECT_TRUE(at.x == 1280 || at.x == marker->myRect.x * 0.5f) << at.x;

  // Within a metre it goes off screen.
  Obj("Quest3").GetTransform().SetPosition(player->GetTransform().Position() + wm::Vec3{0.3f, 0, 0});
  w.Step(2);
  EXPECT_FALSE(marker->isShow);
  EXPECT_GT(marker->GetGameObject().GetComponent<wm::RectLayout>()->offset.x, 1280);
}

}  // namespace
}  // namespace boss_test

namespace boss_test {
namespace {

// The real house: using a quest's object (the hammer's glass, quest 2) lights its group.
TEST(HintScreenHouse, TheHousesQuestManagerKnowsTheHintGroups) {
  // This test has no fixture, so it sets the global audio default and preferences itself and puts
  // them back at the end. The inner block makes sure the world is gone before the preferences are
  // unhooked.
  wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
  wm::PreferenceStore prefs{""};
  wm::Preferences::Install(&prefs);
  {
    wm::test::TestWorld w;
    const std::string file = std::string(WM_SOURCE_DIR) + "/assets/scenes/GamePlay.json";
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    w->GetSystem<wm::SceneManager>().LoadSceneFromJson("GamePlay", text.str(), file);
    QuestManager* quests = QuestManager::Instance();
    ASSERT_NE(quests, nullptr);
    ASSERT_TRUE(quests->data) << "the house's quest manager has no hint groups";
    w.Step(3);  // the items take their slots
    // CheckQuestActive takes a group index counted from 0, while SetQuestActive and
    // FindQuestObject take a quest number. Here quest 2, the hammer, belongs to group 1, so the
    // two numbers differ although they mean the same hint.
    EXPECT_FALSE(quests->CheckQuestActive(1));
    // Activation marks a quest object, so without one the last check would fail for a less obvious
    // reason. This stops with a clear message instead.
    ASSERT_NE(quests->FindQuestObject(2), nullptr) << "no object of quest 2 in the house";
    quests->SetQuestActive(2);
    EXPECT_TRUE(quests->CheckQuestActive(1));
  }
  wm::Preferences::Install(nullptr);
  wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Auto);
}

}  // namespace
}  // namespace boss_test
