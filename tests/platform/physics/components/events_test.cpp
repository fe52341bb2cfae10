// Trigger and collision hooks reach the components of both sides.
#include <nlohmann/json.hpp>

#include "physics_scene.hpp"
#include "platform/physics/components/capsule_collider.hpp"
#include "platform/physics/components/character_controller.hpp"
#include "platform/physics/components/rigidbody.hpp"

namespace wm::test {
namespace {

// Steps a kinematic box through a static trigger volume and checks which contact hooks the
// components on both objects receive. Motion comes from writing a Transform and then stepping the
// world, and the ContactLog on each side keeps the hooks as text lines that the tests count or
// compare in order. Later tests add carts with child colliders, a falling box on a floor, and
// handlers that switch objects off during delivery. The last test leaves contacts aside and checks
// how project and scene settings combine into the layer rules of the simulation.
class Events : public PhysicsScene {
 protected:
  // A 2 m trigger volume at the origin and a kinematic ball walked through it along x.
  void SetUp() override {
    zone = &AddBox("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    zoneLog = &zone->AddComponent<ContactLog>();
    ball = &AddBox("Ball", {-3, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    ball->GetComponent<Rigidbody>()->isKinematic = true;
    ballLog = &ball->AddComponent<ContactLog>();
  }
  // Steps once per position, so a walk from -3 to 3 is 25 steps. The ball reaches 0.25 m and the
  // zone 1 m from their centres, so they overlap for certain at the nine positions from -1 to 1:
  // one enter and about eight stays. The edges just touch at ±1.25, which is why the tests ask for
  // more than 3 stays and not an exact number.
  void WalkBall(float from, float to) {
    // A quarter metre is exact in binary floating point, so x gathers no rounding error and the
    // last position is `to` itself.
    for (float x = from; x <= to; x += 0.25f) {
      ball->GetTransform().SetPosition({x, 0, 0});
      w.Step();
    }
  }

  GameObject* zone = nullptr;
  GameObject* ball = nullptr;
  ContactLog* zoneLog = nullptr;
  ContactLog* ballLog = nullptr;
};

// Inherits every hook from ContactLog without overriding one itself.
class InheritedContactLog : public ContactLog {
  WM_COMPONENT(InheritedContactLog, ContactLog)
};
WM_REGISTER_COMPONENT(InheritedContactLog) {}

// Hears the entry only.
class EnterOnly : public Component {
  WM_COMPONENT(EnterOnly, Component)
 public:
  int enters = 0;

 protected:
  void OnTriggerEnter(Collider&) override { ++enters; }
};
WM_REGISTER_COMPONENT(EnterOnly) {}

TEST_F(Events, HooksReachComponentsWhoseTypeOrABaseOverridesThem) {
  auto& inherited = zone->AddComponent<InheritedContactLog>();
  auto& enterOnly = zone->AddComponent<EnterOnly>();
  WalkBall(-3, 3);
  EXPECT_EQ(inherited.Count("enter Ball"), 1);
  EXPECT_GT(inherited.Count("stay Ball"), 3);
  EXPECT_EQ(inherited.Count("exit Ball"), 1);
  // Equal lists mean the inherited hooks ran for the same events and in the same order as those of
  // the plain log.
  EXPECT_EQ(inherited.lines, zoneLog->lines);
  EXPECT_EQ(enterOnly.enters, 1);
}

TEST_F(Events, TheComponentsBehindPhysicsIdsAreFoundOnlyAsWhatTheyAre) {
  auto* box = ball->GetComponent<BoxCollider>();
  auto* body = ball->GetComponent<Rigidbody>();
  EXPECT_EQ(PhysicsSystem::ColliderOf(PhysicsSystem::UserOf(*box)), box) << "a collider through its base type";
  EXPECT_EQ(PhysicsSystem::RigidbodyOf(PhysicsSystem::UserOf(*body)), body);
  // Both ids were just resolved to live components, so null here comes from the type not matching,
  // not from a stale id.
  EXPECT_EQ(PhysicsSystem::ColliderOf(PhysicsSystem::UserOf(*body)), nullptr);
  EXPECT_EQ(PhysicsSystem::RigidbodyOf(PhysicsSystem::UserOf(*box)), nullptr);
  EXPECT_EQ(PhysicsSystem::ColliderOf(ball->GetHandle().Packed()), nullptr) << "a game object is no collider";
  EXPECT_EQ(PhysicsSystem::ColliderOf(0), nullptr);
}

TEST_F(Events, TriggerEntersOnceStaysAndExitsOnceOnBothSides) {
  WalkBall(-3, 3);
  for (auto [log, other] : {std::pair{zoneLog, "Ball"}, std::pair{ballLog, "Zone"}}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(log->Count(std::string("enter ") + other), 1);
    EXPECT_EQ(log->Count(std::string("exit ") + other), 1);
    EXPECT_GT(log->Count(std::string("stay ") + other), 3);
    // Counts alone would miss a stay delivered before the enter or after the exit, so the ends of
    // the list are checked too.
    EXPECT_EQ(log->lines.front(), std::string("enter ") + other);
    EXPECT_EQ(log->lines.back(), std::string("exit ") + other);
  }
}

TEST_F(Events, AnObjectsOwnCollidersDoNotReportEachOther) {
  // Shaped like the player: a controller, a kinematic body and a trigger capsule around them.
  GameObject& body = w.Create("Body");
  body.GetTransform().SetPosition({5, 1, 0});
  body.AddComponent<CharacterController>();
  body.AddComponent<Rigidbody>().isKinematic = true;
  auto& shell = body.AddComponent<CapsuleCollider>();
  shell.isTrigger = true;
  shell.radius = 0.6f;
  auto& log = body.AddComponent<ContactLog>();
  w.Step(5);
  EXPECT_EQ(log.Count("Body"), 0);
}

TEST_F(Events, SwitchedOffCollidersReportNothingAndEndPairsWithoutExit) {
  // Both ways of switching off must act alike: disabling just the collider, or deactivating the
  // whole object.
  enum class Off { Collider, Object };
  for (Off off : {Off::Collider, Off::Object}) {
    SCOPED_TRACE(int(off));
    auto set = [&](bool on) {
      if (off == Off::Collider) ball->GetComponent<BoxCollider>()->SetEnabled(on);
      else ball->SetActive(on);
    };
    set(false);
    // The walk ends at the centre of the zone, so the ball is already inside when it is switched
    // on again and must count as a new entry.
    WalkBall(-3, 0);
    EXPECT_TRUE(zoneLog->lines.empty());
    set(true);
    w.Step();
    EXPECT_EQ(zoneLog->Count("enter Ball"), 1);
    set(false);  // inside the zone: the pair ends, silently
    WalkBall(0.25f, 3);
    EXPECT_EQ(zoneLog->Count("exit Ball"), 0);
    set(true);
    // The ball is back on, so it is moved outside before the step. The logs are then cleared
    // because the next round begins by expecting an empty one.
    ball->GetTransform().SetPosition({-3, 0, 0});
    w.Step();
    zoneLog->lines.clear();
    ballLog->lines.clear();
  }
}

TEST_F(Events, DisabledComponentsAndObjectsSwitchedOffByAHandlerAreSkipped) {
  zoneLog->SetEnabled(false);
  // Switches the other object off from inside a hook, while the same pair still has the ball's
  // side to be told. The ball's log can stay empty only if the zone's side is called first and the
  // ball's state is checked again before its own call.
  struct Switcher : ContactLog {
    void OnTriggerEnter(Collider& other) override { other.GetGameObject().SetActive(false); }
  };
  auto& switcher = zone->AddComponent<Switcher>();
  WalkBall(-3, 0);
  EXPECT_TRUE(zoneLog->lines.empty());
  EXPECT_FALSE(ball->ActiveInHierarchy());
  EXPECT_TRUE(ballLog->lines.empty());  // its side of the pair ended before delivery
  (void)switcher;
}

TEST_F(Events, ChildColliderReportsToItsObjectAndToTheBodysObject) {
  GameObject& cart = w.Create("Cart");
  cart.GetTransform().SetPosition({0, 5, 0});
  cart.AddComponent<Rigidbody>().isKinematic = true;
  auto& cartLog = cart.AddComponent<ContactLog>();
  // The position is in world space, so the bumper sits exactly on the cart and both start 5 m
  // above the zone.
  GameObject& bumper = AddBox("Bumper", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, false, &cart);
  auto& bumperLog = bumper.AddComponent<ContactLog>();
  // Only the parent is written; the child's collider has to follow it into the zone.
  cart.GetTransform().SetPosition({0, 0, 0});
  // The second step would show a repeated enter, since the pair is by then an old one.
  w.Step(2);
  EXPECT_EQ(bumperLog.Count("enter Zone"), 1);
  // The cart has no collider of its own and hears of the contact only because its Rigidbody
  // carries the bumper.
  EXPECT_EQ(cartLog.Count("enter Zone"), 1);
  EXPECT_EQ(zoneLog->Count("enter Bumper"), 1);
  EXPECT_EQ(zoneLog->Count("enter Cart"), 0);  // the zone meets the collider, not the body
}

TEST_F(Events, BodyWithSeveralCollidersReportsEachOfThem) {
  // The cart's own small box and the child's larger one share this one Rigidbody, yet each must
  // form its own pair with the zone.
  GameObject& cart = AddBox("Cart", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, true);
  cart.GetComponent<Rigidbody>()->isKinematic = true;
  AddBox("Bumper", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, false, &cart);
  cart.GetTransform().SetPosition({0, 0, 0});
  w.Step(2);
  EXPECT_EQ(zoneLog->Count("enter Cart"), 1);
  EXPECT_EQ(zoneLog->Count("enter Bumper"), 1);
}

TEST_F(Events, DynamicBoxLandingReportsCollisionEnterOnce) {
  GameObject& floor = AddFloor();
  auto& floorLog = floor.AddComponent<ContactLog>();
  // At x = 5 the box falls well clear of the zone, which ends at x = 1. Its underside starts at y
  // = 1.5.
  GameObject& box = AddBox("Box", {5, 2, 0}, {1, 1, 1}, true);
  auto& boxLog = box.AddComponent<ContactLog>();
  w.StepSeconds(2);
  EXPECT_EQ(boxLog.Count("collide Floor"), 1);
  ASSERT_EQ(floorLog.Count("collide Box"), 1);
  const Collision& onFloor = floorLog.collisions[0];
  EXPECT_EQ(onFloor.gameObject, &box);
  EXPECT_EQ(onFloor.rigidbody, box.GetComponent<Rigidbody>());
  EXPECT_NEAR(onFloor.point.y, 0.0f, 0.05f);
  // The velocity is that of the other object as seen by the receiver: for the floor, a box coming
  // down, hence negative y.
  EXPECT_GT(onFloor.relativeVelocity.y, -7.0f);
  EXPECT_LT(onFloor.relativeVelocity.y, -3.0f);  // fell 1.5 m: about 5.4 m/s
  EXPECT_GT(onFloor.impactSpeed, 3.0f);
  const Collision& onBox = boxLog.collisions[0];
  // The floor has no Rigidbody, so only the collider and game object identify it.
  EXPECT_EQ(onBox.rigidbody, nullptr);
  EXPECT_EQ(onBox.gameObject, &floor);
  EXPECT_NEAR(onBox.normal.y, 1.0f, 0.05f);  // from the floor toward the box
  EXPECT_NEAR(onFloor.normal.y, -1.0f, 0.05f);
}

TEST_F(Events, SceneSettingsSetWhichLayersCollideElseTheProjectsPairsDo) {
  auto& physics = w->GetSystem<PhysicsSystem>();
  auto& sim = physics.Simulation();
  EXPECT_TRUE(sim.LayersCollide(12, 0));  // no rules from anywhere: all collide
  LogCapture badPair;
  physics.SetProjectIgnoredLayers({{12, 0}, {5, 32}});
  // The pair was given as 12, 0 and is asked for as 0, 12: order does not matter. The bad pair
  // next to it is logged and skipped without losing this one.
  EXPECT_FALSE(sim.LayersCollide(0, 12)) << "applies at once";
  EXPECT_EQ(badPair.Count("is not a pair of layers"), 1);

  Scene& scene = w->CreateScene("Level");
  scene.SetSettings(nlohmann::json::parse(R"({"physics": {"ignoreLayers": [[11, 12], [3, 0]]}})"));
  // The scene's settings are read when it is activated, so the call has to follow SetSettings.
  w->NotifySceneActivated(scene);
  EXPECT_FALSE(sim.LayersCollide(11, 12));
  EXPECT_FALSE(sim.LayersCollide(0, 3));
  EXPECT_TRUE(sim.LayersCollide(12, 0));  // the scene's list replaces the project's
  // The new project list is kept but has no effect while this scene rules; it shows once a scene
  // without a list is activated below.
  physics.SetProjectIgnoredLayers({{12, 0}, {7, 7}});
  EXPECT_TRUE(sim.LayersCollide(7, 7)) << "the scene's own list still rules";

  Scene& plain = w->CreateScene("Plain");
  w->NotifySceneActivated(plain);
  EXPECT_TRUE(sim.LayersCollide(11, 12));
  EXPECT_FALSE(sim.LayersCollide(12, 0));
  EXPECT_FALSE(sim.LayersCollide(7, 7));

  LogCapture log;
  // One entry has a layer out of range and the other is not a pair at all; each gets its own
  // message.
  scene.SetSettings(nlohmann::json::parse(R"({"physics": {"ignoreLayers": [[11, 40], "x"]}})"));
  w->NotifySceneActivated(scene);
  EXPECT_EQ(log.Count("is not a pair of layers"), 2);
}

}  // namespace
}  // namespace wm::test
