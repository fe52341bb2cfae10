// Mom's kill cutscene: it takes the game manager and the boss out while its timeline plays
// at the player's spot, then ends on the end-of-game screen or on the death screen.
#include "boss_house.hpp"
#include "cutscenes/kill_mom_cut_scene.hpp"
#include "platform/render/camera.hpp"

namespace boss_test {
namespace {

class KillCutScene : public BossHouse {
 protected:
  void SetUp() override {
    Load({-10, 0, 5}, 90, {-4, 0, -2});
    w.Step(2);
  }
  bool Shown(const std::string& path) { return Obj(path).ActiveInHierarchy(); }
};

TEST_F(KillCutScene, TheGameOverCutsceneEndsOnTheEndOfGameScreen) {
  Prefs::SetInt(PlayerPrefsKey::HasSaveGame, 1);
  gm->ShowCutSceneGameOver();  // what the death screen does when nothing is left
  wm::GameObject& cutscene = Obj("CutSceneGameOver");
  ASSERT_TRUE(cutscene.ActiveSelf());
  auto* kill = cutscene.GetComponent<KillMomCutScene>();
  EXPECT_FLOAT_EQ(kill->cutSceneTime, 3);
  EXPECT_EQ(kill->boss.Get(), &boss->GetGameObject());
  EXPECT_EQ(kill->player.Get(), &player->GetGameObject());
  EXPECT_FALSE(boss->GetGameObject().ActiveSelf());
  EXPECT_FALSE(gm->GetGameObject().ActiveSelf());
  EXPECT_FALSE(player->GetGameObject().ActiveSelf());
  // At the player's spot, on her floor, turned to Mom: the kill's cast stands there.
  const wm::Transform& stage = Obj("CutSceneGameOver/KillTimeline").GetTransform();
  const Vec3 at = stage.Position(), mom = boss->GetTransform().Position();
  EXPECT_FLOAT_EQ(at.x, -4);
  EXPECT_FLOAT_EQ(at.z, -2);
  EXPECT_NEAR(at.y, mom.y, 0.01f);
  Vec3 toward = mom - at;
  toward.y = 0;
  if (toward.Length() > 0.05f) EXPECT_GT(Dot(stage.Forward(), toward.Normalized()), 0.99f);

  w.StepSeconds(2.9f);
  EXPECT_FALSE(gm->GetGameObject().ActiveSelf());
  w.StepSeconds(0.2f);
  EXPECT_TRUE(gm->GetGameObject().ActiveSelf());
  EXPECT_TRUE(player->GetGameObject().ActiveSelf());
  EXPECT_TRUE(boss->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Shown("GameUI/EndGamePanel"));
  EXPECT_FALSE(Shown("GameUI/DeadPanel"));
  EXPECT_EQ(Prefs::GetInt(PlayerPrefsKey::HasSaveGame, 1), 0);
  EXPECT_FALSE(cutscene.ActiveSelf());
}

// The camera stands over the daughter's shoulder; with a wall at her back the staging steps
// forward so the camera is in the room, still facing Mom.
TEST_F(KillCutScene, WithAWallBehindThePlayerTheCameraStaysInTheRoomFacingMom) {
  PlacePlayer({-11.4f, 0, 0});
  PlaceBoss({-9.6f, 0, 0});
  wm::GameObject& stage = Obj("CutSceneGameOver/KillTimeline");
  wm::GameObject& eye = w->CreateObject("Camera", &stage);
  eye.GetTransform().SetLocalPosition({0.7f, 1.6f, -1.35f});
  eye.AddComponent<wm::Camera>();
  gm->ShowCutSceneGameOver();
  EXPECT_NEAR(stage.GetTransform().Position().y, 0, 0.01f);
  EXPECT_GT(Dot(stage.GetTransform().Forward(), Vec3{1, 0, 0}), 0.99f);
  EXPECT_GT(eye.GetTransform().Position().x, -11.9f + 0.3f);  // the west wall's face, and room
}

// Without Mom in the house (a tester's jump: only her template, off under the level) the kill
// stands on the player's floor, facing her way.
TEST_F(KillCutScene, WithoutMomInTheHouseItStandsOnThePlayersFloorFacingHerWay) {
  PlaceBoss({8, -1.5f, 4});
  boss->GetGameObject().SetActive(false);
  gm->ShowCutSceneGameOver();
  const wm::Transform& stage = Obj("CutSceneGameOver/KillTimeline").GetTransform();
  EXPECT_NEAR(stage.Position().y, 0, 0.01f);
  EXPECT_GT(Dot(stage.Forward(), player->GetTransform().Forward()), 0.99f);
}

TEST_F(KillCutScene, WithoutGameOverItEndsOnTheDeathScreenAndWithoutATimelineOnTheNextFrame) {
  wm::GameObject& o = w->CreateDormantObject("KillMom", nullptr, w->ActiveScene());
  o.SetActive(false);
  auto& kill = o.AddComponent<KillMomCutScene>();
  kill.isGameOver = false;
  w->Activate(o);
  gm->lifePoint = 1;
  o.SetActive(true);
  EXPECT_FLOAT_EQ(kill.cutSceneTime, 0);
  EXPECT_FALSE(boss->GetGameObject().ActiveSelf());
  w.Step();
  EXPECT_TRUE(boss->GetGameObject().ActiveSelf());
  EXPECT_TRUE(gm->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Shown("GameUI/DeadPanel"));
  EXPECT_TRUE(Shown("GameUI/DeadPanel/UseLifePointButton"));
  EXPECT_FALSE(Shown("GameUI/EndGamePanel"));
  EXPECT_FALSE(o.ActiveSelf());

  // Switched on again, it plays again.
  o.SetActive(true);
  EXPECT_FALSE(boss->GetGameObject().ActiveSelf());
  w.Step();
  EXPECT_TRUE(boss->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace boss_test
