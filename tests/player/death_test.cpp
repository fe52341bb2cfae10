// Health, the boss's weapon, the death turn and the revive through a life point.
#include "enemy/enemy_base.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/physics/components/rigidbody.hpp"
#include "player_scene.hpp"

namespace player_test {
namespace {

TEST(Health, DeathIsAnnouncedOnceAtOrBelowTheThresholdAndHealthIsCappedAtTheMaximum) {
  struct Case {
    float health;
    int damage;
    bool dies;
    float after;
  };
  for (const Case& c : {Case{100, 100, true, 0}, Case{100, 0, false, 100}, Case{0.95f, 0, false, 0.95f},
                        Case{0.9f, 0, true, 0}, Case{250, 0, false, 200}, Case{100, 99, false, 1}}) {
    SCOPED_TRACE(testing::Message() << c.health << " - " << c.damage);
    wm::test::TestWorld w;
    auto& hm = w.Create("PLAYER").AddComponent<HealthManager>();
    int deaths = 0;
    wm::Subscriptions subs;
    subs.Add(HealthManager::OnPlayerDead, [&] { ++deaths; });
    hm.Health = c.health;
    hm.OnDealDamageProcess(c.damage);
    w.Step(3);
    EXPECT_EQ(deaths, c.dies ? 1 : 0);
    EXPECT_EQ(hm.isDead, c.dies);
    EXPECT_FLOAT_EQ(hm.Health, c.after);
    EXPECT_EQ(hm.isMaximum, c.after == 200);
  }
}

TEST(Health, DamageWhileDeadIsSilentAndALifePointRevivesToAHundred) {
  wm::test::TestWorld w;
  auto& hm = w.Create("PLAYER").AddComponent<HealthManager>();
  int deaths = 0;
  wm::Subscriptions subs;
  subs.Add(HealthManager::OnPlayerDead, [&] { ++deaths; });
  for (int i = 0; i < 7; ++i) {  // the boss keeps attacking, 100 a frame
    EnemyBase::OnDealDamage.Raise(100);
    w.Step();
  }
  EXPECT_EQ(deaths, 1);
  EXPECT_FLOAT_EQ(hm.Health, -600);
  GameManager::OnUseLifePoint.Raise();
  EXPECT_FLOAT_EQ(hm.Health, 100);
  EXPECT_FALSE(hm.isDead);
  hm.OnDealDamageProcess(100);
  w.Step();
  EXPECT_EQ(deaths, 2);  // a new death is announced again
}

class Death : public PlayerScene {};

TEST_F(Death, WeaponCountsOnceWhileTouchingBothCapsuleAndTriggerVolume) {
  Load({-5, 0, 0});
  wm::GameObject& weapon = w.Create("Weapon");
  weapon.SetTag("BossWeapon");
  auto& rb = weapon.AddComponent<wm::Rigidbody>();
  rb.isKinematic = true;
  rb.useGravity = false;
  weapon.AddComponent<wm::BoxCollider>().isTrigger = true;
  // Through the body, slower than the fixed step: the trigger volume (radius 0.5) is
  // entered a step before the capsule (radius 0.4).
  auto swing = [&] {
    for (float x = -8; x <= -2; x += 0.1f) {
      weapon.GetTransform().SetPosition({x, 1.5f, 0});
      w.Step();
    }
  };
  swing();
  EXPECT_TRUE(health->isDead);
  EXPECT_FLOAT_EQ(health->Health, 0);  // one hit of 200, not a second one a step later
  swing();
  EXPECT_FLOAT_EQ(health->Health, -200);  // a second swing is a second hit

  wm::GameObject& untagged = w.Create("Broom");
  untagged.AddComponent<wm::BoxCollider>().isTrigger = true;
  untagged.GetTransform().SetPosition({-5, 1.5f, 0});
  w.Step(3);
  EXPECT_FLOAT_EQ(health->Health, -200);
}

TEST_F(Death, DeathTurnFacesTheAttackerFallsToTheFloorThenShowsTheDeathScreen) {
  prefs.SetInt("LifePoint", 1);
  Load({-5, 0, 0});
  const Vec3 attacker{-5, 1.9f, -3};  // behind the player
  auto* volume = player->slapPostProcessingVolume.Get();
  ASSERT_NE(volume, nullptr);

  health->OnDealDamageProcess(100);  // the boss's attack frame
  player->TurnToAttacker(attacker);
  w.Step();
  EXPECT_TRUE(health->isDead);
  EXPECT_TRUE(gm->isPlayerDead);
  EXPECT_FALSE(Obj("GameUI/GamePanel").ActiveSelf());

  // Paused, the turn stands still.
  gm->ShowPauseGameUI();
  w.Step();
  const wm::Quat paused = Camera().Rotation();
  w.Step(10);
  EXPECT_LT(wm::AngleBetween(Camera().Rotation(), paused), 1e-3f);
  gm->ResumeGame();
  Obj("GameUI/GamePanel").SetActive(false);  // resuming shows the game panel; the dead player has none

  w.StepSeconds(0.5f);  // 180° at 180°/s: still turning
  EXPECT_TRUE(player->IsTurningTowardAttacker());
  EXPECT_FALSE(Obj("GameUI/DeadPanel").ActiveSelf());
  for (int i = 0; i < 500 && player->IsTurningTowardAttacker(); ++i) w.Step();
  ASSERT_FALSE(player->IsTurningTowardAttacker());

  Vec3 toAttacker = attacker - Camera().Position();
  EXPECT_LT(wm::Angle(Camera().Forward(), toAttacker), 1.5f);
  EXPECT_LT((Camera().Position() - volume->GetTransform().Position()).SqrLength(), 0.001f);
  EXPECT_GT(volume->weight, 1.0f);  // grows through the turn, the fall and the wait
  EXPECT_TRUE(Obj("GameUI/DeadPanel").ActiveSelf());
  EXPECT_TRUE(Obj("GameUI/DeadPanel/UseLifePointButton").ActiveSelf());
  EXPECT_FALSE(Obj("GameUI/DeadPanel/GetLifePointButton").ActiveSelf());

  // Once the first turn is over and the screen is up, a further attack starts a new turn:
  // only a turn in progress (or a player marked as died) holds one off.
  player->TurnToAttacker(attacker + Vec3{5, 0, 0});
  EXPECT_TRUE(player->IsTurningTowardAttacker());
}

TEST_F(Death, LifePointRevivesHealthSpeedEffectAndACrouchedView) {
  prefs.SetInt("LifePoint", 1);
  Load({-5, 0, 0});
  ClickGame("CrouchButton");
  w.StepSeconds(1);
  health->OnDealDamageProcess(100);
  player->TurnToAttacker({-5, 1.9f, -3});
  for (int i = 0; i < 500 && !Obj("GameUI/DeadPanel").ActiveSelf(); ++i) w.Step();
  ASSERT_TRUE(Obj("GameUI/DeadPanel").ActiveSelf());

  ASSERT_TRUE(Click("GameUI/DeadPanel/UseLifePointButton"));
  EXPECT_FLOAT_EQ(health->Health, 100);
  EXPECT_FALSE(health->isDead);
  EXPECT_FALSE(gm->isPlayerDead);
  EXPECT_EQ(gm->lifePoint, 0);
  EXPECT_FLOAT_EQ(player->slapPostProcessingVolume->weight, 0);
  EXPECT_FLOAT_EQ(Camera().LocalPosition().y, 0.2f);  // the crouched view height at once
  EXPECT_FLOAT_EQ(player->movermentSpeed, 2.2f);      // standing speed, though crouched
  EXPECT_TRUE(Obj("GameUI/GamePanel").ActiveSelf());
  EXPECT_FALSE(Obj("GameUI/DeadPanel").ActiveSelf());

  health->OnDealDamageProcess(100);  // it can die again
  w.Step();
  EXPECT_TRUE(health->isDead);
}

}  // namespace
}  // namespace player_test
