// Trigger and collision events, read after each step.
#include "physics_fixture.hpp"

namespace wm::test {
namespace {

using enum PhysicsEventType;

class Events : public PhysicsFixture {
 protected:
  // A static trigger volume 2 m wide at the origin and a kinematic ball on layer 0.
  void SetUp() override {
    triggerBody = world.CreateBody({});
    trigger = AddTrigger(triggerBody, {1, 1, 1}, 0, 100);
    ball = world.CreateBody({.type = BodyType::Kinematic, .position = {-3, 0, 0}});
    ballCollider = world.CreateCollider(ball, {.shape = Sphere{0.25f}, .user = 200});
  }
  void PlaceBall(float x, float y = 0) { world.SetBodyPose(ball, {x, y, 0}, {}); }
  // Events of one step with the ball at x.
  std::vector<PhysicsEvent> StepAt(float x, float y = 0) {
    PlaceBall(x, y);
    return Run(1);
  }

  BodyId triggerBody, ball;
  ColliderId trigger, ballCollider;
};

TEST_F(Events, TriggerEntersOnceStaysEveryStepExitsOnce) {
  std::vector<PhysicsEventType> seen;
  for (float x = -2.0f; x <= 2.0f; x += 0.1f) {
    for (const PhysicsEvent& e : StepAt(x)) {
      seen.push_back(e.type);
      EXPECT_EQ(e.a, trigger);
      EXPECT_EQ(e.b, ballCollider);
      EXPECT_EQ(e.bodyB, ball);
      EXPECT_EQ(e.userA, 100u);
      EXPECT_EQ(e.userB, 200u);
    }
  }
  // The ball overlaps while x is within 1.25 of the centre: 25 steps.
  ASSERT_EQ(seen.size(), 26u);
  EXPECT_EQ(seen.front(), TriggerEnter);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), TriggerStay), 24);
  EXPECT_EQ(seen.back(), TriggerExit);
}

TEST_F(Events, TriggerOverlapIsExactNotBoundingBox) {
  // Off the trigger's corner: the bounds overlap, the shapes do not.
  EXPECT_TRUE(StepAt(1.2f, 1.2f).empty());
  EXPECT_TRUE(StepAt(1.2f, 1.2f).empty());
  EXPECT_EQ(StepAt(1.1f, 1.1f).size(), 1u);
}

TEST_F(Events, DisablingEndsPairsWithoutExit) {
  enum class Switch { OtherCollider, Trigger, OtherBody };
  for (Switch s : {Switch::OtherCollider, Switch::Trigger, Switch::OtherBody}) {
    SCOPED_TRACE(int(s));
    auto set = [&](bool on) {
      if (s == Switch::OtherCollider) world.SetColliderEnabled(ballCollider, on);
      if (s == Switch::Trigger) world.SetColliderEnabled(trigger, on);
      if (s == Switch::OtherBody) world.SetBodyEnabled(ball, on);
    };
    ASSERT_EQ(Count(StepAt(0), TriggerEnter), 1);
    ASSERT_EQ(Count(StepAt(0), TriggerStay), 1);
    set(false);
    EXPECT_TRUE(StepAt(0).empty());
    EXPECT_TRUE(StepAt(5).empty());  // leaving while off: still nothing
    EXPECT_TRUE(StepAt(0).empty());
    set(true);
    EXPECT_EQ(Count(StepAt(0), TriggerEnter), 1);
    EXPECT_EQ(Count(StepAt(5), TriggerExit), 1);
  }
}

TEST_F(Events, StaticPairsReportNothing) {
  BodyId wall = AddBox({0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});  // static, inside the trigger
  EXPECT_TRUE(Run(3).empty());
  world.DestroyBody(wall);
  EXPECT_EQ(Count(StepAt(0), TriggerEnter), 1);  // the kinematic ball does report
}

TEST_F(Events, MovingFromOneVolumeToTheNextExitsFirst) {
  BodyId other = world.CreateBody({.position = {3, 0, 0}});
  ColliderId next = AddTrigger(other, {1, 1, 1});
  StepAt(0);
  std::vector<PhysicsEvent> events = StepAt(3);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, TriggerExit);
  EXPECT_EQ(events[0].a, trigger);
  EXPECT_EQ(events[1].type, TriggerEnter);
  EXPECT_EQ(events[1].a, next);
}

TEST_F(Events, TriggerRidingADynamicBodyFollowsIt) {
  // A falling ball with a wider sensing volume: it reports the floor, never its own body.
  world.DestroyBody(ball);
  AddFloor();
  ColliderId floorCollider = lastCollider;
  BodyId faller = world.CreateBody({.type = BodyType::Dynamic, .position = {5, 4.1f, 0}, .linearVelocity = {0, -40, 0}});
  world.CreateCollider(faller, {.shape = Sphere{0.25f}});
  ColliderId sensor = world.CreateCollider(faller, {.shape = Sphere{0.5f}, .isTrigger = true});
  std::vector<PhysicsEvent> events;
  for (int i = 0; i < 100; ++i) {
    world.Step(kDt);
    bool overlaps = world.BodyPosition(faller).y <= 0.5f;
    bool reported = false;
    for (const PhysicsEvent& e : world.Events()) {
      if (e.type == CollisionEnter) continue;
      EXPECT_EQ(e.a, sensor);
      EXPECT_EQ(e.b, floorCollider);
      reported = true;
      events.push_back(e);
    }
    EXPECT_EQ(reported, overlaps) << "step " << i;  // in the very step it touches
  }
  EXPECT_EQ(Count(events, TriggerEnter), 1);
  EXPECT_EQ(Count(events, TriggerExit), 0);
  EXPECT_GT(Count(events, TriggerStay), 50);
}

TEST_F(Events, LayerRulesApplyToTriggers) {
  world.SetColliderLayer(ballCollider, 5);
  world.SetLayersCollide(0, 5, false);
  EXPECT_TRUE(StepAt(0).empty());
  world.SetLayersCollide(0, 5, true);
  EXPECT_EQ(Count(StepAt(0), TriggerEnter), 1);
}

TEST_F(Events, ControllerWalkingIntoTriggerReports) {
  AddFloor();
  world.DestroyBody(ball);
  ControllerId player = world.CreateController({.position = {-3, 0.92f, 0}, .height = 1.8f, .radius = 0.4f});
  std::vector<PhysicsEvent> events;
  for (int i = 0; i < 50; ++i) {
    world.Move(player, {0.1f, -0.1f, 0});
    for (const PhysicsEvent& e : Run(1)) events.push_back(e);
  }
  EXPECT_EQ(Count(events, TriggerEnter), 1);
  EXPECT_GT(Count(events, TriggerStay), 20);
  EXPECT_EQ(Count(events, TriggerExit), 1);
  EXPECT_EQ(events.front().type, TriggerEnter);
  EXPECT_EQ(events.back().type, TriggerExit);
  EXPECT_EQ(events.front().b, world.ControllerCollider(player));
  EXPECT_FALSE(events.front().bodyB);
}

TEST_F(Events, CollisionEnterOncePerNewTouch) {
  world.DestroyBody(triggerBody);
  BodyId floor = AddFloor();
  ColliderId floorCollider = lastCollider;
  BodyId box = AddBox({0, 1.25f, 0}, {0.25f, 0.25f, 0.25f}, BodyType::Dynamic, 0, 9);
  ColliderId boxCollider = lastCollider;

  std::vector<PhysicsEvent> events = Run(150);  // a 1 m drop, then resting
  ASSERT_EQ(Count(events, CollisionEnter), 1);
  const PhysicsEvent& e = events[0];
  bool boxFirst = e.a == boxCollider;
  EXPECT_EQ(boxFirst ? e.b : e.a, floorCollider);
  EXPECT_EQ(boxFirst ? e.bodyB : e.bodyA, floor);
  EXPECT_NEAR(e.normal.y, boxFirst ? 1.0f : -1.0f, 1e-3f);  // from b toward a
  EXPECT_NEAR(e.point.y, 0.0f, 0.1f);  // a fast box sinks in before it is pushed out
  EXPECT_NEAR(e.relativeSpeed, 4.43f, 0.5f);  // sqrt(2 g h)

  world.SetBodyPose(box, {0, 1.25f, 0}, {});
  world.SetLinearVelocity(box, {});
  events = Run(150);
  EXPECT_EQ(Count(events, CollisionEnter), 1);
}

TEST_F(Events, CollisionsFollowLayerRules) {
  AddFloor(2);
  BodyId box = AddBox({0, 1, 0}, {0.25f, 0.25f, 0.25f}, BodyType::Dynamic, 1);
  world.SetLayersCollide(1, 2, false);
  std::vector<PhysicsEvent> events = Run(50);
  EXPECT_EQ(Count(events, CollisionEnter), 0);
  EXPECT_EQ(Count(events, TriggerEnter), 1);  // layer 0 still sees layer 1
  EXPECT_LT(world.BodyPosition(box).y, -1.0f);
}

}  // namespace
}  // namespace wm::test
