// The goat head and the small props: the head assembled and the stone door opened, the
// picture and the screwdriver, the buck and the stick, drawers, cabinets, and Lily.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/io/resources.hpp"
#include "platform/nav/components/nav_mesh_agent.hpp"
#include "platform/nav/components/navigation.hpp"
#include "puzzle_world.hpp"
#include "quests/quest_object.hpp"
#include "world/doors/door_controller.hpp"
#include "world/items/item_base.hpp"
#include "world/items/screw_driver_item.hpp"
#include "world/items/stick_item.hpp"
#include "world/puzzles/buck_control.hpp"
#include "world/puzzles/cabinet_multi.hpp"
#include "world/puzzles/drawers.hpp"
#include "world/puzzles/goat_head.hpp"
#include "world/items/goat_head_part.hpp"
#include "world/puzzles/little_girl_control.hpp"
#include "world/puzzles/picture_control.hpp"
#include "ui/language_manager.hpp"

namespace puzzles_test {
namespace {

// Builds a locked door and a goat head with four hidden pieces, then feeds it parts. Build() must
// run before the helpers, which work through the head pointer.
class GoatHeadTest : public PuzzleWorld {
 protected:
  // May be called again after the scenes are unloaded. It then points door and head at the new
  // objects, which is how the record test gets a fresh, empty head.
  void Build() {
    w->CreateScene("House");
    // The door stays dormant until its leaf, collider and status are in place, so it is already
    // locked when Activate() wakes it.
    wm::GameObject& d = w->CreateDormantObject("StoneDoor", nullptr, w->ActiveScene());
    w->CreateDormantObject("Leaf", &d, w->ActiveScene()).AddComponent<wm::BoxCollider>();
    door = &d.AddComponent<DoorController>();
    door->doorStatus = DoorController::DoorState::Lock;
    w->Activate(d);
    wm::GameObject& h = w.Create("GoatHead");
    head = &h.AddComponent<GoatHead>();
    head->doorToUnLock = door;
    // Part numbers start at 1 but the list starts at 0, so part 2 shows headParts[1] and part 4
    // shows headParts[3].
    for (int i = 1; i <= 4; ++i) {
      wm::GameObject& piece = w.Create("Piece" + std::to_string(i), &h);
      piece.SetActive(false);
      head->headParts.push_back(&piece);
    }
    w.Step();
  }
  // Makes a new item at each call. Asking twice for the same number gives two objects with the
  // same name and partID, which is how a duplicate is tried.
  wm::GameObject& Part(int id) {
    GoatHeadPart& p = MakeItem<GoatHeadPart>("GoatHeadPart" + std::to_string(id));
    p.partID = id;
    return p.GetGameObject();
  }
  void Place(int id) { head->Use(&Part(id), nullptr, nullptr); }
  int PiecesShown() const {
    int n = 0;
    // The pointer is tested first, so a piece that no longer exists counts as not shown. Each
    // comparison adds 0 or 1.
    for (auto& p : head->headParts) n += p.Get() && p->ActiveSelf();
    return n;
  }

  DoorController* door = nullptr;
  GoatHead* head = nullptr;
};

// Counted from the last part, the door is still locked at 1.4 seconds, open at 1.6 with the head
// still there, and the head is gone by 2.1. The delay gives way to the door first and the head
// after it.
TEST_F(GoatHeadTest, TheLastPartOpensTheDoorAndTheHeadVanishes) {
  Build();
  wm::GameObject& stick = MakeItem<StickItem>("Stick").GetGameObject();
  // Use() returns what stays in the hand: the same item when it is refused, null when there was
  // nothing.
  EXPECT_EQ(head->Use(&stick, nullptr, nullptr), &stick);  // not a part: not taken
  EXPECT_EQ(head->Use(nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(head->numOfPart, 0);
  // Any order is accepted. The list keeps the order of placing, so it reads 3, 1, 4, 2 at the end
  // and not sorted.
  for (int id : {3, 1, 4}) Place(id);
  // A part that was taken is destroyed, which can be seen by name after a frame has passed.
  w.Step();
  EXPECT_EQ(w->Find("GoatHeadPart3"), nullptr);  // taken and destroyed
  EXPECT_EQ(PiecesShown(), 3);
  EXPECT_TRUE(head->GetGameObject().GetComponent<GoatHead>()->Enabled());
  Place(2);
  EXPECT_EQ(head->lstPartActive, (std::vector<int32_t>{3, 1, 4, 2}));
  Wait(1.4f);
  EXPECT_EQ(door->doorStatus, DoorController::DoorState::Lock);
  Wait(0.2f);
  EXPECT_EQ(door->doorStatus, DoorController::DoorState::Unlock);
  EXPECT_TRUE(door->isDoorOpen);
  EXPECT_EQ(Events(), std::vector<std::string>{"door_stone_open"});
  EXPECT_NE(w->Find("GoatHead"), nullptr);
  Wait(0.5f);
  EXPECT_EQ(w->Find("GoatHead"), nullptr);
}

// Completion counts different parts, not uses. Parts 1, 1, 2 and 3 make four uses but a count of
// 3, so the door stays shut until part 4.
TEST_F(GoatHeadTest, APartAlreadyOnTheHeadIsNotCountedAgain) {
  Build();
  Place(1);
  wm::GameObject& again = Part(1);
  EXPECT_EQ(head->Use(&again, nullptr, nullptr), &again);
  Place(2);
  Place(3);
  // Longer than the 2.1 seconds in which a complete head opens the door and vanishes, so a wrongly
  // counted fourth part would show here.
  Wait(2.5f);
  EXPECT_EQ(head->numOfPart, 3);
  EXPECT_EQ(door->doorStatus, DoorController::DoorState::Lock);
  EXPECT_NE(w->Find("GoatHeadPart1"), nullptr);  // the second one stays in the hand
  Place(4);
  Wait(2.1f);
  EXPECT_TRUE(door->isDoorOpen);
}

// Loading shows the saved pieces again. If all four are there, it also starts the delayed opening
// anew, so a game saved between the last part and the opening cannot get stuck.
TEST_F(GoatHeadTest, RecordsRestoreThePiecesAndACompleteHeadOpensTheDoorAgain) {
  Build();
  Place(2);
  Place(4);
  SaveRecord r = *head->OnSave();
  EXPECT_EQ(r.GetInt("numOfPart"), 2);
  ASSERT_NE(r.GetList("ListPartActive"), nullptr);
  source.records["GoatHead"] = r;
  // Unloading and building again gives a head with all its pieces hidden, so those seen after
  // OnLoad() come from the record.
  w->UnloadScenes();
  Build();
  head->OnLoad();
  EXPECT_EQ(PiecesShown(), 2);
  EXPECT_TRUE(head->headParts[1]->ActiveSelf());
  EXPECT_TRUE(head->headParts[3]->ActiveSelf());
  Wait(2.5f);
  EXPECT_FALSE(door->isDoorOpen);

  // The count and the list are changed together so that they agree. The waits below match those
  // after a last part placed by hand: open at 1.6 seconds, gone by 2.1.
  source.records["GoatHead"].Set("numOfPart", 4).Set("ListPartActive", SaveList{1, 2, 3, 4});
  w->UnloadScenes();
  Build();
  head->OnLoad();
  EXPECT_EQ(PiecesShown(), 4);
  Wait(1.6f);
  EXPECT_TRUE(door->isDoorOpen);
  Wait(0.5f);
  EXPECT_EQ(w->Find("GoatHead"), nullptr);
}

// Builds a picture held by a screw, with a key as the object to uncover. Both bodies start
// kinematic, so nothing falls until PictureControl releases it.
class Picture : public PuzzleWorld {
 protected:
  void Build() {
    w->CreateScene("House");
    wm::GameObject& p = w->CreateDormantObject("Picture", nullptr, w->ActiveScene());
    wm::GameObject& screw = w->CreateDormantObject("Screw", &p, w->ActiveScene());
    wm::GameObject& key = w->CreateDormantObject("StudyKey", nullptr, w->ActiveScene());
    for (wm::GameObject* o : {&p, &screw}) {
      o->AddComponent<wm::BoxCollider>().size = {0.5f, 0.5f, 0.05f};
      o->AddComponent<wm::Rigidbody>().isKinematic = true;
    }
    p.AddComponent<QuestObject>();
    picture = &p.AddComponent<PictureControl>();
    picture->screwRigid = screw.GetComponent<wm::Rigidbody>();
    picture->pictureRigid = p.GetComponent<wm::Rigidbody>();
    picture->itemSpawn = &key;
    // The key is activated along with the picture, so finding it switched off after these two
    // frames is the work of PictureControl.
    w->Activate({&p, &key});
    w.Step(2);
  }
  PictureControl* picture = nullptr;
};

// The screw is released at once and the picture about half a second later, together with the key
// and the event. The screwdriver is handed back, not used up.
TEST_F(Picture, TheScrewdriverDropsTheScrewThenThePictureAndUncoversTheKey) {
  Build();
  EXPECT_FALSE(picture->itemSpawn->ActiveSelf());  // hidden behind the hanging picture
  wm::GameObject& hammer = MakeItem<ItemBase>("Hammer").GetGameObject();
  EXPECT_EQ(picture->Use(&hammer, nullptr, nullptr), &hammer);
  picture->Use(nullptr, nullptr, nullptr);
  // One second is twice the delay of a real drop, so a wrong item that had started one would be
  // caught.
  Wait(1);
  EXPECT_FALSE(picture->isDropped);
  EXPECT_TRUE(picture->screwRigid->isKinematic);

  wm::GameObject& driver = MakeItem<ScrewDriverItem>("Screwdriver").GetGameObject();
  EXPECT_EQ(picture->Use(&driver, nullptr, nullptr), &driver);
  EXPECT_TRUE(picture->isDropped);
  EXPECT_FALSE(picture->screwRigid->isKinematic);
  EXPECT_TRUE(picture->pictureRigid->isKinematic);
  EXPECT_TRUE(picture->GetGameObject().GetComponent<QuestObject>()->isCompleteQuest);
  // The two waits close in on the delay: still hanging at 0.45 seconds, falling by 0.55.
  Wait(0.45f);
  EXPECT_TRUE(picture->pictureRigid->isKinematic);
  Wait(0.1f);
  EXPECT_FALSE(picture->pictureRigid->isKinematic);
  EXPECT_TRUE(picture->itemSpawn->ActiveSelf());
  EXPECT_EQ(Events(), std::vector<std::string>{"picture_open"});
  picture->Use(&driver, nullptr, nullptr);  // once only
  Wait(1);
  EXPECT_EQ(Events().size(), 1u);
}

// On loading there is no half-second delay: screw, picture and key are released inside OnLoad().
// The picture_open event is sent again as well, so a listener must bear hearing it once per load.
TEST_F(Picture, ADroppedRecordDropsBothAtOnce) {
  source.records["Picture"].Set("isDropped", true);
  Build();
  picture->OnLoad();
  EXPECT_FALSE(picture->screwRigid->isKinematic);
  EXPECT_FALSE(picture->pictureRigid->isKinematic);
  EXPECT_TRUE(picture->itemSpawn->ActiveSelf());
  EXPECT_EQ(Events(), std::vector<std::string>{"picture_open"});
  EXPECT_EQ(picture->OnSave()->GetBool("isDropped"), true);
}

// Anything but the stick, an empty hand included, brings up the help text for timeShowHelpText
// seconds. The stick brings the doll down to its own position and ends the help for good.
TEST_F(PuzzleWorld, TheStickKnocksTheRabbitDollDownToItself) {
  w.Create("Study");
  wm::GameObject& doll = w.Create("RabbitDoll");
  doll.GetTransform().SetPosition({0, 3, 0});
  wm::GameObject& b = w.Create("Buck");
  b.AddComponent<QuestObject>();
  BuckControl& buck = b.AddComponent<BuckControl>();
  buck.doll = &doll;
  buck.timeShowHelpText = 2;
  wm::GameObject& hammer = MakeItem<ItemBase>("Hammer").GetGameObject();
  EXPECT_EQ(buck.Use(&hammer, nullptr, nullptr), &hammer);
  EXPECT_TRUE(HelpShown());
  EXPECT_EQ(help->text, LanguageManager::Instance().GetResourceByKey("InteractiveRabbit"));
  Wait(2.1f);
  EXPECT_FALSE(HelpShown());
  buck.Use(nullptr, nullptr, nullptr);
  EXPECT_TRUE(HelpShown());
  // The help has to close before the stick is used, or the later check that none is shown could
  // fail on the old text.
  Wait(2.1f);

  wm::GameObject& stick = MakeItem<StickItem>("Stick", {1, 1.5f, 2}).GetGameObject();
  EXPECT_EQ(buck.Use(&stick, nullptr, nullptr), &stick);
  // Compared exactly: the doll is placed at the stick's position and not dropped under physics.
  EXPECT_EQ(doll.GetTransform().Position(), (wm::Vec3{1, 1.5f, 2}));
  EXPECT_TRUE(buck.isDisable);
  // The buck lets go of the doll, which itself still exists, and isDisable keeps later uses
  // silent.
  EXPECT_EQ(buck.doll.Get(), nullptr);
  EXPECT_TRUE(b.GetComponent<QuestObject>()->isCompleteQuest);
  EXPECT_FALSE(HelpShown());
  buck.Use(&hammer, nullptr, nullptr);  // the doll is down: nothing more to say
  EXPECT_FALSE(HelpShown());
}

// The cabinet moves on by one drawer per use and closes the one before, starting again at the
// first after the last. A drawer of its own just switches between open and closed.
TEST_F(PuzzleWorld, DrawersToggleAndACabinetOpensOneDrawerAtATimeWrappingAround) {
  auto controller = wm::Asset<wm::AnimatorController>(
      wm::Resources::Load<wm::AnimatorController>("Animation/DrawerController"), "Animation/DrawerController");
  wm::GameObject& c = w.Create("Cabinet");
  CabinetMulti& cabinet = c.AddComponent<CabinetMulti>();
  std::vector<wm::Animator*> drawers;
  for (int i = 0; i < 3; ++i) {
    wm::Animator& a = w.Create("Drawer" + std::to_string(i), &c).AddComponent<wm::Animator>();
    a.SetController(controller);
    drawers.push_back(&a);
    cabinet.drawersList.push_back(&a);
  }
  // Writes one letter per drawer in list order, so the second of three standing open gives "-O-".
  // One string then checks both which drawer is open and that the others are shut.
  auto open = [&] {
    std::string s;
    for (auto* d : drawers) s += d->IsInState("Open") ? 'O' : '-';
    return s;
  };
  for (const char* expected : {"O--", "-O-", "--O", "O--", "-O-"}) {
    cabinet.Use(nullptr, nullptr, nullptr);
    // The animation needs time to reach its end state; read straight after the use, a drawer could
    // still be on its way.
    Wait(1.5f);
    EXPECT_EQ(open(), expected);
  }
  // A single drawer toggles.
  wm::GameObject& d = w.Create("Drawer");
  Drawers& drawer = d.AddComponent<Drawers>();
  drawer.animator = &d.AddComponent<wm::Animator>();
  drawer.animator->SetController(controller);
  drawer.Use(nullptr, nullptr, nullptr);
  Wait(1.5f);
  EXPECT_TRUE(drawer.animator->IsInState("Open"));
  drawer.Use(nullptr, nullptr, nullptr);
  Wait(1.5f);
  EXPECT_TRUE(drawer.animator->IsInState("Closed"));
  // Without drawers the cabinet says so and does nothing.
  wm::LogCapture log;
  // An empty list has no next drawer to pick, so the cabinet logs one message and returns.
  w.Create("Empty").AddComponent<CabinetMulti>().Use(nullptr, nullptr, nullptr);
  EXPECT_EQ(log.Count("drawersList is null or not assign any drawers"), 1);
}

}  // namespace
}  // namespace puzzles_test

namespace puzzles_test {
namespace {

// Lily walks after the player over the mesh, turning toward where she goes; switched off
// (the lost-daughter beat) she stays where she was.
TEST_F(PuzzleWorld, LilyFollowsThePlayerUntilSheIsSwitchedOff) {
  wm::Scene& scene = w->CreateScene("House");
  scene.SetSettings(nlohmann::json::parse(R"({"navigation": {"agentRadius": 0.3, "cellSize": 0.2}})"));
  wm::GameObject& floor = w.Create("Floor");
  // The box is 1 m high and centred at -0.5, so its top, where Lily walks, lies at y = 0.
  floor.GetTransform().SetPosition({0, -0.5f, 0});
  auto& box = floor.AddComponent<wm::BoxCollider>();
  box.size = {30, 1, 30};
  box.navigationStatic = true;
  // This bakes the mesh from the static colliders, so the floor has to be complete before the
  // call.
  w->NotifySceneActivated(scene);
  wm::GameObject& player = w.Create("PLAYER");
  player.GetTransform().SetPosition({8, 1, 0});

  // Lily stays dormant until her agent, animator and player are linked, so her script does not
  // wake with empty fields.
  wm::GameObject& lily = w->CreateDormantObject("Lily", nullptr, &scene);
  auto& agent = lily.AddComponent<wm::NavMeshAgent>();
  agent.speed = 2;
  agent.stoppingDistance = 1;
  // The agent is kept from turning her, so the facing checked below is the work of
  // LittleGirlControl.
  agent.updateRotation = false;
  auto& anim = lily.AddComponent<wm::Animator>();
  auto& girl = lily.AddComponent<LittleGirlControl>();
  girl.agent = &agent;
  girl.anim = &anim;
  girl.player = &player;
  w->Activate(lily);
  anim.SetController(wm::Asset<wm::AnimatorController>(
      wm::Resources::Load<wm::AnimatorController>("Animation/LittleGirlController"), "Animation/LittleGirlController"));
  Wait(1);
  EXPECT_TRUE(anim.GetBool("isMoving"));
  const wm::Vec3 facing = lily.GetTransform().Rotation() * wm::Vec3::Forward();
  // An x of 0.9 in a unit vector is within about 26 degrees of due east.
  EXPECT_GT(facing.x, 0.9f);  // toward the player, east
  // Stopping 1 m short of the player leaves about 7 m, or 3.5 seconds at 2 m per second, so six
  // seconds in all are enough.
  Wait(5);
  EXPECT_LT(wm::Distance(lily.GetTransform().Position(), {8, 0, 0}), 1.5f);
  EXPECT_FALSE(anim.GetBool("isMoving"));  // arrived

  lily.SetActive(false);
  const wm::Vec3 lostAt = lily.GetTransform().Position();
  player.GetTransform().SetPosition({-8, 1, 0});
  // In three seconds she could have walked about 6 m, so the exact match shows that a switched-off
  // Lily does not move at all.
  Wait(3);
  EXPECT_EQ(lily.GetTransform().Position(), lostAt);
}

}  // namespace
}  // namespace puzzles_test
