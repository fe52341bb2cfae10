// The interactive house saved through the real save store and continued in a fresh load of
// the same scene: items, doors, glass, quest flags and the snow globe come back as they were.
#include <filesystem>

#include "platform/io/data_folder.hpp"
#include "quests/quest_object.hpp"
#include "save/json_manager.hpp"
#include "save/save_load_game_handle.hpp"
#include "world/doors/door_controller.hpp"
#include "world/doors/stone_door.hpp"
#include "world/items/snow_globe_item.hpp"
#include "world/props/glass_break.hpp"
#include "world_house.hpp"

namespace world_test {
namespace {

class SaveRoundTrip : public WorldHouse {
 protected:
  void SetUp() override {
    wm::DataFolder::Set(data.Path());
    w->CreateScene("Startup");
    handle = &w->CreateObject("SaveLoadGameHandle").AddComponent<SaveLoadGameHandle>();
    auto settings = std::make_shared<SerializationSettings>();
    settings->SerializePath = SerializationPath::GameDataPath;
    handle->SaveLoadSettings = wm::Asset<SerializationSettings>(settings, "GameConfig/SerializationSettings");
    w.Step();
  }
  void TearDown() override { JsonManager::Instance().WaitForPendingFiles(std::chrono::seconds(10)); }
  DoorController& Door(const std::string& name) { return On<DoorController>("Doors/" + name); }

  wm::test::TempFolder data;
  SaveLoadGameHandle* handle = nullptr;
};

TEST_F(SaveRoundTrip, EveryInteractiveStateComesBackInAContinuedHouse) {
  Load();
  UseOn("Loose/RedKey/Model");
  UseOn("Doors/LockedDoor/Leaf");  // unlocked and open, the key used up
  UseOn("Loose/CutterKit/Model");
  UseOn("ElectricBox");            // the electric door's power is off
  UseOn("Loose/Wrench/Model");
  UseOn("Loose/SnowGlobe/Model");  // the globe taken (and so unlocked)
  player->DropItem();
  UseOn("Loose/Hammer/Model");
  UseOn("GlassCabinet");           // broken; the hammer stays in hand and is saved lying
  StoneDoor& stone = On<StoneDoor>("Doors/StoneFrame/StoneDoor");
  stone.UnlockDoor();
  Item("Doll").isShowHintActive = true;
  Item("Doll").questID = 8;
  w.StepSeconds(2.5f);  // the shards are gone with their objects; the hammer is still carried
  const Vec3 hammerAt = DropPoint().Position();
  handle->SaveGame();
  ASSERT_TRUE(JsonManager::Instance().WaitForPendingFiles(std::chrono::seconds(10)));

  Load();  // the house as the scene file has it
  EXPECT_EQ(Door("LockedDoor").doorStatus, DoorController::DoorState::Lock);
  handle->LoadGameData();
  w.Step(2);

  EXPECT_EQ(Door("LockedDoor").doorStatus, DoorController::DoorState::Unlock);
  EXPECT_TRUE(Door("LockedDoor").isDoorOpen);
  EXPECT_TRUE(Door("LockedDoor").isCompleteQuest);
  EXPECT_EQ(Door("ElectricDoor").doorStatus, DoorController::DoorState::Lock);
  EXPECT_FALSE(Door("ElectricDoor").isCompleteQuest);  // its power is cut, its key not used yet
  EXPECT_EQ(On<StoneDoor>("Doors/StoneFrame/StoneDoor").doorStatus, DoorController::DoorState::Unlock);
  for (const char* used : {"RedKey", "CutterKit"}) EXPECT_THROW(Item(used), std::runtime_error) << used << " was used up";
  EXPECT_LT(wm::Distance(Item("Hammer").GetTransform().Position(), hammerAt), 0.05f) << "saved where the save dropped it";
  EXPECT_FALSE(Item("Hammer").isUsing);
  EXPECT_FALSE(On<SnowGlobeItem>("Loose/SnowGlobe").isLock);
  EXPECT_TRUE(Item("Doll").isShowHintActive);
  EXPECT_EQ(Item("Doll").questID, 8);
  EXPECT_TRUE(w->FindObjectsOfType<GlassBreak>(true)[0]->isBreaked);
  EXPECT_FALSE(Obj("GlassCabinet").ActiveSelf());
  EXPECT_TRUE(Obj("GlassCabinet/Behind").ActiveSelf());
}

}  // namespace
}  // namespace world_test
