// The mode popup: the stored mode, its rules and events, the options, a new run.
#include "core/max_life_point.hpp"
#include "platform/io/resources.hpp"
#include "ui/menu_fixture.hpp"
#include "ui/ui_game_mode.hpp"

namespace {

using K = PlayerPrefsKey;

class GameMode : public MenuFixture {
 protected:
  // Also used to reopen the popup after its close button: the object stays in the scene, so the
  // same component comes back.
  UIGameMode& Open() {
    Click("MainMenu/Left/NewGameButton");
    return *Obj("MainMenu/UIGameMode").GetComponent<UIGameMode>();
  }
  std::string Rules() { return Text("MainMenu/UIGameMode/Panel/Rules"); }
  // Tab("Easy") gives the path ending in Panel/EasyMode.
  std::string Tab(const char* mode) { return std::string("MainMenu/UIGameMode/Panel/") + mode + "Mode"; }
};

TEST_F(GameMode, OpensOnTheStoredModeWithItsRulesAndEventTwiceWhenItsToggleWasOff) {
  // The stored numbers run 0 Practice, 1 Easy, 2 Normal, 3 Hard, 4 Extreme. The preference is set
  // before the scene loads, as if left by an earlier session.
  Prefs::SetInt(K::Current_Game_Mode, 2);
  Load();
  Open();
  EXPECT_TRUE(Toggle(Tab("Normal")).IsOn());
  EXPECT_EQ(Rules(), "Mom hears every footstep. Fewer chances to rise again.");
  // Opening reports the mode once, and the toggle going from off to on reports it once more. The
  // second opening finds the toggle on and adds a single event, three in all.
  EXPECT_EQ(Events(), (std::vector<std::string>{"normal_mode", "normal_mode"}));
  Click("MainMenu/UIGameMode/Panel/CloseButton");
  Open();  // already on: once
  EXPECT_EQ(Events(), (std::vector<std::string>{"normal_mode", "normal_mode", "normal_mode"}));
}

// Extreme's rules say what its numbers are: one life given in a run (its grant limit), besides
// the lives held (a first run holds one, so it is caught a third time before it ends).
TEST_F(GameMode, ExtremesRulesTextMatchesItsLimits) {
  Prefs::SetInt(K::Current_Game_Mode, 4);
  Load();
  Open();
  const auto limits = wm::Resources::Load<MaxLifePoint>("ScriptableObject/MaxLifePoint");
  ASSERT_TRUE(limits);
  // Ties the sentence below to the asset: whoever changes the limit fails here and is led to the
  // text that promises one life.
  EXPECT_EQ(limits->Extreme, 1);
  EXPECT_EQ(Rules(), "Only one life can be given in a run; the lives you hold still count. She never stops looking for you.");
}

TEST_F(GameMode, ChoosingAModeStoresItAtOnceAndSwitchingOffWritesNothing) {
  Prefs::SetInt(K::Current_Game_Mode, 1);
  Load();
  Open();
  EXPECT_EQ(Rules(), "Mom wanders slowly and gives up quickly. Your time goes on the board.");
  int writes = 0;
  wm::Subscriptions subs;
  // Runs inside the click on Hard below. Easy is switched off before Hard stores its 3, so the
  // preference must still hold Easy's 1 at that moment.
  subs.Add(Toggle(Tab("Easy")).onValueChanged, [&](bool on) {
    if (!on) EXPECT_EQ(Prefs::GetInt(K::Current_Game_Mode, 0), 1);  // Easy going off writes nothing
    ++writes;
  });
  EXPECT_TRUE(Toggle(Tab("Hard")).Click());
  EXPECT_EQ(Prefs::GetInt(K::Current_Game_Mode, 0), 3);
  EXPECT_EQ(Rules(), "Mom is fast, sees far and opens doors in an instant.");
  EXPECT_FALSE(Toggle(Tab("Hard")).Click());  // the on tab of the group stays on
  Click("MainMenu/UIGameMode/Panel/CloseButton");
  Open();
  EXPECT_TRUE(Toggle(Tab("Hard")).IsOn());
  EXPECT_FALSE(Toggle(Tab("Easy")).IsOn());
}

TEST_F(GameMode, AStoredModeOutOfRangeShowsPracticeAndStoresIt) {
  // 7 lies past the last mode, 4. The popup falls back to Practice and writes 0 over the bad
  // value, so it is not met again.
  Prefs::SetInt(K::Current_Game_Mode, 7);
  Load();
  Open();
  EXPECT_TRUE(Toggle(Tab("Practice")).IsOn());
  EXPECT_EQ(Prefs::GetInt(K::Current_Game_Mode, -1), 0);
  EXPECT_EQ(Events().front(), "practice_mode");
}

TEST_F(GameMode, OptionsAreStoredAndReadBack) {
  Prefs::SetInt(K::IsOnPlayWithScore, 1);
  Load();
  Open();
  EXPECT_TRUE(Toggle("MainMenu/UIGameMode/Panel/ScoreToggle").IsOn());
  EXPECT_FALSE(Toggle("MainMenu/UIGameMode/Panel/BloodToggle").IsOn());
  Toggle("MainMenu/UIGameMode/Panel/BloodToggle").Click();
  Toggle("MainMenu/UIGameMode/Panel/ScoreToggle").Click();
  // Each fallback is the opposite of the expected value, so a preference that was never written
  // fails the check.
  EXPECT_EQ(Prefs::GetInt(K::IsOnBloodConfig, 0), 1);
  EXPECT_EQ(Prefs::GetInt(K::IsOnPlayWithScore, 1), 0);
}

TEST_F(GameMode, ANewRunForfeitsTheSavedRunAndHandsOverToTheIntro) {
  Prefs::SetInt(K::HasSaveGame, 1);
  Prefs::SetInt(K::IsLoadSaveToContinuesGame, 1);
  Load();
  Open();
  EXPECT_TRUE(Click("MainMenu/UIGameMode/Panel/PlayButton"));
  // With a fallback of 1, both flags must really be stored as 0; merely deleting them would not
  // pass.
  EXPECT_EQ(Prefs::GetInt(K::HasSaveGame, 1), 0);
  EXPECT_EQ(Prefs::GetInt(K::IsLoadSaveToContinuesGame, 1), 0);
  EXPECT_TRUE(Shown("Intro"));
  EXPECT_FALSE(Shown("Backdrop"));
  EXPECT_FALSE(Shown("MainMenu"));
}

TEST_F(GameMode, ANewRunWithoutASceneLoaderWritesNothingAndShowsNoIntro) {
  Prefs::SetInt(K::HasSaveGame, 1);
  // False leaves the scene loader out. The saved run must then survive, because no new run can
  // start to take its place.
  Load(false);
  Open();
  Click("MainMenu/UIGameMode/Panel/PlayButton");
  EXPECT_EQ(Prefs::GetInt(K::HasSaveGame, 0), 1);
  EXPECT_FALSE(Shown("Intro"));
}

}  // namespace
