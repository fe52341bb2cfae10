// Rigid bodies: falling, resting, flags and hand-over between kinematic and dynamic.
#include <algorithm>
#include <limits>

#include "physics_fixture.hpp"

namespace wm::test {
namespace {

class Bodies : public PhysicsFixture {};

TEST_F(Bodies, DynamicBoxFallsRestsAndSleeps) {
  AddFloor();
  BodyId box = AddBox({0, 2, 0}, {0.25f, 0.25f, 0.25f}, BodyType::Dynamic);

  world.Step(kDt);
  ASSERT_EQ(world.MovedBodies().size(), 1u);
  EXPECT_EQ(world.MovedBodies()[0], box);
  EXPECT_LT(world.BodyPosition(box).y, 2.0f);

  Run(100);
  // The floor's top is at y = 0, so a resting box has its centre one half extent up, at 0.25.
  EXPECT_NEAR(world.BodyPosition(box).y, 0.25f, 0.02f);
  EXPECT_NEAR(world.LinearVelocity(box).Length(), 0.0f, 0.05f);

  // Bullet puts a body to sleep only after it has stayed slow for a while, hence the extra steps
  // after it has come to rest.
  Run(200);
  EXPECT_TRUE(world.IsSleeping(box));
  world.Step(kDt);
  EXPECT_TRUE(world.MovedBodies().empty());
}

TEST_F(Bodies, GravityFlagHoldsThroughEveryRebuild) {
  // Bullet resets a body's gravity whenever it re-enters the world.
  BodyId body = world.CreateBody({.type = BodyType::Dynamic, .useGravity = false, .position = {0, 5, 0}});
  ColliderId collider = world.CreateCollider(body, {.shape = Sphere{0.5f}});
  Run(10);
  // The flag has to survive a layer change, a change of layer rules, a round trip through
  // kinematic and a new world gravity. Losing it in any of them would show: 25 steps at 20 m/s²
  // drop a body about 2.5 m, far beyond the 1e-4 tolerance.
  world.SetColliderLayer(collider, 3);
  world.SetLayersCollide(3, 4, false);
  world.SetKinematic(body, true);
  world.SetKinematic(body, false);
  world.SetGravity({0, -20, 0});
  Run(25);
  EXPECT_NEAR(world.BodyPosition(body).y, 5.0f, 1e-4f);

  world.SetUseGravity(body, true);
  Run(25);
  EXPECT_LT(world.BodyPosition(body).y, 3.0f);
}

TEST_F(Bodies, KinematicHandsOverWhereItStands) {
  struct Case {
    bool keepVelocity;
    float expectedDrift;  // metres along x in the half second after release
  };
  // With the velocity kept, 2 m/s over 25 steps of 0.02 s gives 1 m of drift; without it the body
  // falls straight down.
  for (Case c : {Case{false, 0.0f}, Case{true, 1.0f}}) {
    PhysicsWorld& w = world;
    BodyId body = w.CreateBody({.type = BodyType::Kinematic, .position = {0, 5, 0}});
    w.CreateCollider(body, {.shape = Box{{0.2f, 0.2f, 0.2f}}});
    for (int i = 1; i <= 10; ++i) {  // carried along x at 2 m/s
      // Targets are absolute: 0.04 m at i = 1, up to 0.4 m at i = 10.
      w.MoveKinematic(body, {2.0f * kDt * i, 5, 0}, {});
      w.Step(kDt);
    }
    float x0 = w.BodyPosition(body).x;
    EXPECT_NEAR(x0, 0.4f, 1e-4f);

    w.SetKinematic(body, false, c.keepVelocity);
    EXPECT_EQ(w.Type(body), BodyType::Dynamic);
    Run(25);
    EXPECT_NEAR(w.BodyPosition(body).x - x0, c.expectedDrift, 0.05f) << "keep " << c.keepVelocity;
    EXPECT_LT(w.BodyPosition(body).y, 4.0f);
    // Both cases start at the same spot, so the first body has to go before the second is created.
    w.DestroyBody(body);
  }
}

TEST_F(Bodies, TeleportGivesNoVelocityButKinematicMoveDoes) {
  BodyId body = AddBox({0, 1, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Kinematic);
  // Were velocity derived from this jump, 10 m in one 0.02 s step would read as 500 m/s.
  world.SetBodyPose(body, {10, 1, 0}, {});
  world.Step(kDt);
  EXPECT_EQ(world.LinearVelocity(body), Vec3{});
  EXPECT_EQ(world.BodyPosition(body), (Vec3{10, 1, 0}));

  // 0.1 m in one 0.02 s step is 5 m/s.
  world.MoveKinematic(body, {10.1f, 1, 0}, {});
  world.Step(kDt);
  EXPECT_NEAR(world.LinearVelocity(body).x, 5.0f, 1e-3f);
}

TEST_F(Bodies, DestroyedAndDisabledBodiesLeaveTheWorld) {
  AddFloor();
  BodyId box = AddBox({0, 1, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Static, 0, 7);
  ColliderId collider = lastCollider;
  // With the box gone the ray still reaches the floor, so a hit alone proves nothing; the user
  // value 7 tells the two apart.
  auto hitsBox = [&] {
    auto hit = world.Raycast({0, 5, 0}, {0, -1, 0}, 10);
    return hit && hit->user == 7;
  };
  ASSERT_TRUE(hitsBox());

  // Disabling only hides the body from queries and the handle stays usable, whereas destroying it
  // also invalidates its collider's handle.
  world.SetBodyEnabled(box, false);
  EXPECT_FALSE(hitsBox());
  world.SetBodyEnabled(box, true);
  EXPECT_TRUE(hitsBox());

  world.DestroyBody(box);
  EXPECT_FALSE(world.IsValid(box));
  EXPECT_FALSE(world.IsValid(collider));
  EXPECT_FALSE(hitsBox());
  // A new body may reuse the slot; the old handle still reads as absent.
  BodyId next = AddBox({5, 1, 0}, {0.5f, 0.5f, 0.5f});
  EXPECT_NE(next, box);
  EXPECT_FALSE(world.IsValid(box));
  // A write through the old handle must do nothing; if it reached a reused slot, the new body
  // would jump to x = 0.
  world.SetBodyPose(box, {0, 1, 0}, {});
  EXPECT_EQ(world.BodyPosition(next), (Vec3{5, 1, 0}));
}

TEST_F(Bodies, CompoundBodyRestsOnItsLowestCollider) {
  AddFloor();
  BodyId body = world.CreateBody({.type = BodyType::Dynamic, .position = {0, 3, 0}});
  world.CreateCollider(body, {.shape = Box{{0.5f, 0.1f, 0.5f}}});
  // The leg reaches 0.6 + 0.5 = 1.1 m below the body's origin, so the body rests at y = 1.1.
  ColliderId leg = world.CreateCollider(body, {.shape = Box{{0.4f, 0.5f, 0.4f}}, .center = {0, -0.6f, 0}});
  Run(150);
  EXPECT_NEAR(world.BodyPosition(body).y, 1.1f, 0.03f);

  world.SetColliderEnabled(leg, false);  // the top alone drops to the floor
  Run(100);
  EXPECT_NEAR(world.BodyPosition(body).y, 0.1f, 0.03f);
}

}  // namespace
}  // namespace wm::test

namespace wm::test {
namespace {

TEST_F(Bodies, NonFiniteInputsAreIgnored) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  AddFloor();
  BodyId box = AddBox({0, 1, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic);
  ControllerId player = world.CreateController({.position = {3, 1.02f, 0}});
  world.SetBodyPose(box, {nan, 0, 0}, {});
  world.SetLinearVelocity(box, {0, inf, 0});
  world.AddImpulse(box, {nan, nan, nan});
  world.Move(player, {inf, 0, 0});
  world.MoveAndSlide(player, {0, nan, 0}, kDt);
  world.SetControllerPosition(player, {nan, 1, 0});
  // An infinite step must not advance the world at all: the box starts half a metre above the
  // floor, so even one step of gravity would break the exact position check below.
  world.Step(inf);
  EXPECT_FALSE(world.Raycast({nan, 5, 0}, {0, -1, 0}, 10));
  OverlapHit hits[4];
  EXPECT_EQ(world.OverlapSphere({0, inf, 0}, 1, hits), 0);

  EXPECT_EQ(world.BodyPosition(box), (Vec3{0, 1, 0}));
  EXPECT_EQ(world.ControllerPosition(player), (Vec3{3, 1.02f, 0}));
  // Ordinary steps afterwards show that no bad value stayed behind: the box falls and rests at its
  // half extent, and a finite ray still hits.
  Run(50);
  EXPECT_NEAR(world.BodyPosition(box).y, 0.5f, 0.02f);
  EXPECT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, 10));
}

}  // namespace
}  // namespace wm::test
