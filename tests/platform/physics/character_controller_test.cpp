// Capsule controllers: sliding, steps, slopes, crouching, pushing and being left alone.
#include <cmath>

#include "physics_fixture.hpp"

namespace wm::test {
namespace {

constexpr int kPlayerLayer = 8;
constexpr int kHeldLayer = 12;

class Controller : public PhysicsFixture {
 protected:
  // The player's capsule: radius 0.4, 1.8 tall, its pivot at the capsule's middle.
  void SetUp() override {
    AddFloor();
    player = world.CreateController(
        {.position = {0, 0.92f, 0}, .height = 1.8f, .radius = 0.4f, .layer = kPlayerLayer, .user = 1});
    world.Move(player, {0, -0.1f, 0});  // settle on the floor
  }
  // The player's per-frame walk: a step along `dir` plus a constant fall.
  MoveFlags Walk(Vec3 step, int frames) {
    MoveFlags flags;
    for (int i = 0; i < frames; ++i) flags = world.Move(player, step + Vec3{0, -0.1f, 0});
    return flags;
  }
  Vec3 Pos() const { return world.ControllerPosition(player); }
  float Bottom() const { return Pos().y - 0.9f; }
  // A static ramp rising along +x from x = 1, `degrees` steep, 4 m long.
  void AddRamp(float degrees) {
    float a = degrees * kDegToRad;
    Vec3 along{std::cos(a), std::sin(a), 0}, normal{-std::sin(a), std::cos(a), 0};
    Vec3 center = Vec3{1, 0, 0} + along * 2.0f - normal * 0.25f;
    AddBox(center, {2, 0.25f, 2}, BodyType::Static, 0, 0, Quat::AngleAxis(degrees, {0, 0, 1}));
  }

  ControllerId player;
};

TEST_F(Controller, StaysOnTheFloorWhileWalking) {
  EXPECT_TRUE(world.IsGrounded(player));
  MoveFlags flags = Walk({0.05f, 0, 0.02f}, 60);
  EXPECT_TRUE(flags.below);
  EXPECT_FALSE(flags.sides);
  EXPECT_NEAR(Pos().x, 3.0f, 1e-3f);
  EXPECT_NEAR(Pos().z, 1.2f, 1e-3f);
  EXPECT_GE(Bottom(), 0.0f);
  EXPECT_LE(Bottom(), 0.025f);  // within the skin
}

TEST_F(Controller, SlidesAlongAWallKeepingTheTangentialPart) {
  AddBox({2, 1.5f, 0}, {0.1f, 1.5f, 10});  // wall face at x = 1.9
  MoveFlags flags = Walk({0.1f, 0, 0.1f}, 30);
  EXPECT_TRUE(flags.sides);
  EXPECT_TRUE(flags.below);
  EXPECT_NEAR(Pos().x, 1.9f - 0.4f - 0.02f, 0.01f);
  EXPECT_NEAR(Pos().z, 3.0f, 1e-3f);  // not slowed by the wall
}

TEST_F(Controller, FollowsTheCreaseIntoACorner) {
  AddBox({2, 1.5f, 0}, {0.1f, 1.5f, 10});
  AddBox({0, 1.5f, 2}, {10, 1.5f, 0.1f});
  Walk({0.1f, 0, 0.1f}, 40);
  EXPECT_NEAR(Pos().x, 1.48f, 0.01f);
  EXPECT_NEAR(Pos().z, 1.48f, 0.01f);
}

TEST_F(Controller, ClimbsLowLedgesOnly) {
  struct Case {
    float ledge;
    bool climbs;
  };
  for (Case c : {Case{0.2f, true}, Case{0.3f, true}, Case{0.6f, false}}) {
    SCOPED_TRACE(c.ledge);
    BodyId ledge = AddBox({3, c.ledge * 0.5f, 0}, {1.5f, c.ledge * 0.5f, 2});  // face at x = 1.5
    world.SetControllerPosition(player, {0, 0.92f, 0});
    Walk({0.05f, 0, 0}, 60);
    if (c.climbs) {
      EXPECT_NEAR(Pos().x, 3.0f, 1e-3f);
      EXPECT_NEAR(Bottom(), c.ledge, 0.03f);
    } else {
      EXPECT_NEAR(Pos().x, 1.5f - 0.42f, 0.03f);
      EXPECT_LT(Bottom(), 0.03f);
    }
    world.DestroyBody(ledge);
  }
}

TEST_F(Controller, WalksUpGentleSlopesButNotSteepOnes) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (Case c : {Case{30, true}, Case{60, false}}) {
    SCOPED_TRACE(c.degrees);
    PhysicsWorld& w = world;
    AddRamp(c.degrees);
    BodyId ramp = w.ColliderBody(lastCollider);
    w.SetControllerPosition(player, {0, 0.92f, 0});
    MoveFlags flags = Walk({0.05f, 0, 0}, 60);
    if (c.climbs) {
      EXPECT_GT(Bottom(), 0.8f);
      EXPECT_TRUE(flags.below);
    } else {
      EXPECT_LT(Bottom(), 0.2f);
      EXPECT_LT(Pos().x, 1.3f);
      EXPECT_TRUE(flags.sides);
    }
    w.DestroyBody(ramp);
  }
}

TEST_F(Controller, CrouchingFitsUnderLowCeilings) {
  AddBox({3, 1.6f, 0}, {1, 0.4f, 2});  // a beam from 1.2 m to 2 m, face at x = 2
  MoveFlags flags = Walk({0.05f, 0, 0}, 60);
  EXPECT_TRUE(flags.sides);
  EXPECT_NEAR(Pos().x, 2 - 0.42f, 0.02f);

  world.SetControllerHeight(player, 1.0f);
  world.SetControllerCenter(player, {0, -0.4f, 0});
  EXPECT_EQ(world.ControllerHeight(player), 1.0f);
  Walk({0.05f, 0, 0}, 60);
  EXPECT_GT(Pos().x, 4.5f);

  auto top = [&] { return world.Raycast({Pos().x, 5, 0}, {0, -1, 0}, 10, {.layers = LayerBit(kPlayerLayer)}); };
  ASSERT_TRUE(top());
  EXPECT_NEAR(top()->point.y, 1.02f, 0.01f);
  world.SetControllerHeight(player, 1.8f);
  world.SetControllerCenter(player, {});
  ASSERT_TRUE(top());
  EXPECT_NEAR(top()->point.y, 1.82f, 0.01f);
}

TEST_F(Controller, DisabledNeitherMovesNorBlocks) {
  BodyId box = AddBox({0, 3, 0}, {0.2f, 0.2f, 0.2f}, BodyType::Dynamic);
  world.SetControllerEnabled(player, false);
  EXPECT_EQ(world.Move(player, {1, 0, 0}), MoveFlags{});
  EXPECT_EQ(Pos().x, 0.0f);
  EXPECT_FALSE(world.Raycast({-3, 1, 0}, {1, 0, 0}, 6));
  Run(100);
  EXPECT_NEAR(world.BodyPosition(box).y, 0.2f, 0.02f);  // fell through to the floor

  world.SetBodyPose(box, {0, 3, 0}, {});
  world.SetControllerEnabled(player, true);
  Run(100);
  EXPECT_NEAR(world.BodyPosition(box).y, 1.82f + 0.2f, 0.03f);  // lands on the head
}

TEST_F(Controller, LayerRulesDecideWhatBlocks) {
  // A carried item on the held layer sits right in the player's way.
  BodyId item = AddBox({1, 1, 0}, {0.3f, 0.3f, 0.3f}, BodyType::Kinematic, kHeldLayer);
  for (bool collide : {true, false}) {
    SCOPED_TRACE(collide);
    world.SetLayersCollide(kPlayerLayer, kHeldLayer, collide);
    world.SetControllerPosition(player, {0, 0.92f, 0});
    Walk({0.05f, 0, 0}, 40);
    if (collide)
      EXPECT_NEAR(Pos().x, 0.7f - 0.42f, 0.02f);
    else
      EXPECT_NEAR(Pos().x, 2.0f, 1e-3f);
  }
  // Moving it through the player does not shift the player.
  Vec3 before = Pos();
  for (int i = 0; i < 20; ++i) {
    world.MoveKinematic(item, {2.0f - 0.1f * i, 1, 0}, {});
    world.Step(kDt);
  }
  EXPECT_EQ(Pos(), before);
}

TEST_F(Controller, PushesDynamicBodiesInsteadOfStopping) {
  BodyId crate = AddBox({1.2f, 0.3f, 0}, {0.3f, 0.3f, 0.3f}, BodyType::Dynamic);
  for (int i = 0; i < 20; ++i) {
    world.Move(player, {0.05f, -0.1f, 0});
    world.Step(kDt);
  }
  EXPECT_NEAR(Pos().x, 1.0f, 1e-3f);
  EXPECT_GT(world.BodyPosition(crate).x, 1.4f);
}

TEST_F(Controller, PushedOutOfBodiesThatMoveIntoIt) {
  BodyId agent = world.CreateBody({.type = BodyType::Kinematic, .position = {0.6f, 1, 0}});
  world.CreateCollider(agent, {.shape = Capsule{0.4f, 2.0f}});
  world.Move(player, {0, -0.1f, 0});
  EXPECT_LE(Pos().x, -0.2f + 1e-3f);
  EXPECT_NEAR(Bottom(), 0.0f, 0.03f);
}

TEST_F(Controller, PushedOutOfWhatMovesIntoItWhileItStandsClear) {
  // Standing a skin above the floor touches nothing, then something walks or swings into
  // the capsule: the next move must still push it out (along x, the intruder's near side at
  // `reach` from the player's axis).
  struct Case {
    const char* name;
    ColliderShape shape;
    Quat rotation;
    float x;
    float reach;
  };
  const Case cases[] = {
      {"capsule", Capsule{0.4f, 2.0f}, {}, 0.7f, 0.3f},
      // Bullet rounds the box's edges by its 4 cm margin.
      {"box on its edge", Box{{0.3f, 1.0f, 0.3f}}, Quat::AngleAxis(45, {0, 1, 0}), 0.7f,
       0.7f - 0.26f * std::sqrt(2.0f) - 0.04f},
      {"sphere", Sphere{0.3f}, {}, 0.6f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.SetControllerPosition(player, {0, 0.92f, 0});
    Vec3 velocity;
    for (int i = 0; i < 10; ++i) velocity = world.MoveAndSlide(player, velocity + Vec3{0, -9.81f * kDt, 0}, kDt);
    BodyId intruder = world.CreateBody({.type = BodyType::Kinematic, .position = {3, 1, 0}, .rotation = c.rotation});
    world.CreateCollider(intruder, {.shape = c.shape});
    world.MoveKinematic(intruder, {c.x, 1, 0}, c.rotation);
    world.Step(kDt);
    world.MoveAndSlide(player, {0, -0.1f, 0}, kDt);
    EXPECT_LE(Pos().x, c.reach - 0.4f + 2e-3f);
    EXPECT_NEAR(Bottom(), 0.0f, 0.03f);
    world.DestroyBody(intruder);
  }
}

TEST_F(Controller, MoveAndSlideReturnsWhatIsLeftOfTheVelocity) {
  struct Case {
    Vec3 velocity;
    Vec3 expected;
  };
  AddBox({0, 1.5f, 0.55f}, {10, 1.5f, 0.1f});  // wall face at z = 0.45, just past the capsule
  const Case cases[] = {
      {{2, -1, 0}, {2, 0, 0}},   // the floor takes the fall
      {{2, -1, 3}, {2, 0, 0}},   // the wall takes the push into it
      {{0, 0, -3}, {0, 0, -3}},  // away from both: untouched
  };
  for (const Case& c : cases) {
    world.SetControllerPosition(player, {0, 0.92f, 0});
    world.MoveAndSlide(player, {0, -1, 0}, kDt);
    Vec3 v = world.MoveAndSlide(player, c.velocity, kDt);
    EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-3f);
  }
}

}  // namespace
}  // namespace wm::test
