// The zombie in an open hall: sight, hearing, hiding, patrol, noises, the closet, the attack.
#include "zombie/zombie_behaviour_ai.hpp"

#include "platform/core/log.hpp"
#include "zombie/zombie_house.hpp"

namespace zombie_test {
namespace {

using State = ZombieBehaviourAI::State;

class ZombieTest : public ZombieHouse {
 protected:
  // The zombie at `feet` turned by `yaw`, the player at `playerFeet`; one frame run.
  void Start(Vec3 feet, float yaw, Vec3 playerFeet, wm::Json aiFields = wm::Json::object()) {
    wm::Json overrides = wm::Json::object();
    if (!aiFields.empty()) overrides["."]["ZombieBehaviourAI"] = aiFields;
    Load(playerFeet, wm::Json::array({Prefab("Prefabs/Zombie", feet, yaw, overrides)}));
    zombie = w->FindObjectOfType<ZombieBehaviourAI>();
    ASSERT_TRUE(zombie);
    w.Step();
  }
  Vec3 Feet() const { return zombie->GetTransform().Position(); }
  wm::NavMeshAgent& Agent() const { return *zombie->navComponent.Get(); }
  wm::Animator& Anim() const { return *zombie->animator.Get(); }

  ZombieBehaviourAI* zombie = nullptr;
};

TEST_F(ZombieTest, RunsToAPlayerInClearView) {
  Start({0, 0, 0}, 0, {0, 0, 5});
  w.StepSeconds(0.5f);
  EXPECT_TRUE(zombie->playerInSight);
  EXPECT_EQ(zombie->state, State::investigate);
  EXPECT_FLOAT_EQ(Agent().speed, zombie->RunSpeed);
  EXPECT_FLOAT_EQ(Anim().speed, ZombieBehaviourAI::kInvestigateAnimSpeed);
  EXPECT_TRUE(Anim().GetBool("Run"));
  w.StepSeconds(2);
  EXPECT_GT(Feet().z, 1.0f) << "it ran toward the player";
}

struct SenseCase {
  const char* name;
  Vec3 zombie;
  float yaw;
  Vec3 player;
  bool seen, heard;
};

class ZombieSenseTest : public ZombieTest, public ::testing::WithParamInterface<SenseCase> {};

TEST_P(ZombieSenseTest, SightNeedsTheConeAndAClearRayHearingAPathOfSixMetres) {
  const SenseCase& c = GetParam();
  Start(c.zombie, c.yaw, c.player);
  // Just after the first sight check: a zombie that heard the player soon turns and sees it.
  w.StepSeconds(ZombieBehaviourAI::kSightPeriod + 0.03f);
  EXPECT_EQ(zombie->playerInSight, c.seen);
  EXPECT_EQ(zombie->isPlayerWalk, c.heard);
  if (c.heard) {
    EXPECT_EQ(zombie->state, State::MoveToPlayer);
    EXPECT_FLOAT_EQ(Agent().speed, zombie->partrolSpeed);
    EXPECT_LT(wm::Distance(Agent().destination(), TargetMarker().GetTransform().Position()), 0.5f);
  } else if (!c.seen) {
    EXPECT_EQ(zombie->state, State::patrol);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZombieSenseTest,
    ::testing::Values(
        // 5 m away and in the cone, but behind the screen: not seen, and a player in the cone is not listened for.
        SenseCase{"BehindTheScreen", {0, 0, 3}, 0, {0, 0, 8}, false, false},
        SenseCase{"BehindTheZombieFourMetres", {0, 0, 0}, 180, {0, 0, 4}, false, true},
        SenseCase{"BehindTheZombieEightMetres", {0, 0, 0}, 180, {0, 0, 8}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZombieTest, StopsAtAHiddenPlayerLooksAroundAndPatrolsFourSecondsLater) {
  // The player stands behind the zombie, heard; the spot it follows (the chase marker) is
  // put 0.4 m from the zombie while the player hides.
  Start({0, 0, 0}, 180, {0, 0, 5});
  player->isHiding = true;
  w.StepSeconds(0.3f);
  ASSERT_TRUE(zombie->isPlayerWalk);
  TargetMarker().GetTransform().SetPosition(Feet() + Vec3{0, 0, 0.4f});
  w.Step();
  EXPECT_TRUE(Agent().isStopped);
  EXPECT_TRUE(Anim().GetBool("LookAround"));
  EXPECT_EQ(zombie->state, State::MoveToPlayer);

  // Out of the zombie's view radius the player is no longer listened for: only the pause clears the flag.
  PlacePlayer({15, 0, 0});
  TargetMarker().GetTransform().SetPosition(Feet() + Vec3{0, 0, 0.4f});
  w.StepSeconds(3.5f);
  EXPECT_TRUE(zombie->isPlayerWalk) << "still searching before the four seconds are up";
  w.StepSeconds(1.0f);
  EXPECT_FALSE(zombie->isPlayerWalk);
  EXPECT_EQ(zombie->state, State::patrol);
}

TEST_F(ZombieTest, PatrolVisitsBothWaypoints) {
  Start({0, 0, -6}, 90, {0, 0, 9}, {{"partrolSpeed", 4.0}});
  bool nearWest = false, nearEast = false;
  for (int i = 0; i < 3000 && !(nearWest && nearEast); ++i) {
    w.Step();
    nearWest |= wm::Distance(Feet(), {-12, 0, -6}) < ZombieBehaviourAI::kWaypointArrival + 0.1f;
    nearEast |= wm::Distance(Feet(), {12, 0, -6}) < ZombieBehaviourAI::kWaypointArrival + 0.1f;
  }
  EXPECT_TRUE(nearWest && nearEast);
  EXPECT_EQ(zombie->state, State::patrol);
}

TEST_F(ZombieTest, FollowsANoiseOnTheRelayThenSearchesAndClearsIt) {
  Start({0, 0, -6}, 0, {0, 0, 9}, {{"partrolSpeed", 3.0}});
  relay->isFirst = true;
  relay->soundPosition = {8, 0, -2};
  w.Step();
  EXPECT_EQ(zombie->state, State::PatrolToSound);
  EXPECT_TRUE(zombie->isSoundPositonItem);
  w.StepSeconds(5);
  EXPECT_LT(wm::Distance(Feet(), relay->soundPosition), ZombieBehaviourAI::kNoiseArrival + 0.2f);
  EXPECT_TRUE(Anim().GetBool("LookAround"));
  w.StepSeconds(ZombieBehaviourAI::kNoiseSearchTime + 0.5f);
  EXPECT_FALSE(relay->isFirst);
  EXPECT_FALSE(zombie->isSoundPositonItem);
  EXPECT_EQ(zombie->state, State::patrol);
}

TEST_F(ZombieTest, ANoiseUnderItsFeetIsAnErrorAndMovesNothing) {
  Start({0, 0, -6}, 0, {0, 0, 9});
  wm::LogCapture log;
  relay->isFirst = true;
  relay->soundPosition = Feet();
  w.Step();
  EXPECT_TRUE(log.Contains("Vector.zero"));
  EXPECT_FALSE(zombie->isSoundPositonItem);
}

TEST_F(ZombieTest, LooksAroundAtAClosetOnlyOnce) {
  wm::LogCapture log;
  Start({-15, 0, -6.9f}, 180, {0, 0, 9});
  w.StepSeconds(0.2f);
  EXPECT_TRUE(zombie->isSee);
  // It keeps touching the closet, but only the first touch starts a search pause.
  w.StepSeconds(ZombieBehaviourAI::kHiddenSearchTime + 0.5f);
  EXPECT_EQ(log.Count("Delay"), 1);
}

TEST_F(ZombieTest, APlayerWithinReachIsAttackedAndDamageIsAnnouncedOnceASecondAfterTheAttackStarts) {
  int raised = 0;
  double raisedAt = -1;
  wm::Subscriptions subs;
  subs.Add(ZombieBehaviourAI::OnZombieSight, [&](ZombieBehaviourAI* z, int32_t damage) {
    EXPECT_EQ(z, zombie);
    EXPECT_EQ(damage, ZombieBehaviourAI::kDamage);
    ++raised;
    raisedAt = wm::Time::GameTime();
  });
  Start({0, 0, 0}, 0, {0, 0, 1.2f});
  double attackFrom = -1;
  for (int i = 0; i < 200; ++i) {
    w.Step();
    if (attackFrom < 0 && Anim().IsInState("Attack")) attackFrom = wm::Time::GameTime();
  }
  ASSERT_GE(attackFrom, 0) << "the attack state was entered";
  EXPECT_TRUE(zombie->AttackPlayer);
  EXPECT_EQ(zombie->state, State::attackplayer);
  EXPECT_EQ(raised, 1);
  EXPECT_NEAR(raisedAt - attackFrom, ZombieBehaviourAI::kDamageDelay, 0.05);
}

}  // namespace
}  // namespace zombie_test
