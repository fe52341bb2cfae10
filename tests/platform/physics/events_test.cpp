// Trigger and collision events, read after each step.
#include <algorithm>
#include <cmath>
#include <vector>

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

TEST_F(Events, EachOverlappingColliderOfABodyReportsItsOwnPair) {
  // A sphere at the body origin and, on compound bodies, a small box above it: low enough
  // to enter as well, or just above the trigger's top while the body's bounds reach in.
  struct Case {
    const char* name;
    BodyType type;
    int colliders;
    float boxHeight;
  };
  const Case cases[] = {
      {"kinematic, one collider", BodyType::Kinematic, 1, 0},
      {"kinematic, two colliders", BodyType::Kinematic, 2, 0.5f},
      {"kinematic, box above the trigger", BodyType::Kinematic, 2, 1.3f},
      {"dynamic, one collider", BodyType::Dynamic, 1, 0},
      {"dynamic, two colliders", BodyType::Dynamic, 2, 0.5f},
      {"dynamic, box above the trigger", BodyType::Dynamic, 2, 1.3f},
  };
  world.DestroyBody(ball);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BodyId body = world.CreateBody({.type = c.type, .useGravity = false, .position = {-3, 0, 0}});
    struct Part {
      ColliderId id;
      float reach;  // along x from the body origin; negative: never inside
      bool inside = false;
      std::vector<PhysicsEventType> seen;
    };
    std::vector<Part> parts;
    parts.push_back({world.CreateCollider(body, {.shape = Sphere{0.3f}}), 0.3f});
    if (c.colliders == 2) {
      ColliderId box = world.CreateCollider(body, {.shape = Box{{0.2f, 0.2f, 0.2f}}, .center = {0, c.boxHeight, 0}});
      parts.push_back({box, c.boxHeight + 0.2f < 1.0f ? 0.2f : -1.0f});
    }
    for (float x = -3.0f; x <= 3.0f; x += 0.25f) {  // quarter metres: never on an edge
      world.SetBodyPose(body, {x, 0, 0}, {});
      world.Step(kDt);
      for (Part& p : parts) {
        bool was = p.inside;
        p.inside = p.reach >= 0 && std::abs(x) < 1.0f + p.reach;
        int reported = 0;
        for (const PhysicsEvent& e : world.Events()) {
          if (e.b != p.id) continue;
          ++reported;
          EXPECT_EQ(e.a, trigger);
          EXPECT_EQ(e.bodyB, body);
          EXPECT_EQ(e.type, p.inside ? (was ? TriggerStay : TriggerEnter) : TriggerExit) << "x " << x;
          p.seen.push_back(e.type);
        }
        EXPECT_EQ(reported, int(p.inside || was)) << "x " << x;
      }
    }
    for (const Part& p : parts) {
      if (p.reach < 0) {
        EXPECT_TRUE(p.seen.empty());
        continue;
      }
      EXPECT_EQ(std::count(p.seen.begin(), p.seen.end(), TriggerEnter), 1);
      EXPECT_EQ(std::count(p.seen.begin(), p.seen.end(), TriggerExit), 1);
      EXPECT_GT(std::count(p.seen.begin(), p.seen.end(), TriggerStay), 5);
    }
    world.DestroyBody(body);
  }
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

// A pair whose poses stay put is answered from its last test; a capsule that changes size
// in place must be tested again.
TEST_F(Events, ControllerChangingHeightInPlaceEntersAndExits) {
  world.DestroyBody(ball);
  // Its bottom reaches 0.1 m into the top of the trigger while tall, clears it while short.
  ControllerId player = world.CreateController({.position = {0, 2.5f, 0}, .height = 3.2f, .radius = 0.4f});
  std::vector<PhysicsEventType> seen;
  for (int round = 0; round < 4; ++round)
    for (float height : {3.2f, 3.2f, 2.0f, 2.0f}) {
      world.SetControllerHeight(player, height);
      for (const PhysicsEvent& e : Run(1)) seen.push_back(e.type);
    }
  std::vector<PhysicsEventType> round = {TriggerEnter, TriggerStay, TriggerExit};
  std::vector<PhysicsEventType> expected;
  for (int i = 0; i < 4; ++i) expected.insert(expected.end(), round.begin(), round.end());
  EXPECT_EQ(seen, expected);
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

TEST_F(Events, CollisionEnterOncePerTouchingColliderOfABody) {
  // A dumbbell of two boxes dropped flat: each end reports its own touch, on one floor and
  // on a floor of two slabs (a compound body landing on a compound body).
  world.DestroyBody(triggerBody);
  world.DestroyBody(ball);
  for (bool slabs : {false, true}) {
    SCOPED_TRACE(slabs ? "two slabs" : "one floor");
    BodyId floor = world.CreateBody({.position = {0, -0.5f, 0}});
    ColliderId under[2];
    if (slabs) {
      under[0] = world.CreateCollider(floor, {.shape = Box{{1, 0.5f, 2}}, .center = {-1, 0, 0}});
      under[1] = world.CreateCollider(floor, {.shape = Box{{1, 0.5f, 2}}, .center = {1, 0, 0}});
    } else {
      under[0] = under[1] = world.CreateCollider(floor, {.shape = Box{{20, 0.5f, 20}}});
    }
    BodyId bell = world.CreateBody({.type = BodyType::Dynamic, .position = {0, 1, 0}});
    ColliderId ends[2];
    for (int i = 0; i < 2; ++i)
      ends[i] = world.CreateCollider(bell, {.shape = Box{{0.2f, 0.2f, 0.2f}}, .center = {i ? 0.6f : -0.6f, 0, 0}});

    std::vector<PhysicsEvent> events = Run(150);
    EXPECT_NEAR(world.BodyPosition(bell).y, 0.2f, 0.02f);  // landed and resting
    ASSERT_EQ(Count(events, CollisionEnter), 2);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      auto pair = [&](const PhysicsEvent& e) {
        return (e.a == ends[i] && e.b == under[i]) || (e.a == under[i] && e.b == ends[i]);
      };
      EXPECT_EQ(std::count_if(events.begin(), events.end(), pair), 1);
    }
    world.DestroyBody(bell);
    world.DestroyBody(floor);
  }
}

TEST_F(Events, RestingPairsKeepTouchingThroughSleepRebuildsAndWakes) {
  world.DestroyBody(triggerBody);
  world.DestroyBody(ball);
  AddFloor();
  ColliderId floorCollider = lastCollider;
  BodyId box = AddBox({0, 0.5f, 0}, {0.25f, 0.25f, 0.25f}, BodyType::Dynamic);
  ColliderId boxCollider = lastCollider;
  auto touches = [&](const std::vector<PhysicsEvent>& events, ColliderId x, ColliderId y) {
    return std::count_if(events.begin(), events.end(), [&](const PhysicsEvent& e) {
      return e.type == CollisionEnter && ((e.a == x && e.b == y) || (e.a == y && e.b == x));
    });
  };
  EXPECT_EQ(touches(Run(200), boxCollider, floorCollider), 1);
  ASSERT_TRUE(world.IsSleeping(box));

  // Woken by a nudge, or rebuilt with a collider more (its contacts start over): still the
  // same touch.
  world.AddImpulse(box, {0.2f, 0, 0});
  EXPECT_EQ(Count(Run(200), CollisionEnter), 0);
  world.CreateCollider(box, {.shape = Sphere{0.1f}});  // inside the box
  EXPECT_EQ(Count(Run(200), CollisionEnter), 0);
  ASSERT_TRUE(world.IsSleeping(box));

  // A box landing on the sleeping one is a new touch of that pair only.
  BodyId top = AddBox({world.BodyPosition(box).x, 1.2f, 0}, {0.2f, 0.2f, 0.2f}, BodyType::Dynamic);
  std::vector<PhysicsEvent> events = Run(100);
  EXPECT_EQ(Count(events, CollisionEnter), 1);
  EXPECT_EQ(touches(events, lastCollider, boxCollider), 1);
  EXPECT_GT(world.BodyPosition(top).y, 0.6f);  // resting on it

  // Off and on again: the pair ended without an exit, so touching again is new.
  world.SetBodyEnabled(top, false);
  world.SetBodyEnabled(top, true);
  EXPECT_EQ(touches(Run(1), lastCollider, boxCollider), 1);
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
