// Locked and electric doors with their keys, the electric box, the stone door, the locks,
// the house entrance, door records, and scenes whose keys name nothing.
#include "core/load_scene.hpp"
#include "platform/core/content_error.hpp"
#include "platform/nav/components/nav_mesh_obstacle.hpp"
#include "tester/cheating_item.hpp"
#include "support/local_services.hpp"
#include "world/doors/door_out_door.hpp"
#include "world/doors/lock_control.hpp"
#include "world/doors/stone_door.hpp"
#include "world/props/electric_box_control.hpp"
#include "ui/i18n_extension.hpp"
#include "world_house.hpp"

namespace world_test {
namespace {

// Plays doors, locks and the electric box as a player would, by using named scene objects with
// whatever is in hand, then reads the state off their components. A door changes its state within
// the call, but its movement and the removal of a spent key take further frames, so tests step
// time before checking those. Saved state goes through a record source set by the test, and static
// tester events give a second way to open things.
class Doors : public WorldHouse {
 protected:
  DoorController& Door(const std::string& name) { return On<DoorController>("Doors/" + name); }
  std::string Help() { return gm->helperTxt->text; }
  bool HelpShown() { return Obj("GameUI/GamePanel/HelpBox").ActiveSelf(); }
};

TEST_F(Doors, TheRightKeyUnlocksCompletesAndOpensAndTheHandsAreEmpty) {
  Load();
  DoorController& door = Door("LockedDoor");
  UseOn("Loose/BlueKey/Model");
  UseOn("Doors/LockedDoor/Leaf");  // the wrong key
  EXPECT_EQ(door.doorStatus, DoorController::DoorState::Lock);
  EXPECT_EQ(Sounding("DoorLock"), 1);
  EXPECT_EQ(Help(), I18nExtension::GetTextI18n("InteractiveLockDoor"));
  // Comparing the object itself shows that a refused key is neither used up nor put down.
  EXPECT_EQ(player->itemCarring.Get(), &Item("BlueKey").GetGameObject());

  UseOn("Loose/RedKey/Model");  // swapped: the blue key lies at the drop point
  UseOn("Doors/LockedDoor/Leaf");
  EXPECT_EQ(door.doorStatus, DoorController::DoorState::Unlock);
  EXPECT_TRUE(door.isCompleteQuest);
  EXPECT_TRUE(door.isDoorOpen);
  // The door has already changed within the call; the empty hand and the hidden drop button are
  // checked a frame later.
  w.Step();
  EXPECT_EQ(player->itemCarring.Get(), nullptr) << "the key went into the lock";
  EXPECT_FALSE(Shown("DropButton"));
  // Gives the leaf time to finish its swing, since the navigation obstacle is expected to carve
  // once the door is at rest.
  w.StepSeconds(3);
  EXPECT_TRUE(door.navMeshModel->carving) << "open at rest";
}

// Two conditions guard this door, the power and the lock. The key is refused while the power is
// on, the kit cuts the box, and only then does the same key work.
TEST_F(Doors, AnElectricDoorTakesItsKeyOnlyOnceTheBoxIsCutWithTheKit) {
  Load();
  DoorController& door = Door("ElectricDoor");
  ElectricBoxControl& box = On<ElectricBoxControl>("ElectricBox");
  UseOn("Loose/BlueKey/Model");
  UseOn("Doors/ElectricDoor/Leaf");
  EXPECT_EQ(door.doorStatus, DoorController::DoorState::Lock);
  // The electric door's refusal is stored under InteractiveStoneDoor, while the stone door's own
  // is InteractiveStoneSlab; mixing up the two keys shows the wrong hint.
  EXPECT_EQ(Help(), I18nExtension::GetTextI18n("InteractiveStoneDoor"));

  UseOn("ElectricBox");  // not the kit: nothing
  EXPECT_FALSE(box.isUnlock);
  EXPECT_EQ(player->itemCarring.Get(), &Item("BlueKey").GetGameObject());
  UseOn("Loose/CutterKit/Model");
  // Taken before the cut, because the cut empties itemCarring. The reference turns null once the
  // kit is destroyed, which is how the test sees that it was used up.
  wm::Ref<wm::GameObject> kit(player->itemCarring.Get());
  UseOn("ElectricBox");
  EXPECT_TRUE(box.isUnlock);
  EXPECT_EQ(player->itemCarring.Get(), nullptr);
  EXPECT_FALSE(door.isElectricDoor);
  EXPECT_FALSE(door.isCompleteQuest) << "still locked: its key solves it";
  EXPECT_EQ(door.doorStatus, DoorController::DoorState::Lock) << "the power is off, the lock is not";
  w.Step();
  EXPECT_EQ(kit.Get(), nullptr);
  // Calls the box directly, without going through the hand. The blue key has lain at the drop
  // point since the kit was picked up, and a box that is already cut must not consume it.
  box.Interact(&Item("BlueKey").GetGameObject());  // another object, or a second cut: nothing
  EXPECT_TRUE(Item("BlueKey").GetGameObject().ActiveSelf());

  UseOn("Loose/BlueKey/Model");
  UseOn("Doors/ElectricDoor/Leaf");
  EXPECT_EQ(door.doorStatus, DoorController::DoorState::Unlock);
  EXPECT_TRUE(door.isDoorOpen);
  EXPECT_TRUE(door.isCompleteQuest);
}

TEST_F(Doors, TheStoneDoorSlidesOpenForTheGoatHeadOrTheTestersJumpAndOffersNoButton) {
  // Each pass loads the scene afresh, because the first leaves the door open and the second must
  // start from a locked one.
  for (bool byJump : {false, true}) {
    Load();
    StoneDoor& door = On<StoneDoor>("Doors/StoneFrame/StoneDoor");
    UseOn("Doors/StoneFrame/StoneDoor/Slab");  // locked: refused
    EXPECT_FALSE(door.isDoorOpen);
    // Its own words: no key opens it, the goat's head does.
    EXPECT_EQ(Help(), I18nExtension::GetTextI18n("InteractiveStoneSlab"));
    EXPECT_NE(Help(), I18nExtension::GetTextI18n("InteractiveLockDoor"));
    if (byJump) {
      // The event both unlocks and opens, where the other branch needs UnlockDoor() and then
      // Use().
      CheatingItem::OnOpenStoneDoorCheating.Raise();
    } else {
      door.UnlockDoor();
      // No item is passed, since once unlocked the door needs none; its own transform stands in
      // for the user's.
      door.Use(nullptr, nullptr, &door.GetTransform());
    }
    EXPECT_TRUE(door.isDoorOpen);
    EXPECT_TRUE(door.isCompleteQuest);
    // Read before the slide is stepped, so that any turn during the four seconds shows up.
    // isDoorOpen is already true here: it marks the opening, not the arrival.
    const float yaw = door.GetTransform().LocalEulerAngles().y;
    w.StepSeconds(4);
    EXPECT_NEAR(door.GetTransform().LocalPosition().z, 2.0f, 0.02f);
    EXPECT_NEAR(door.GetTransform().LocalEulerAngles().y, yaw, 1e-3f) << "it slides, it does not swing";
    EXPECT_EQ(door.doorModel->Tag(), "Untagged");
  }
}

// Covers both kinds of lock: one that opens a door and spends its key, and one without a door that
// puts the key down and starts a cutscene.
TEST_F(Doors, LocksTakeTheirKeyOpenTheirDoorAndStartTheirCutscene) {
  Load();
  LockControl& ritual = On<LockControl>("Doors/RitualLock");
  UseOn("Loose/RedKey/Model");
  UseOn("Doors/RitualLock");  // not its key: nothing at all
  EXPECT_TRUE(ritual.isLock);
  // A lock refuses in silence, unlike a locked door, which plays DoorLock for a wrong key.
  EXPECT_EQ(Sounding("DoorLock"), 0);

  UseOn("Doors/DoorLock");  // the red key opens the locked door through this lock
  EXPECT_EQ(Door("LockedDoor").doorStatus, DoorController::DoorState::Unlock);
  EXPECT_TRUE(Door("LockedDoor").isDoorOpen);
  w.Step();
  EXPECT_EQ(player->itemCarring.Get(), nullptr);

  UseOn("Loose/BloodKey/Model");
  UseOn("Doors/RitualLock");  // no door: the key is put down, the ending starts
  EXPECT_FALSE(ritual.isLock);
  EXPECT_TRUE(Obj("Doors/Ending").ActiveSelf());
  EXPECT_FALSE(Item("BloodKey").isUsing);
  EXPECT_EQ(player->itemCarring.Get(), nullptr) << "the key lies where it was let go, not in hand";

  // Switched off again so that only the tester event can account for the cutscene being active.
  Obj("Doors/Ending").SetActive(false);
  CheatingItem::OnPlayCutSceneEndingBeta.Raise();
  EXPECT_TRUE(Obj("Doors/Ending").ActiveSelf());
}

TEST_F(Doors, RecordsAreKeyedByNameAndNumberAndADoorSavedOpenOpensAgain) {
  Load();
  DoorController& door = Door("LockedDoor");
  // The key is the name followed directly by the number, here LockedDoor and 4. The record below
  // is filed under exactly this text, so a change to the format would leave existing records
  // unfound.
  EXPECT_EQ(door.GetKey(), "LockedDoor4");
  EXPECT_EQ(Door("ElectricDoor").GetKey(), "ElectricDoor0");
  door.UnlockDoor();
  door.Use(nullptr, nullptr, &player->GetTransform());
  std::optional<SaveRecord> saved = door.OnSave();
  ASSERT_TRUE(saved);
  // The status is stored as a plain number, with 0 for Unlock, so reordering the enum would change
  // the meaning of saved records.
  EXPECT_EQ(saved->GetInt("doorStatus"), 0);
  EXPECT_EQ(saved->GetBool("isDoorOpen"), true);

  // Builds a new scene, so the door has to be looked up again; the saved record is held by value
  // and outlives the old one.
  Load();
  RecordSource source;
  source.records["LockedDoor4"] = *saved;
  // Only the address is passed, so the source must stay alive through each OnLoad() that follows.
  ISaveRecordSource::SetCurrent(&source);
  DoorController& again = Door("LockedDoor");
  again.OnLoad();
  EXPECT_TRUE(again.isDoorOpen);
  EXPECT_EQ(again.doorStatus, DoorController::DoorState::Unlock);
  EXPECT_TRUE(again.isCompleteQuest);
  Door("ElectricDoor").OnLoad();  // no record: as the scene has it
  EXPECT_EQ(Door("ElectricDoor").doorStatus, DoorController::DoorState::Lock);
  EXPECT_TRUE(Door("ElectricDoor").isElectricDoor);
}

TEST_F(Doors, TheHouseEntranceTurnsForASecondKeepsThePlayTimeAndLeavesTheScene) {
  Load();
  wm::GameObject& front = w.Create("FrontDoor");
  auto& entrance = front.AddComponent<DoorOutDoor>();
  wm::test::LocalServices services(w.world());
  gm->scoreTime = 42.5f;
  entrance.Use(nullptr, nullptr, &player->GetTransform());
  EXPECT_EQ(Sounding("DoorOpenClose"), 1);
  EXPECT_EQ(services.Events(), (std::vector<std::string>{"in_door_open"}));
  w.StepSeconds(0.5f);
  EXPECT_GT(front.GetTransform().EulerAngles().y, 5.0f);
  EXPECT_TRUE(gm->GetGameObject().ActiveSelf());
  // Brings the total to 1.1 seconds, just past the one-second turn, after which the game manager's
  // object is switched off.
  w.StepSeconds(0.6f);
  EXPECT_FALSE(gm->GetGameObject().ActiveSelf());
  // Compared with the live counter instead of 42.5, because the play time goes on counting while
  // the door turns.
  EXPECT_FLOAT_EQ(Prefs::GetFloat(PlayerPrefsKey::ScoreTime), gm->scoreTime);
  EXPECT_GT(gm->scoreTime, 42.5f);
  const float turned = front.GetTransform().EulerAngles().y;
  w.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(front.GetTransform().EulerAngles().y, turned) << "the routine has ended";
}

TEST_F(Doors, AKeyOrKitThatNamesNoObjectStopsTheLoadNamingFileObjectAndName) {
  struct Case { const char* what; std::function<void(wm::Json&)> edit; const char* expected; };
  // Returns a reference into the document, so an edit through it changes the scene that gets
  // loaded. A missing name throws, which keeps a renamed object from turning the edit into
  // nothing.
  auto objectNamed = [](wm::Json& doc, const std::string& name) -> wm::Json& {
    for (auto& o : doc["objects"])
      if (o.value("name", "") == "Doors")
        for (auto& d : o["children"])
          if (d.value("name", "") == name) return d;
    throw std::runtime_error("no " + name);
  };
  // Each expected text is a fragment looked for inside the message. The cases cover a door's key,
  // a lock's key and a lock's path to its door.
  const Case cases[] = {
      {"door", [&](wm::Json& doc) { objectNamed(doc, "LockedDoor")["overrides"]["."]["DoorController"]["requireItemName"] = "GoldKey"; },
       "world_house.json: object 'Doors/LockedDoor': DoorController.requireItemName names 'GoldKey'"},
      {"lock", [&](wm::Json& doc) { objectNamed(doc, "RitualLock")["overrides"]["."]["LockControl"]["requireKeyName"] = "Bone"; },
       "object 'Doors/RitualLock': LockControl.requireKeyName names 'Bone'"},
      {"template", [&](wm::Json& doc) { objectNamed(doc, "DoorLock")["overrides"]["."]["LockControl"]["doorToOpen"] = "Doors/Gone"; },
       "no object at path 'Doors/Gone'"},
  };
  // The load must throw ContentError. If it returns, the case is recorded as a failure and the
  // loop goes on to the next; another exception type is not caught here and fails the test.
  for (const Case& c : cases) {
    try {
      Load({-6, 0, -4}, {10, 0, -6}, false, c.edit);
      ADD_FAILURE() << c.what << " loaded";
    } catch (const wm::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace world_test
