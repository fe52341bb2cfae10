// The boss's mode stats, from the game's own configuration assets.
#include <gtest/gtest.h>

#include "core/boss_level_config.hpp"
#include "core/enemy_data.hpp"
#include "enemy/boss_stats.hpp"
#include "enemy/farthest_point.hpp"
#include "platform/io/resources.hpp"

namespace {

// Checks how the boss's numbers for a mode are derived and how the farthest of several points is
// chosen. ComputeBossStats gets base values, a config and a mode, and its results are compared
// with base times factor read from the same assets, so retuning an asset does not break that test.
// The test of growing difficulty does depend on the shipped numbers. The FarthestPointIndex cases
// use literal points and need no assets.
TEST(BossStats, EveryModeScalesTheSixBaseValuesByItsFactors) {
  auto data = wm::Resources::Load<EnemyData>("GameConfig/EnemyData");
  auto config = wm::Resources::Load<BossLevelConfig>("ScriptableObject/BossLevelConfig");
  // Asserted, not expected, because the lines below index the first entry and dereference the
  // config.
  ASSERT_TRUE(data && !data->_EnemyData.empty());
  ASSERT_TRUE(config);
  const EnemyDataBase& base = data->_EnemyData[0];
  struct Case {
    int mode;
    const LevelBossInfo* factors;
  };
  // Modes outside 0 to 4 fall back to the EasyMode factors; 5 and -1 check both ends.
  const Case cases[] = {{0, &config->PracticeMode}, {1, &config->EasyMode},    {2, &config->NormalMode},
                        {3, &config->HardMode},     {4, &config->ExtremeMode}, {5, &config->EasyMode},
                        {-1, &config->EasyMode}};
  for (const Case& c : cases) {
    const BossStats s = ComputeBossStats(base, config.get(), c.mode);
    const LevelBossInfo& f = *c.factors;
    EXPECT_FLOAT_EQ(s.runSpeed, base.chasingSpeed * f.chasingSpeed) << "mode " << c.mode;
    EXPECT_FLOAT_EQ(s.partrolSpeed, base.walkSpeed * f.walkSpeed) << "mode " << c.mode;
    EXPECT_FLOAT_EQ(s.viewRadius, base.vision * f.vision) << "mode " << c.mode;
    EXPECT_FLOAT_EQ(s.detectRange, base.detectionRange * f.detectionRange) << "mode " << c.mode;
    EXPECT_FLOAT_EQ(s.attackRange, base.range * f.range) << "mode " << c.mode;
    EXPECT_FLOAT_EQ(s.timeToOpenDoor, base.timeToOpenDoor * f.timeToOpenDoor) << "mode " << c.mode;
  }
}

// Mode 3 is passed along with the null config and must have no effect.
TEST(BossStats, WithoutAConfigTheBaseValuesAreUsedUnchanged) {
  EnemyDataBase base{.vision = 12, .detectionRange = 3, .chasingSpeed = 3.4f, .walkSpeed = 1.4f, .range = 1.6f,
                     .timeToOpenDoor = 1.5f};
  const BossStats s = ComputeBossStats(base, nullptr, 3);
  EXPECT_FLOAT_EQ(s.runSpeed, 3.4f);
  EXPECT_FLOAT_EQ(s.partrolSpeed, 1.4f);
  EXPECT_FLOAT_EQ(s.viewRadius, 12);
  EXPECT_FLOAT_EQ(s.detectRange, 3);
  EXPECT_FLOAT_EQ(s.attackRange, 1.6f);
  EXPECT_FLOAT_EQ(s.timeToOpenDoor, 1.5f);
}

TEST(BossStats, TheShippedModesGrowHarderFromPracticeToExtreme) {
  auto data = wm::Resources::Load<EnemyData>("GameConfig/EnemyData");
  auto config = wm::Resources::Load<BossLevelConfig>("ScriptableObject/BossLevelConfig");
  ASSERT_TRUE(data && config);
  BossStats previous = ComputeBossStats(data->_EnemyData[0], config.get(), 0);
  // Each mode is compared with its neighbour, and strictly, so two modes with equal values fail.
  // Walk speed and attack range are left out: they may stay level between modes.
  for (int mode = 1; mode <= 4; ++mode) {
    const BossStats s = ComputeBossStats(data->_EnemyData[0], config.get(), mode);
    EXPECT_GT(s.runSpeed, previous.runSpeed) << mode;
    EXPECT_GT(s.viewRadius, previous.viewRadius) << mode;
    EXPECT_GT(s.detectRange, previous.detectRange) << mode;
    EXPECT_LT(s.timeToOpenDoor, previous.timeToOpenDoor) << mode;
    previous = s;
  }
}

TEST(FarthestPoint, PicksTheFarthestAndTheFirstOfEquals) {
  using V = wm::Vec3;
  struct Case {
    const char* name;
    V from;
    std::vector<V> points;
    int expected;
  };
  // An empty list gives -1, so a caller has to check before indexing. Only a strictly larger
  // distance replaces the current pick: at distances 1, 3 and 3 the answer is index 1, not 2.
  const Case cases[] = {
      {"none", {}, {}, -1},
      {"one", {}, {{1, 0, 0}}, 0},
      {"farthest last", {}, {{1, 0, 0}, {0, 0, 2}, {0, 0, -5}}, 2},
      {"farthest first", {}, {{9, 0, 0}, {0, 0, 2}, {0, 0, -5}}, 0},
      {"equally far: the first", {}, {{0, 0, 1}, {3, 0, 0}, {-3, 0, 0}}, 1},
      {"all at the boss: the first", {2, 0, 2}, {{2, 0, 2}, {2, 0, 2}}, 0},
      {"height counts too", {}, {{2, 0, 0}, {0, 3, 0}}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(FarthestPointIndex(c.from, c.points), c.expected) << c.name;
}

}  // namespace
