// The chase music's target by distance and its per-frame fade.
#include <gtest/gtest.h>

#include "enemy/chase_music_volume.hpp"

namespace {

// Checks the two pure steps behind the chase music: distance picks a target volume, then each
// frame moves the current volume toward it by a limited step.
TEST(ChaseMusicVolume, TargetStepsWithDistance) {
  struct Case {
    float distance, expected;
  };
  // Both edges belong to the louder band: 6 keeps the full 0.8, 8 still gets half, and anything
  // beyond gets a quarter.
  const Case cases[] = {{0, 0.8f}, {6, 0.8f}, {6.01f, 0.4f}, {8, 0.4f}, {8.01f, 0.2f}, {40, 0.2f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ChaseMusicTargetVolume(0.8f, c.distance), c.expected) << c.distance;
}

TEST(ChaseMusicVolume, FadeStepsTowardTheTargetAndLandsOnIt) {
  EXPECT_FLOAT_EQ(StepVolumeToward(0.2f, 0.8f, 0.1f), 0.3f);
  // A whole step would reach 0.85; the result stops at the target.
  EXPECT_FLOAT_EQ(StepVolumeToward(0.75f, 0.8f, 0.1f), 0.8f);
  EXPECT_FLOAT_EQ(StepVolumeToward(0.5f, 0.0f, 0.1f), 0.4f);
  EXPECT_FLOAT_EQ(StepVolumeToward(0.05f, 0.0f, 0.1f), 0.0f);
  EXPECT_FLOAT_EQ(StepVolumeToward(0.4f, 0.4f, 0.1f), 0.4f);
  EXPECT_FLOAT_EQ(StepVolumeToward(0.4f, 0.0f, 0.0f), 0.4f) << "paused: no change";
}

}  // namespace
