// Walking, sliding, falling and the two postures, in the test house.
#include "player_scene.hpp"

namespace player_test {
namespace {

using Movement = PlayerScene;

void ExpectNear(Vec3 a, Vec3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(Movement, WalksAtStandingSpeedAlongTheBodysFacingAndSlidesAlongWalls) {
  // Standing speed 2.2 m/s (GameConfig/PlayerData); the capsule's radius is 0.4.
  struct Case {
    const char* what;
    Vec3 start;
    float yaw;
    Vec2 stick;
    float seconds;
    Vec3 end;
  };
  const float diag = 0.70710678f;
  for (const Case& c : {
           Case{"forward on open floor", {-5, 0, -2}, 0, {0, 1}, 1, {-5, 0, 0.2f}},
           Case{"turned right, forward", {-8, 0, 0}, 90, {0, 1}, 1, {-5.8f, 0, 0}},
           Case{"sideways left", {-5, 0, 0}, 0, {-1, 0}, 1, {-7.2f, 0, 0}},
           Case{"head-on into the west wall stops at it", {-10.5f, 0, 0}, 270, {0, 1}, 1, {-11.5f, 0, 0}},
           Case{"diagonal into the west wall slides north", {-11, 0, 0}, 0, {-diag, diag}, 1, {-11.5f, 0, 1.556f}},
           Case{"through the doorway", {-2, 0, 0}, 90, {0, 1}, 2, {2.4f, 0, 0}},
       }) {
    SCOPED_TRACE(c.what);
    Load(c.start, c.yaw);
    Walk(c.stick, c.seconds);
    ExpectNear(Feet(), c.end, 0.08f);
  }
}

TEST_F(Movement, UnsupportedBodyFallsAtAConstantRateAndASupportedOneStays) {
  Load({20, 10, 0});  // outside the house: nothing below
  float y0 = Body().Position().y;
  w.StepSeconds(0.5f);
  float y1 = Body().Position().y;
  w.StepSeconds(0.5f);
  float y2 = Body().Position().y;
  EXPECT_NEAR(y0 - y1, 2.5f, 0.05f);  // base gravity 5 m/s, no acceleration
  EXPECT_NEAR(y1 - y2, 2.5f, 0.05f);

  Load({-5, 0, 0});
  float standing = Body().Position().y;
  w.StepSeconds(1);
  EXPECT_NEAR(Body().Position().y, standing, 1e-3f);
  EXPECT_TRUE(Capsule().isGrounded());
}

TEST_F(Movement, CrouchLowersCapsuleViewAndSpeedAndStandRestoresThem) {
  Load({-5, 0, -2});
  EXPECT_TRUE(Shown("CrouchButton"));
  EXPECT_FALSE(Shown("StandButton"));

  ASSERT_TRUE(ClickGame("CrouchButton"));
  EXPECT_EQ(player->characterState, CharacterState::Crouch);
  EXPECT_FLOAT_EQ(Capsule().height, 1.4f);
  ExpectNear(Capsule().center, {0, -0.3f, 0}, 1e-6f);
  EXPECT_FALSE(Shown("CrouchButton"));
  EXPECT_TRUE(Shown("StandButton"));
  w.StepSeconds(2);
  EXPECT_NEAR(Camera().LocalPosition().y, 0.2f, 0.01f);
  float z = Feet().z;
  Walk({0, 1}, 1);
  EXPECT_NEAR(Feet().z - z, 1.1f, 0.05f);  // crouching speed
  EXPECT_NEAR(Feet().y, 0, 0.05f);           // the feet stay on the floor

  ASSERT_TRUE(ClickGame("StandButton"));
  EXPECT_EQ(player->characterState, CharacterState::Stand);
  EXPECT_FLOAT_EQ(Capsule().height, 2.0f);
  ExpectNear(Capsule().center, {}, 1e-6f);
  EXPECT_TRUE(Shown("CrouchButton"));
  w.StepSeconds(2);
  EXPECT_NEAR(Camera().LocalPosition().y, 0.9f, 0.01f);
  z = Feet().z;
  Walk({0, 1}, 1);
  EXPECT_NEAR(Feet().z - z, 2.2f, 0.05f);
}

TEST_F(Movement, LowWallGapPassesOnlyCrouchedAndRefusesStandingInside) {
  // The gap in the wall at x = 6 is 1.6 m high; crouched the capsule is 1.4 m.
  Load({4, 0, -4}, 90);
  Walk({0, 1}, 1.5f);
  EXPECT_LT(Feet().x, 5.6f);  // standing, the lintel stops the head

  ClickGame("CrouchButton");
  Walk({0, 1}, 0.6f);
  EXPECT_GT(Feet().x, 5.6f);
  EXPECT_LT(Feet().x, 6.5f);
  EXPECT_TRUE(WallBreak::IsInWallBreak());
  EXPECT_FALSE(ClickGame("CrouchButton"));  // hidden while crouched
  ASSERT_TRUE(ClickGame("StandButton"));
  EXPECT_EQ(player->characterState, CharacterState::Crouch);  // refused
  EXPECT_FLOAT_EQ(Capsule().height, 1.4f);
  EXPECT_TRUE(Shown("StandButton"));

  Walk({0, 1}, 1.5f);  // out the other side
  EXPECT_GT(Feet().x, 7.4f);
  EXPECT_FALSE(WallBreak::IsInWallBreak());
  ASSERT_TRUE(ClickGame("StandButton"));
  EXPECT_EQ(player->characterState, CharacterState::Stand);
}

TEST_F(Movement, LookTurnsTheBodyAndPitchesTheCameraWithinItsLimits) {
  Load({-5, 0, 0});
  Drag({60, 0});  // sensitivity 0.5: 30° to the right
  w.StepSeconds(2);
  EXPECT_NEAR(Body().LocalEulerAngles().y, 30, 0.5f);
  Drag({0, -400});  // far down: held at the 60° limit
  w.StepSeconds(2);
  EXPECT_NEAR(Camera().LocalEulerAngles().x, 60, 0.5f);
  Drag({0, 800});  // far up
  w.StepSeconds(2);
  EXPECT_NEAR(Camera().LocalEulerAngles().x, 300, 0.5f);
}

}  // namespace
}  // namespace player_test
