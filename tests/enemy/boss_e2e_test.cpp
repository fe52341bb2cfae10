// The boss end to end in the test house with the real player and game manager: a run that
// is caught twice and ends on the end-of-game screen, and a player who hides in a bed.
#include <algorithm>

#include "boss_house.hpp"

namespace boss_test {
namespace {

class BossRun : public BossHouse {
 protected:
  void Start(Vec3 bossFeet, float bossYaw, Vec3 playerFeet, float playerYaw, int mode) {
    Prefs::SetInt(PlayerPrefsKey::LifePoint, 0);
    Load(bossFeet, bossYaw, playerFeet, mode, playerYaw);
  }
  // Steps until `done` holds, at most `seconds`; false when it never did.
  template <typename F>
  bool StepUntil(F&& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / w.FrameTime()); ++i) {
      if (done()) return true;
      w.Step();
    }
    return done();
  }
  bool Shown(const std::string& path) { return Obj(path).ActiveInHierarchy(); }
  // A point `distance` ahead of the boss, kept inside the west room.
  Vec3 AheadOfBoss(float distance) {
    Vec3 f = boss->GetTransform().Forward();
    f.y = 0;
    Vec3 p = BossFeet() + f.Normalized() * distance;
    p.x = std::clamp(p.x, -11.3f, -0.7f);
    p.z = std::clamp(p.z, -6.3f, 2.0f);  // south of the pillar
    p.y = 0;
    return p;
  }
};

TEST_F(BossRun, CaughtTwiceTheRunEndsOnTheEndOfGameScreen) {
  // Extreme: one granted life point in the run, none held.
  Start({-10, 0, -5}, 90, {8, 0, -3}, 0, 4);
  Prefs::SetInt(PlayerPrefsKey::HasSaveGame, 1);

  // Patrol.
  w.StepSeconds(1);
  EXPECT_EQ(boss->currentState, TypeBehavior::Pantrol);

  // The player steps into view: a chase, then the attack.
  PlacePlayer(AheadOfBoss(3.5f));
  ASSERT_TRUE(StepUntil([&] { return boss->senses.isCanSeePlayer; }, 0.5f));
  EXPECT_EQ(boss->currentState, TypeBehavior::ChasePlayer);
  ASSERT_TRUE(StepUntil([&] { return boss->currentState == TypeBehavior::Attack; }, 3));
  ASSERT_TRUE(StepUntil([&] { return health->isDead; }, 1));
  w.Step();
  EXPECT_EQ(boss->currentState, TypeBehavior::Howl);

  // The death turn ends on the death screen, which offers the run's one granted point.
  ASSERT_TRUE(StepUntil([&] { return Shown("GameUI/DeadPanel"); }, 10));
  EXPECT_TRUE(Shown("GameUI/DeadPanel/GetLifePointButton"));
  EXPECT_EQ(boss->currentState, TypeBehavior::Howl);
  // Caught in the west room: the farther of the test house's two spawn points is SpawnEast.
  ASSERT_LT(BossFeet().x, -0.5f);
  const Vec3 expectedSpawn{10, 0, 5};
  ASSERT_TRUE(Obj("GameUI/DeadPanel/GetLifePointButton").GetComponent<wm::Button>()->Click());
  EXPECT_FALSE(health->isDead);
  EXPECT_FLOAT_EQ(health->Health, 100);
  EXPECT_FALSE(boss->senses.isPlayerDead);
  EXPECT_NEAR(wm::Distance(BossFeet(), expectedSpawn), 0, 0.05f) << "back at the farthest spawn point";
  EXPECT_EQ(gm->requestGetLifePointCount, 0);
  EXPECT_EQ(gm->lifePoint, 0);
  w.Step();
  EXPECT_NE(boss->currentState, TypeBehavior::Howl);

  // Caught again, with nothing left: the game-over cutscene, then the end-of-game screen.
  PlacePlayer(expectedSpawn + Vec3{expectedSpawn.x > 0 ? -3.0f : 3.0f, 0, 0});
  ASSERT_TRUE(StepUntil([&] { return health->isDead; }, 6));
  ASSERT_TRUE(StepUntil([&] { return Obj("CutSceneGameOver").ActiveSelf(); }, 10));
  EXPECT_FALSE(player->GetGameObject().ActiveSelf());
  EXPECT_FALSE(boss->GetGameObject().ActiveSelf());
  EXPECT_FALSE(Shown("GameUI/DeadPanel"));
  ASSERT_TRUE(StepUntil([&] { return Shown("GameUI/EndGamePanel"); }, 4));
  EXPECT_EQ(Prefs::GetInt(PlayerPrefsKey::HasSaveGame, 1), 0);
  EXPECT_FALSE(Obj("CutSceneGameOver").ActiveSelf());
  w.Step(2);
  EXPECT_FLOAT_EQ(wm::Time::TimeScale(), 0) << "the end screen pauses the game";
}

TEST_F(BossRun, APlayerHidingInABedIsSearchedForAndLeft) {
  // In front of the bed, looking down at it; the boss comes round the bed's side.
  Start({5.5f, 0, -5.5f}, 90, {9, 0, -2.5f}, 180, 2);
  boss->SetEnabled(false);
  Obj("GameUI/GamePanel/TouchField").GetComponent<wm::TouchField>()->Drag({0, -60});
  w.StepSeconds(1.5f);
  ASSERT_TRUE(player->InteractingObject());
  ASSERT_EQ(player->InteractingObject()->Name(), "Bed");

  boss->SetEnabled(true);
  const Vec3 standing = player->GetTransform().Position();
  ASSERT_TRUE(StepUntil([&] { return boss->currentState == TypeBehavior::ChasePlayer; }, 1));
  // Into the bed while the boss is close, but not yet close enough to strike.
  ASSERT_TRUE(StepUntil([&] { return wm::Distance(BossFeet(), standing) < 2.8f; }, 3));
  ASSERT_NE(boss->currentState, TypeBehavior::Attack);
  player->HideInBed();
  ASSERT_TRUE(player->isHiding);
  const Vec3 bed = Obj("House/Bed").GetTransform().Position();

  int attacks = 0;
  bool searched = false;
  auto watch = [&] {
    attacks += boss->currentState == TypeBehavior::Attack;
    searched = searched || boss->currentState == TypeBehavior::LookAround;
  };
  ASSERT_TRUE(StepUntil([&] { watch(); return searched; }, 1));
  EXPECT_EQ(Sounding("BossWhisper"), 1);
  // The search lasts its look-around time, then the boss goes back to its patrol.
  ASSERT_TRUE(StepUntil([&] { watch(); return boss->currentState == TypeBehavior::Pantrol; }, 6));
  w.StepSeconds(4);
  EXPECT_GT(wm::Distance(BossFeet(), {bed.x, 0, bed.z}), 4.0f) << "it walked away";
  EXPECT_EQ(attacks, 0);
  EXPECT_FLOAT_EQ(health->Health, 100);
  EXPECT_TRUE(player->isHiding);
}

}  // namespace
}  // namespace boss_test
