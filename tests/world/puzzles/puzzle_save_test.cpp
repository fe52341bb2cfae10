// The puzzles saved through the real save store and continued in a fresh build of the same
// room: the table's counters, the lit candles, the filled chairs, the goat head's pieces and
// the fallen picture come back.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/io/data_folder.hpp"
#include "platform/io/preferences.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/physics/components/rigidbody.hpp"
#include "save/json_manager.hpp"
#include "save/save_load_game_handle.hpp"
#include "support/test_world.hpp"
#include "world/doors/door_controller.hpp"
#include "world/items/goat_head_part.hpp"
#include "world/items/lighter.hpp"
#include "world/items/screw_driver_item.hpp"
#include "world/puzzles/candle_control.hpp"
#include "world/puzzles/goat_head.hpp"
#include "world/puzzles/ouija_chair.hpp"
#include "world/puzzles/ouija_table.hpp"
#include "world/puzzles/picture_control.hpp"

namespace puzzles_test {
namespace {

// Plays part of each puzzle, saves through the real handle, rebuilds the room and checks that
// loading brings the progress back. SetUp points preferences and the data folder at per-test
// storage before it creates the handle. The test then runs Build, the uses, SaveGame, a wait for
// the files, UnloadScenes, Build again and LoadGameData, in that order. The handle is the same one
// throughout, so it has to outlive the unloading of the scenes. Both builds must use the same
// object names for the saved records to find their owners.
class PuzzleSave : public ::testing::Test {
 protected:
  void SetUp() override {
    wm::Preferences::Install(&prefs);
    wm::DataFolder::Set(data.Path());
    w->CreateScene("Startup");
    handle = &w->CreateObject("SaveLoadGameHandle").AddComponent<SaveLoadGameHandle>();
    auto settings = std::make_shared<SerializationSettings>();
    settings->SerializePath = SerializationPath::GameDataPath;
    handle->SaveLoadSettings = wm::Asset<SerializationSettings>(settings, "GameConfig/SerializationSettings");
    w.Step();
  }
  void TearDown() override {
    // Runs after a failed assertion too, so pending writes get up to ten seconds to finish before
    // the temporary folder goes away with the fixture.
    JsonManager::Instance().WaitForPendingFiles(std::chrono::seconds(10));
    // The store is a member of the fixture and is about to be destroyed, so it must not stay
    // installed.
    wm::Preferences::Install(nullptr);
  }

  // The body is kinematic so that the item does not fall while frames run, and the kind is added
  // last, when body and collider are already there.
  template <typename Kind>
  Kind& Item(const std::string& name) {
    wm::GameObject& o = w.Create(name);
    o.AddComponent<wm::Rigidbody>().isKinematic = true;
    w.Create("Model", &o).AddComponent<wm::BoxCollider>();
    return o.AddComponent<Kind>();
  }
  wm::GameObject& Hidden(const std::string& name, wm::GameObject* parent = nullptr) {
    wm::GameObject& o = w.Create(name, parent);
    o.SetActive(false);
    return o;
  }
  // The room as its scene file would build it: nothing done yet.
  void Build() {
    w->CreateScene("GamePlay");
    table = &w.Create("OuijaTable").AddComponent<OuijaTable>();
    candles.clear();
    chairs.clear();
    for (int i = 0; i < 3; ++i) {
      // Created dormant and activated only once its references are set, so the component never
      // wakes half wired. The chairs, goat head and picture below are built the same way.
      wm::GameObject& c = w->CreateDormantObject("Candle" + std::to_string(i), nullptr, w->ActiveScene());
      CandleControl& candle = c.AddComponent<CandleControl>();
      candle.ouijaTable = table;
      candle.Fire = &Hidden("Fire" + std::to_string(i));
      w->Activate(c);
      candles.push_back(&candle);
    }
    for (const char* need : {"MandyDoll", "RabbitDoll", "MusicBox", "SnowGlobe"}) {
      wm::GameObject& c = w->CreateDormantObject(std::string("Chair") + need, nullptr, w->ActiveScene());
      OuijaChair& chair = c.AddComponent<OuijaChair>();
      chair.itemDisplay = &Hidden(std::string("Display") + need);
      chair.requireItemName = need;
      chair.boxCollider = &c.AddComponent<wm::BoxCollider>();
      chair.ouijaTable = table;
      w->Activate(c);
      chairs.push_back(&chair);
    }
    wm::GameObject& h = w->CreateDormantObject("GoatHead", nullptr, w->ActiveScene());
    head = &h.AddComponent<GoatHead>();
    // Pieces are named from 1 but stored from 0, so part 3 belongs to headParts[2].
    for (int i = 1; i <= 4; ++i) head->headParts.push_back(&Hidden("Piece" + std::to_string(i)));
    w->Activate(h);
    wm::GameObject& p = w->CreateDormantObject("Picture", nullptr, w->ActiveScene());
    picture = &p.AddComponent<PictureControl>();
    picture->pictureRigid = &p.AddComponent<wm::Rigidbody>();
    // Kinematic means still hanging; the picture's fall shows later as this flag turned off.
    picture->pictureRigid->isKinematic = true;
    picture->itemSpawn = &Hidden("StudyKey");
    w->Activate(p);
    w.Step();
  }

  wm::PreferenceStore prefs{""};
  wm::test::TestWorld w{0.05f};
  wm::test::TempFolder data;
  SaveLoadGameHandle* handle = nullptr;
  OuijaTable* table = nullptr;
  std::vector<CandleControl*> candles;
  std::vector<OuijaChair*> chairs;
  GoatHead* head = nullptr;
  PictureControl* picture = nullptr;
};

TEST_F(PuzzleSave, PuzzleStatesComeBackInAContinuedGame) {
  Build();
  wm::GameObject& lighter = Item<Lighter>("Lighter").GetGameObject();
  // Candle 1 is left dark between two lit ones, so a load that lit them all, or only the first
  // two, would be caught.
  candles[0]->Use(&lighter, nullptr, nullptr);
  candles[2]->Use(&lighter, nullptr, nullptr);
  chairs[1]->Use(&Item<ItemBase>("RabbitDoll").GetGameObject(), nullptr, nullptr);
  // Part 3 goes in before part 1 so that the saved list shows the order of placing rather than a
  // sorted one.
  for (int part : {3, 1}) {
    GoatHeadPart& p = Item<GoatHeadPart>("Part" + std::to_string(part));
    p.partID = part;
    head->Use(&p.GetGameObject(), nullptr, nullptr);
  }
  picture->Use(&Item<ScrewDriverItem>("Screwdriver").GetGameObject(), nullptr, nullptr);
  // Twenty frames of 0.05 s let what the uses started play on before the state is saved.
  w.StepSeconds(1);
  handle->SaveGame();
  // Files are written in the background, and loading before they are finished could miss the save,
  // so the test stops here if they are not.
  ASSERT_TRUE(JsonManager::Instance().WaitForPendingFiles(std::chrono::seconds(10)));

  w->UnloadScenes();
  Build();
  // Shows that the new room starts from nothing, so the counts below can only come from the save.
  EXPECT_EQ(table->numOfCandle, 0);
  handle->LoadGameData();
  w.Step(2);
  EXPECT_EQ(table->numOfCandle, 2);
  EXPECT_EQ(table->numOfItem, 1);
  // Two candles and one chair fall short of the three and four needed, so loading must not
  // complete the table.
  EXPECT_FALSE(table->isComplete);
  EXPECT_TRUE(candles[0]->isActive && candles[0]->Fire->ActiveSelf());
  EXPECT_FALSE(candles[1]->isActive || candles[1]->Fire->ActiveSelf());
  EXPECT_TRUE(candles[2]->isActive);
  EXPECT_TRUE(chairs[1]->isActive && chairs[1]->itemDisplay->ActiveSelf());
  EXPECT_FALSE(chairs[0]->isActive);
  EXPECT_EQ(head->numOfPart, 2);
  EXPECT_EQ(head->lstPartActive, (std::vector<int32_t>{3, 1}));
  EXPECT_TRUE(head->headParts[0]->ActiveSelf());
  EXPECT_TRUE(head->headParts[2]->ActiveSelf());
  EXPECT_FALSE(head->headParts[1]->ActiveSelf());
  EXPECT_TRUE(picture->isDropped);
  EXPECT_FALSE(picture->pictureRigid->isKinematic);
  EXPECT_TRUE(picture->itemSpawn->ActiveSelf());
}

}  // namespace
}  // namespace puzzles_test
