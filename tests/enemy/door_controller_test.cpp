// The door core the boss relies on: swinging away from its user, locks and keys, carving.
#include "boss_house.hpp"
#include "world/items/i_drop.hpp"

namespace boss_test {
namespace {

// A key: writes down where it was dropped.
class TestKey : public wm::Component, public IDrop {
  // Registered as a component so that AddComponent can put it on a world object, while the IDrop
  // base is what lets the door hand it a place to be dropped.
  WM_COMPONENT(TestKey, wm::Component)
 public:
  // Keeps the name of the object it was dropped at, or "none" for a null transform, so a drop
  // without a place differs from no drop at all, which leaves the string empty.
  void Drop(wm::Transform* at) override { droppedAt = at ? at->GetGameObject().Name() : "none"; }
  std::string droppedAt;
};
WM_REGISTER_COMPONENT(TestKey) {}

class Doors : public BossHouse {
 protected:
  void SetUp() override {
    // Both characters start at z = 5, well clear of the leaf, which ends at z = 0.65. With the
    // boss component off, the door is used through the tests' own calls to Use.
    Load({-10, 0, 5}, 90, {10, 0, 5});
    boss->SetEnabled(false);
    w.Step();
    // Each help text is its own key in brackets, so a test can tell from the helper text which
    // message was chosen.
    w->GetSystem<wm::TermTable>().LoadText("Key\tENGLISH\nInteractiveLockDoor\t[InteractiveLockDoor]\nInteractiveStoneDoor\t[InteractiveStoneDoor]\n", "doors.tsv");
  }
  // A stand-in user at `at`, named as the player's body or not.
  wm::Transform& User(const std::string& name, Vec3 at) {
    wm::GameObject& o = w.Create(name);
    o.GetTransform().SetPosition(at);
    return o.GetTransform();
  }
  // World x of a point on the leaf: about 0 while the closed leaf lies along x = 0, and its sign
  // shows which side the leaf swung to.
  float ProbeX() { return Obj("House/Door/Probe").GetTransform().Position().x; }
  bool HelpShown() { return Obj("GameUI/GamePanel/HelpBox").ActiveSelf(); }
  std::string HelpText() { return gm->helperTxt->text; }
  bool Carving() { return door->navMeshModel->carving; }
};

TEST_F(Doors, OpensAwayFromItsUserOnEitherSideAndClosesAgain) {
  // The second pass starts from the closed door the first one leaves behind, so the closing checks
  // also set up the next round.
  for (float side : {-1.0f, 1.0f}) {
    wm::Transform& user = User("Boss", {side * 1.5f, 0, 0});
    EXPECT_EQ(door->Use(nullptr, nullptr, &user), nullptr);
    EXPECT_TRUE(door->isDoorOpen);
    w.Step();
    EXPECT_FALSE(Carving()) << "a swinging leaf leaves the doorway open";
    w.StepSeconds(4);
    // Multiplying by side folds both directions into one check: a user at x = -1.5 needs the probe
    // beyond x = 0.5, one at x = 1.5 needs it below -0.5.
    EXPECT_LT(ProbeX() * side, -0.5f) << "swung away from the user on side " << side;
    EXPECT_TRUE(Carving()) << "an open door at rest carves";
    door->Use(nullptr, nullptr, &user);
    EXPECT_FALSE(door->isDoorOpen);
    w.StepSeconds(4);
    EXPECT_NEAR(ProbeX(), 0, 0.02f) << "closed";
    EXPECT_FALSE(Carving()) << "a closed unlocked door is walked through";
  }
}

TEST_F(Doors, ALockedDoorRefusesWithItsSoundAndTellsOnlyThePlayer) {
  door->doorStatus = DoorController::DoorState::Lock;
  door->requireItemName = "KeyStudy";
  w.Step();
  EXPECT_TRUE(Carving()) << "a locked door carves";
  door->Use(nullptr, nullptr, &User("Boss", {-1.5f, 0, 0}));
  EXPECT_FALSE(door->isDoorOpen);
  EXPECT_EQ(Sounding("DoorLock"), 1);
  EXPECT_FALSE(HelpShown());

  wm::GameObject& wrong = w.Create("Hammer");
  door->Use(&wrong, nullptr, &player->GetTransform());
  EXPECT_FALSE(door->isDoorOpen);
  EXPECT_TRUE(HelpShown());
  EXPECT_EQ(HelpText(), "[InteractiveLockDoor]");
}

TEST_F(Doors, TheRightKeyIsDroppedDestroyedAndOpensTheDoor) {
  door->doorStatus = DoorController::DoorState::Lock;
  door->requireItemName = "KeyStudy";
  wm::GameObject& key = w.Create("KeyStudy");
  auto& drop = key.AddComponent<TestKey>();
  // Use hands back the item it consumed; in the keyless test above it returns null.
  EXPECT_EQ(door->Use(&key, nullptr, &player->GetTransform()), &key);
  EXPECT_EQ(drop.droppedAt, "Door");
  EXPECT_EQ(door->doorStatus, DoorController::DoorState::Unlock);
  EXPECT_TRUE(door->isDoorOpen);
  // The reference is taken while the key still exists. It must be asked after the step, because
  // the plain C++ reference dangles once the object is destroyed.
  wm::Ref<wm::GameObject> keyRef(&key);
  w.Step();
  EXPECT_EQ(keyRef.Get(), nullptr);
}

TEST_F(Doors, AnElectricDoorRefusesItsKeyUntilThePowerIsCut) {
  door->doorStatus = DoorController::DoorState::Lock;
  door->isElectricDoor = true;
  door->requireItemName = "KeyGarage";
  wm::GameObject& key = w.Create("KeyGarage");
  door->Use(&key, nullptr, &player->GetTransform());
  EXPECT_FALSE(door->isDoorOpen);
  EXPECT_EQ(HelpText(), "[InteractiveStoneDoor]");
  EXPECT_EQ(Sounding("DoorLock"), 1);

  door->UnlockDoor();  // without a key: unlocked, power off, still closed
  EXPECT_EQ(door->doorStatus, DoorController::DoorState::Unlock);
  EXPECT_FALSE(door->isElectricDoor);
  EXPECT_FALSE(door->isDoorOpen);
}

TEST_F(Doors, ASwingToANegativeAngleIsReached) {
  // Closed at 0 degrees and opened toward -110: the target is raised to 250.
  door->GetTransform().SetLocalEulerAngles({0, 0, 0});
  // Start and target must agree with the angle just set, so the door counts as closed at 0 before
  // it is used.
  door->startAngle = door->targetAngle = 0;
  // The leaf along +x; a positive swing turns it toward -z, where the user stands.
  door->Use(nullptr, nullptr, &User("Boss", {0.6f, 0, -3}));
  w.StepSeconds(6);
  EXPECT_NEAR(door->GetTransform().LocalEulerAngles().y, 250, 0.5f);
  // Checks the stored target too: -110 + 360 = 250, the same direction written as a positive
  // angle.
  EXPECT_NEAR(door->targetAngle, 250, 1e-3f);
}

}  // namespace
}  // namespace boss_test
