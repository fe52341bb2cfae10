// The boss's senses and decision table as plain functions: measurements in, behaviour out.
#include <gtest/gtest.h>

#include <string>

#include "enemy/boss_decision.hpp"
#include "enemy/boss_senses.hpp"

namespace {

// attackRange 2, detectRange 6 unless a case says otherwise.
BossSenseInput Input(float distance) {
  // Flags not set here keep the struct's defaults, so a case spells out only what it changes. A
  // cool-down of 5 counts as unspent; the cases that need it spent set it to 0.
  BossSenseInput in;
  in.distanceToPlayer = distance;
  in.attackRange = 2;
  in.detectRange = 6;
  in.lookAroundCoolDown = 5;
  // The state the boss was in before this frame. The persistence test overrides it with LookAround
  // to run a search to its end.
  in.currentState = TypeBehavior::Pantrol;
  return in;
}

// One frame's worth of input and the behaviour it must lead to. playerDead stands apart from the
// measurements because it is a flag of BossSenses, set there directly.
struct DecisionCase {
  std::string name;
  BossSenseInput in;
  bool playerDead;
  TypeBehavior expected;
};

// Takes the input by value, so each call edits its own copy. Calls can therefore be nested:
// With(seenAt(10), ...) adds one change on top of the seen player.
BossSenseInput With(BossSenseInput in, auto&& change) {
  change(in);
  return in;
}

TEST(BossDecision, TableOrderOnOneFrameOfMeasurements) {
  // Sight counts only together with a complete path, so both are set. At 10 m the player is beyond
  // the detect range of 6, which leaves sight as the only reason to chase.
  const auto seenAt = [](float d) {
    return With(Input(d), [](BossSenseInput& i) { i.pathToPlayerComplete = i.sightPasses = true; });
  };
  const auto hiddenAt = [](float d) {
    return With(Input(d), [](BossSenseInput& i) {
      i.pathToPlayerComplete = true;
      i.playerHiding = true;
    });
  };
  // The hiding cases turn on twice the attack range, 2 * 2 = 4: at 3 m the boss searches, at 5 m
  // it doesn't, although 5 is still inside the detect range of 6. Hiding also rules out the attack
  // at 1 m, even in plain sight.
  const DecisionCase cases[] = {
      {"nothing sensed: patrols", Input(20), false, TypeBehavior::Pantrol},
      {"seen and close: attacks", seenAt(1.5f), false, TypeBehavior::Attack},
      {"seen out of attack range: chases", seenAt(10), false, TypeBehavior::ChasePlayer},
      {"in sight cone but no way there: not seen", With(seenAt(10), [](auto& i) { i.pathToPlayerComplete = false; }),
       false, TypeBehavior::Pantrol},
      {"in detect range, reachable, out of the cone: chases (rule 6)",
       With(Input(5), [](auto& i) { i.pathToPlayerComplete = true; }), false, TypeBehavior::ChasePlayer},
      {"a reachable noise beats the detect range (rule 5 before 6)",
       With(Input(5), [](auto& i) { i.pathToPlayerComplete = i.noiseReachable = true; }), false,
       TypeBehavior::ChaseSound},
      {"seen beats a noise (rule 4 before 5)",
       With(seenAt(10), [](auto& i) { i.noiseReachable = true; }), false, TypeBehavior::ChasePlayer},
      {"a noise far from the player", With(Input(30), [](auto& i) { i.noiseReachable = true; }), false,
       TypeBehavior::ChaseSound},
      {"hiding next to the boss: looks around", hiddenAt(3), false, TypeBehavior::LookAround},
      {"hiding next to the boss with the cool-down spent: leaves",
       With(hiddenAt(3), [](auto& i) { i.lookAroundCoolDown = 0; }), false, TypeBehavior::Pantrol},
      {"hiding in range of an attack and in sight: never attacked",
       With(hiddenAt(1), [](auto& i) { i.sightPasses = true; }), false, TypeBehavior::LookAround},
      {"hiding in sight beyond twice the attack range: chased, not attacked",
       With(hiddenAt(5), [](auto& i) { i.sightPasses = true; }), false, TypeBehavior::ChasePlayer},
      {"hiding inside detect range but not close: no detection", hiddenAt(5), false, TypeBehavior::Pantrol},
      {"dead: howls over every other flag",
       With(seenAt(1), [](auto& i) { i.noiseReachable = true; }), true, TypeBehavior::Howl},
      {"dead and unreachable: howls", hiddenAt(3), true, TypeBehavior::Howl},
  };
  for (const DecisionCase& c : cases) {
    // Fresh senses for each case: the look-around and patrol flags outlive a frame and would leak
    // into the next case.
    BossSenses senses;
    // Set before the update, which must leave it standing for the two howl cases to pass.
    senses.isPlayerDead = c.playerDead;
    UpdateBossSenses(c.in, senses);
    EXPECT_EQ(DecideBehavior(senses), c.expected) << c.name;
  }
}

TEST(BossDecision, EachRuleBeatsEveryLaterOne) {
  // Rule i set together with every later rule: rule i decides.
  const TypeBehavior byRule[] = {TypeBehavior::Howl,       TypeBehavior::Attack,      TypeBehavior::LookAround,
                                 TypeBehavior::ChasePlayer, TypeBehavior::ChaseSound, TypeBehavior::ChasePlayer,
                                 TypeBehavior::Pantrol,     TypeBehavior::Idle};
  // With first = 2 the flags from isLookAround to isPantrol are all up and LookAround must win.
  // With first = 7 the inner loop sets nothing, which checks the Idle fallback.
  for (int first = 0; first < 8; ++first) {
    BossSenses s;
    // Must stay in the same order as byRule, since one index serves both arrays.
    bool* flags[] = {&s.isPlayerDead,        &s.isInAttackRange,        &s.isLookAround, &s.isCanSeePlayer,
                     &s.isHaveSoundLocation, &s.isPlayerInDetectRange, &s.isPantrol};
    for (int i = first; i < 7; ++i) *flags[i] = true;
    EXPECT_EQ(DecideBehavior(s), byRule[first]) << "rule " << first + 1;
  }
}

// A single BossSenses goes through every update here, so each step depends on the flags left by
// the ones before it.
TEST(BossSenses, LookAroundAndPatrolFlagsPersistAcrossFrames) {
  BossSenses s;
  // Idle until the first frame with nothing to do; then patrol for good.
  BossSenseInput near = With(Input(5), [](auto& i) { i.pathToPlayerComplete = true; });
  UpdateBossSenses(near, s);
  EXPECT_FALSE(s.isPantrol);
  UpdateBossSenses(Input(20), s);
  EXPECT_TRUE(s.isPantrol);
  UpdateBossSenses(near, s);
  EXPECT_TRUE(s.isPantrol);
  // The patrol flag is still up, but the detect range is an earlier rule and decides.
  EXPECT_EQ(DecideBehavior(s), TypeBehavior::ChasePlayer);

  // Hidden next to the boss: the look-around flag stays up while the player walks off...
  UpdateBossSenses(With(Input(3), [](auto& i) { i.playerHiding = true; }), s);
  EXPECT_TRUE(s.isLookAround);
  // At 20 m nothing is sensed any more, so only the flag kept from the previous frame can hold the
  // boss in its search.
  BossSenseInput gone = Input(20);
  gone.currentState = TypeBehavior::LookAround;
  gone.lookAroundCoolDown = 2;
  UpdateBossSenses(gone, s);
  EXPECT_TRUE(s.isLookAround);
  EXPECT_EQ(DecideBehavior(s), TypeBehavior::LookAround);
  // ...until the look-around has used up its cool-down.
  gone.lookAroundCoolDown = 0;
  UpdateBossSenses(gone, s);
  EXPECT_FALSE(s.isLookAround);
  // Once the look-around flag falls, the patrol flag raised earlier is what decides.
  EXPECT_EQ(DecideBehavior(s), TypeBehavior::Pantrol);
}

TEST(BossSenses, AttackRangeAndDetectRangeEdges) {
  BossSenses s;
  // Exactly the attack range of 2, with everything else an attack needs, so the distance alone
  // decides the result.
  BossSenseInput in = With(Input(2), [](auto& i) { i.pathToPlayerComplete = i.sightPasses = true; });
  UpdateBossSenses(in, s);
  EXPECT_FALSE(s.isInAttackRange) << "attack range is exclusive";
  in.distanceToPlayer = 1.99f;
  UpdateBossSenses(in, s);
  EXPECT_TRUE(s.isInAttackRange);
  in = With(Input(6), [](auto& i) { i.pathToPlayerComplete = true; });
  UpdateBossSenses(in, s);
  EXPECT_TRUE(s.isPlayerInDetectRange) << "detect range is inclusive";
}

}  // namespace
