/*
 * Follows life points and grants through death, revival and game over. A point revives the player
 * directly; a grant adds a point, or revives at once if the player is dead. With neither left,
 * death leads to the game-over cutscene. Start sets the mode and points, loads the scene and runs
 * a frame; Die then takes the player to whichever screen applies, and the tests check counts,
 * buttons and captions.
 */
#include <gtest/gtest.h>

#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "core_fixture.hpp"

namespace core_test {
namespace {

using K = PlayerPrefsKey;

class LifePoints : public CoreFixture {
 protected:
  // A run of `mode` holding `lifePoints`, after its first frame.
  GameManager& Start(int mode, int lifePoints) {
    // Both values must be stored before Load: the mode sets how many grants the run gets, and the
    // points are read at creation.
    Prefs::SetInt(K::Current_Game_Mode, mode);
    Prefs::SetInt(K::LifePoint, lifePoints);
    GameManager& gm = Load();
    revived = 0;
    subs.Add(GameManager::OnUseLifePoint, [this] { ++revived; });
    w.Step();
    return gm;
  }
  // Needs both calls in this order: the first marks the player dead, and the second chooses
  // between the death screen and the cutscene from the points and grants left.
  void Die(GameManager& gm) {
    gm.OnPlayerDeadProcess();
    gm.ShowDeadUI();  // the player controller calls this after its death turn
  }

  int revived = 0;
  wm::Subscriptions subs;
};

TEST_F(LifePoints, WithoutPointsTheGetButtonRevivesAndSpendsTheGrantAtOnce) {
  GameManager& gm = Start(3, 0);  // Hard: 2 grants
  EXPECT_EQ(gm.requestGetLifePointCount, 2);
  Die(gm);
  EXPECT_TRUE(gm.isPlayerDead);
  EXPECT_TRUE(Shown("GameUI/DeadPanel"));
  EXPECT_FALSE(Shown("GameUI/GamePanel"));
  EXPECT_TRUE(Shown("GameUI/DeadPanel/GetLifePointButton"));
  EXPECT_FALSE(Shown("GameUI/DeadPanel/UseLifePointButton"));

  // The granted point is spent by the revival itself, so the points stay at 0 while the grants
  // drop from 2 to 1.
  EXPECT_TRUE(Click("GameUI/DeadPanel/GetLifePointButton"));
  EXPECT_EQ(revived, 1);
  EXPECT_FALSE(gm.isPlayerDead);
  EXPECT_EQ(gm.lifePoint, 0);
  EXPECT_EQ(gm.requestGetLifePointCount, 1);
  EXPECT_FALSE(Shown("GameUI/DeadPanel"));
  EXPECT_TRUE(Shown("GameUI/GamePanel"));
  EXPECT_TRUE(Sent("continue_game"));
  EXPECT_EQ(Text("GameUI/DeadPanel/GetLifePointButton/Caption"), "Continue (1/2)");
}

TEST_F(LifePoints, WithAPointTheUseButtonRevives) {
  GameManager& gm = Start(2, 1);
  Die(gm);
  EXPECT_TRUE(Shown("GameUI/DeadPanel/UseLifePointButton"));
  EXPECT_FALSE(Shown("GameUI/DeadPanel/GetLifePointButton"));
  EXPECT_TRUE(Click("GameUI/DeadPanel/UseLifePointButton"));
  EXPECT_EQ(revived, 1);
  EXPECT_EQ(gm.lifePoint, 0);
  // Using a held point costs no grant; Normal mode still has all 3.
  EXPECT_EQ(gm.requestGetLifePointCount, 3);
  EXPECT_EQ(Text("GameUI/DeadPanel/LifePoint"), "LifePoint: 0/3");

  gm.UseLifePoint();  // nothing left to use
  EXPECT_EQ(revived, 1);
  EXPECT_EQ(gm.lifePoint, 0);
}

TEST_F(LifePoints, AGrantWhileAliveAddsAPointWithoutReviving) {
  GameManager& gm = Start(2, 0);
  // The player is alive, so the grant is kept as a point: points go from 0 to 1, grants from 3 to
  // 2, and no revival is announced.
  gm.ShowPauseGameUI();
  EXPECT_TRUE(Click("GameUI/PausePanel/GetLifePointButton"));
  EXPECT_EQ(gm.lifePoint, 1);
  EXPECT_EQ(gm.requestGetLifePointCount, 2);
  EXPECT_EQ(revived, 0);
  EXPECT_EQ(Text("GameUI/PausePanel/LifePoint"), "LifePoint: 1/3");
}

TEST_F(LifePoints, GetButtonsWorkOnlyWhileGrantsAreLeft) {
  GameManager& gm = Start(4, 0);  // Extreme: 1 grant
  // Taken while alive, so the only grant turns into a held point. That is why the death below
  // offers the use button although no grants remain.
  gm.GetLifePoint();
  w.Step();
  EXPECT_EQ(gm.requestGetLifePointCount, 0);
  EXPECT_FALSE(gm.getLifePointBtn->interactable);
  EXPECT_FALSE(gm.getLifePointBtnInPause->interactable);
  Die(gm);  // a point is held: the use button
  EXPECT_TRUE(Shown("GameUI/DeadPanel/UseLifePointButton"));
  // A grant from the settings popup still arrives; the count stays at zero.
  GameManager::GetLifePointSuccessed.Raise();
  EXPECT_EQ(gm.requestGetLifePointCount, 0);
}

TEST_F(LifePoints, NothingLeftGoesStraightToTheGameOverCutscene) {
  GameManager& gm = Start(4, 0);
  // Cleared after Start, because loading fills the count from the mode. With 0 points and 0 grants
  // there is nothing to offer on the death screen.
  gm.requestGetLifePointCount = 0;
  Die(gm);
  EXPECT_FALSE(Shown("GameUI/DeadPanel"));
  EXPECT_TRUE(Called("stopAllMusic"));
  EXPECT_FALSE(Obj("Player").ActiveSelf());
  EXPECT_TRUE(Shown("GameOverCutScene"));

  // Set to 1 first, so that the 0 read below proves the game over cleared it. The default of -1
  // tells a stored 0 from a missing key.
  Prefs::SetInt(K::HasSaveGame, 1);
  gm.ShowEndGameUI();  // the cutscene has ended
  EXPECT_EQ(Prefs::GetInt(K::HasSaveGame, -1), 0);
  EXPECT_FALSE(Shown("GameOverCutScene"));
  EXPECT_TRUE(Shown("GameUI/EndGamePanel"));
  EXPECT_FALSE(Shown("GameUI/GamePanel"));
  EXPECT_TRUE(gm.isGamePause);
}

TEST_F(LifePoints, CaptionsAndLabels) {
  struct Case { int mode; int lifePoints; int grantsUsed; const char* caption; const char* label; };
  const Case cases[] = {
      {0, 0, 0, "Continue", "LifePoint: 0/3"},         // Practice: 8 grants, no counts shown
      {2, 0, 1, "Continue (2/3)", "LifePoint: 1/3"},   // Normal: 3 grants, one used
      {1, 4, 0, "Continue (5/5)", "LifePoint: 4/3"},   // the shown maximum is fixed text
  };
  for (const Case& c : cases) {
    GameManager& gm = Start(c.mode, c.lifePoints);
    // Each call uses one grant and, as the player is alive, adds one point. In Normal mode one
    // call therefore gives "2/3" in the caption and "1/3" in the label.
    for (int i = 0; i < c.grantsUsed; ++i) gm.GetLifePoint();
    EXPECT_EQ(Text("GameUI/DeadPanel/GetLifePointButton/Caption"), c.caption) << c.mode;
    EXPECT_EQ(Text("GameUI/DeadPanel/LifePoint"), c.label) << c.mode;
    EXPECT_EQ(Text("GameUI/PausePanel/LifePoint"), c.label) << c.mode;
  }
  w->GetSystem<wm::TermTable>().LoadText("Key\tENGLISH\nLifePoint\tVies\n", "lp.tsv");
  // The last case left 4 points. The new term reaches the label through this refresh, without
  // another load.
  GameManager::_instance->RefreshDisplayLifePoint();
  EXPECT_EQ(Text("GameUI/DeadPanel/LifePoint"), "Vies: 4/3");
}

TEST_F(LifePoints, GrantLimitComesFromTheModeAndTheAsset) {
  struct Case { int mode; bool asset; int grants; };
  // Modes 5 and -1 lie outside the known ones and grant nothing. The case without the asset must
  // stay last, because the file is not put back afterwards.
  for (Case c : {Case{1, true, 5}, Case{4, true, 1}, Case{5, true, 0}, Case{-1, true, 0}, Case{2, false, 0}}) {
    if (!c.asset) RemoveAsset("resources/ScriptableObject/MaxLifePoint.json");
    GameManager& gm = Start(c.mode, 0);
    EXPECT_EQ(gm.maxRequestGetLifePoint, c.grants) << c.mode;
    EXPECT_EQ(gm.requestGetLifePointCount, c.grants) << c.mode;
  }
}

}  // namespace
}  // namespace core_test
