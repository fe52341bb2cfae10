// The zombie's movement choice as a plain function: flags in, movement out.
#include <gtest/gtest.h>

#include "zombie/zombie_decision.hpp"

namespace {

// One row: the flags going in, then the movement and the attack flag expected back. The name is
// printed when the row fails, since the loop alone would not tell which row it was.
struct Case {
  const char* name;
  ZombieSenses in;
  ZombieMove move;
  bool attack;
};

// Filled by position, so the parameters must keep the field order of ZombieSenses; two swapped
// bools would still compile.
ZombieSenses S(bool sight, bool noise, float noisePath, bool walk, bool toSound, bool attack) {
  return {sight, noise, noisePath, walk, toSound, attack};
}

// Rows raise several flags at once to pin which one wins. A noise path of 1.0 is followed and one
// of 0.99 is not, so the limit itself counts as following.
TEST(ZombieDecision, FirstCaseThatHoldsWins) {
  const Case cases[] = {
      {"nothing: patrols", S(false, false, 0, false, false, false), ZombieMove::Patrol, false},
      {"seen beats everything", S(true, true, 5, true, true, false), ZombieMove::Investigate, false},
      {"a noise with a path of 1 m or more is followed", S(false, true, 1.0f, true, false, false),
       ZombieMove::FollowNoise, false},
      {"a noise underfoot holds the zombie (no other case runs)", S(false, true, 0.99f, true, false, false),
       ZombieMove::NoiseUnderFoot, false},
      {"heard steps beat the patrol", S(false, false, 0, true, false, false), ZombieMove::FollowPlayerSteps, false},
      {"heading for a noise already: no patrol", S(false, false, 0, false, true, false), ZombieMove::Hold, false},
      {"the attack comes on top of any movement", S(true, false, 0, false, false, true), ZombieMove::Investigate,
       true},
      {"and on top of a hold", S(false, false, 0, false, true, true), ZombieMove::Hold, true},
  };
  for (const Case& c : cases) {
    const ZombieDecision d = DecideZombieMove(c.in);
    EXPECT_EQ(d.move, c.move) << c.name << ": got " << ToString(d.move);
    EXPECT_EQ(d.attack, c.attack) << c.name;
  }
}

}  // namespace
