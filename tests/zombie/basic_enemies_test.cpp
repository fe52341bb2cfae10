// BasicAI (patrols, then follows a player that touched it) and EnemySight (watches a spot,
// casts its ray for the player, announces damage on EndGame).
#include "platform/core/log.hpp"
#include "zombie/basic_ai.hpp"
#include "zombie/enemy_sight.hpp"
#include "zombie/zombie_house.hpp"

namespace zombie_test {
namespace {

// Lines that are exactly `text` (BasicAI's patrol lines are single digits).
int Exactly(const wm::LogCapture& log, const std::string& text) {
  int n = 0;
  for (const wm::LogLine& l : log.Lines()) n += l.text == text;
  return n;
}

wm::Json BasicEnemy(Vec3 feet) {
  return {{"name", "Basic"},
          {"position", {feet.x, feet.y, feet.z}},
          {"components",
           {{{"type", "NavMeshAgent"}, {"speed", 1.0}},
            {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
            {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 1.0}, {"center", {0, 1, 0}}},
            {{"type", "Animator"}, {"controller", "Animation/ZombieController"}},
            {{"type", "BasicAI"}, {"partrolSpeed", 3.0}, {"chaseSpeed", 2.0}}}}};
}

TEST_F(ZombieHouse, BasicAIPicksANewWaypointOnArrivalAndChasesAPlayerThatTouchedItForGood) {
  wm::LogCapture log;
  Load({0, 0, 9}, wm::Json::array({BasicEnemy({-12, 0, -6.5f})}));
  auto* ai = w->FindObjectOfType<BasicAI>();
  ASSERT_TRUE(ai);
  w.Step();
  EXPECT_EQ(ai->state, BasicAI::State::patrol);
  // Standing within 2 m of a waypoint it drew one of the two; at the west one it logs "2".
  w.StepSeconds(10);
  EXPECT_GE(Exactly(log, "2"), 1);
  EXPECT_GE(Exactly(log, "1"), 1);

  PlacePlayer(ai->GetTransform().Position() + Vec3{0.8f, 0, 0});
  w.StepSeconds(0.1f);
  ASSERT_EQ(ai->state, BasicAI::State::chase);
  EXPECT_EQ(ai->target.Get(), &player->GetGameObject());
  // The player walks off; the enemy follows and never patrols again.
  PlacePlayer({10, 0, 5});
  w.StepSeconds(8);
  EXPECT_EQ(ai->state, BasicAI::State::chase);
  EXPECT_LT(wm::Distance(ai->GetTransform().Position(), {10, 0, 5}), 2.0f);
}

wm::Json Watcher(Vec3 origin, Vec3 direction) {
  return {{"name", "Watcher"},
          {"position", {0, 0, -8}},
          {"components",
           {{{"type", "NavMeshAgent"}},
            {{"type", "Animator"}, {"controller", "Animation/ZombieController"}},
            {{"type", "EnemySight"},
             {"investigateSpot", {5, 0, -8}},
             {"investigateWait", 0.5},
             {"range", 30.0},
             {"rayOrigin", {origin.x, origin.y, origin.z}},
             {"rayDirection", {direction.x, direction.y, direction.z}}}}}};
}

wm::Json Post(const char* name, Vec3 at) {
  return {{"name", name},
          {"position", {at.x, at.y, at.z}},
          {"components", {{{"type", "BoxCollider"}, {"size", {0.3, 2, 0.3}}}}}};
}

TEST_F(ZombieHouse, EnemySightLogsOnceForAPlayerAmongItsRayHitsAndNothingForAnEmptyRay) {
  // The ray along z = -3 passes two posts and the player; the empty one runs along z = 3.
  Load({4, 0, -3}, wm::Json::array({Watcher({-10, 1, -3}, {1, 0, 0}), Post("PostA", {-6, 1, -3}),
                                    Post("PostB", {0, 1, -3})}));
  auto* sight = w->FindObjectOfType<EnemySight>();
  ASSERT_TRUE(sight);
  wm::LogCapture log;
  w.Step();
  EXPECT_EQ(log.Count("Bắt Raycast"), 1);
  EXPECT_EQ(sight->state, EnemySight::State::investigate);
  EXPECT_GT(wm::Dot(sight->GetTransform().Forward(), Vec3{1, 0, 0}), 0.99f) << "faces its spot";

  sight->ray = {{-10, 1, 3}, {1, 0, 0}};
  log.Clear();
  w.StepSeconds(1);
  EXPECT_EQ(log.Count("Bắt Raycast"), 0);
  EXPECT_LT(sight->timer, sight->investigateWait) << "the timer cycles";
}

TEST_F(ZombieHouse, EnemySightEndGameAnnouncesDamageOnceASecondLater) {
  Load({4, 0, 3}, wm::Json::array({Watcher({-10, 1, -3}, {1, 0, 0})}));
  auto* sight = w->FindObjectOfType<EnemySight>();
  ASSERT_TRUE(sight);
  std::vector<double> at;
  wm::Subscriptions subs;
  subs.Add(EnemySight::OnEnemySight, [&](EnemySight* s, int32_t damage) {
    EXPECT_EQ(s, sight);
    EXPECT_EQ(damage, EnemySight::kDamage);
    at.push_back(wm::Time::GameTime());
  });
  w.Step();
  const double start = wm::Time::GameTime();
  sight->EndGame();
  w.StepSeconds(3);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_NEAR(at[0] - start, EnemySight::kDamageDelay, 0.03);
}

}  // namespace
}  // namespace zombie_test
