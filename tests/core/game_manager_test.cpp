/*
 * Checks the game manager from outside, through the prefab's panels, labels and buttons, its
 * public state, its events and its save record. A test stores preferences first and then calls
 * Load, because the manager reads them as it is created. After that the test calls handlers
 * directly or clicks a button, and reads back what is shown. Panels and buttons switch within the
 * call, while the pause events and the time scale wait for the frame step. One frame is 0.02 s, so
 * 50 steps make one second of game time. The play time format is tested alone, as a plain
 * function.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/game_constant.hpp"
#include "core/play_time_format.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "core/start_map.hpp"
#include "core_fixture.hpp"
#include "tester/tester_key.hpp"
#include "ui/control_prefs.hpp"

namespace core_test {
namespace {

using K = PlayerPrefsKey;

class GameManagerTest : public CoreFixture {};

// The three preferences differ from what an empty store would give, so matching fields prove they
// were read at creation. They have to be stored before Load; setting them afterwards would not
// reach this manager.
TEST_F(GameManagerTest, PrefabWiresEveryPanelAndCreationReadsThePreferences) {
  Prefs::SetInt(K::IsOnPlayWithScore, 1);
  Prefs::SetInt(K::LifePoint, 2);
  Prefs::SetFloat(K::ScoreTime, 61.0f);
  GameManager& gm = Load();

  EXPECT_EQ(GameManager::_instance.Get(), &gm);
  EXPECT_TRUE(gm.isSceneGameplay);
  EXPECT_EQ(gm.lifePoint, 2);
  EXPECT_FLOAT_EQ(gm.scoreTime, 61.0f);
  EXPECT_EQ(wm::Time::TargetFrameRate(), 90);
  EXPECT_TRUE(Shown("GameUI/GamePanel"));
  EXPECT_TRUE(Shown("GameUI/GamePanel/ScoreTime"));
  for (const char* hidden : {"GameUI/DeadPanel", "GameUI/EndGamePanel", "GameUI/PausePanel", "GameUI/HintPanel"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  // Every configured reference resolved (the prefab's paths are right).
  for (wm::RefBase* r : std::initializer_list<wm::RefBase*>{
           &gm.lifePointTxt, &gm.lifePointInPauseUI, &gm.btnGetPointText, &gm.DeadUI, &gm.GameUI, &gm.EndGameUI,
           &gm.PauseGameUI, &gm.HintUI, &gm.PopupConfirm, &gm.ThanksKiu, &gm.crouchBtn, &gm.standBtn, &gm.useBtn,
           &gm.hideBtn, &gm.getoutBtn, &gm.dropBtn, &gm.useLifePointBtn, &gm.getLifePointBtn,
           &gm.getLifePointBtnInPause, &gm.helperTxt, &gm.FPSText, &gm.useOrGrabTxt, &gm.scoreTimeTxt,
           &gm.itemNameTxt, &gm.ItemPointObject, &gm.cutSceneGameover, &gm.leftJoyStick, &gm.touchField})
    EXPECT_TRUE(*r);

  // Labels are filled by a frame, not by creation. The step adds 0.02 s to the stored 61 s, and
  // 61.02 s still reads 00:01:01 because fractions are cut off.
  w.Step();
  EXPECT_EQ(Text("GameUI/GamePanel/ScoreTime"), "00:01:01");
  // Frames per second as a whole number: 50 at the test world's 0.02 s frames, once the
  // read-out's smoothing has caught up.
  w.Step(200);
  const std::string fps = Text("GameUI/GamePanel/FPS");
  ASSERT_FALSE(fps.empty());
  // The digits check rejects a unit, a sign or a decimal point in the label, which std::stoi would
  // partly accept: it stops quietly at the first character that is not a digit.
  EXPECT_EQ(fps.find_first_not_of("0123456789"), std::string::npos) << fps;
  EXPECT_NEAR(std::stoi(fps), 50, 1) << fps;
}

TEST_F(GameManagerTest, FrameRateShownOnlyWhenAskedForOrInATestersRun) {
  struct Case { bool tester; int setting; bool shown; };
  // The case with -1 has to run first: it needs the key to be missing, and the later cases store
  // it without removing it. The last case shows that a tester's run overrides a stored 0.
  for (Case c : {Case{false, -1, false}, Case{false, 0, false}, Case{false, 1, true}, Case{true, 0, true}}) {
    TesterKey::allowed = c.tester;
    if (c.setting >= 0) Prefs::SetInt(ControlPrefs::ShowFrameRate, c.setting);  // -1: never chosen
    Load();
    w.Step();
    EXPECT_EQ(Shown("GameUI/GamePanel/FPS"), c.shown) << c.tester << " " << c.setting;
  }
  // The flag is static and outlives the test, so it is put back here; otherwise later tests would
  // show the frame rate.
  TesterKey::allowed = false;
}

TEST_F(GameManagerTest, PlayTimeLabelHiddenWithoutThePlayWithScoreOptionAndOutsideTheHouse) {
  GameManager& gm = Load("OUTDOOR");
  EXPECT_FALSE(gm.isSceneGameplay);
  EXPECT_FALSE(Shown("GameUI/GamePanel/ScoreTime"));
}

TEST_F(GameManagerTest, JoystickScaleFollowsTheSizeSetting) {
  struct Case { float size; float scale; };
  // The three cases lie on one line, scale = 0.8 + size / 3. For size 1.5 that is 0.8 + 0.5 = 1.3.
  // Only x and y follow it; z stays 1.
  for (Case c : {Case{0.0f, 0.8f}, Case{0.6f, 1.0f}, Case{1.5f, 1.3f}}) {
    Prefs::SetFloat(K::JoystickSize, c.size);
    GameManager& gm = Load();
    wm::Vec3 s = gm.leftJoyStick->GetTransform().LocalScale();
    EXPECT_NEAR(s.x, c.scale, 1e-5) << c.size;
    EXPECT_NEAR(s.y, c.scale, 1e-5) << c.size;
    EXPECT_FLOAT_EQ(s.z, 1.0f);
  }
  // The store still holds 1.5 from the last case, so this manager starts at scale 1.3. Reaching
  // 1.0 therefore has to come from the handler call, not from creation.
  GameManager& gm = Load();
  gm.OnSetJoystickSizeProcess(0.6f);  // the settings slider, later
  EXPECT_NEAR(gm.leftJoyStick->GetTransform().LocalScale().x, 1.0f, 1e-5);
}

// The pause calls only change a flag, and the late step compares it with what was last announced.
// Repeated calls within a frame, or while already paused, therefore raise no second event, and a
// pause undone in the same frame raises none at all.
TEST_F(GameManagerTest, EachPauseChangeIsAnnouncedOnceInTheLateStep) {
  GameManager& gm = Load();
  int paused = 0, resumed = 0;
  wm::Subscriptions subs;
  subs.Add(GameManager::OnGamePause, [&] { ++paused; });
  subs.Add(GameManager::OnGameUnPause, [&] { ++resumed; });

  gm.ShowPauseGameUI();
  gm.ShowPauseGameUI();
  EXPECT_EQ(paused, 0);  // not before the late step
  w.Step();
  EXPECT_EQ(paused, 1);
  EXPECT_TRUE(Shown("GameUI/PausePanel"));
  EXPECT_FLOAT_EQ(wm::Time::TimeScale(), 0.0f);
  // Asking again while the pause is already announced must not raise the event in this frame or in
  // the two after it.
  gm.ShowPauseGameUI();
  w.Step(3);
  EXPECT_EQ(paused, 1);

  gm.ResumeGame();
  w.Step(2);
  EXPECT_EQ(resumed, 1);
  EXPECT_FLOAT_EQ(wm::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Shown("GameUI/PausePanel"));

  gm.ShowPauseGameUI();  // set and cleared before the late step: nothing to announce
  gm.ResumeGame();
  w.Step();
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(resumed, 1);
}

TEST_F(GameManagerTest, PlayTimeCountsGameTimeAndStandsStillWhilePaused) {
  GameManager& gm = Load();
  w.Step(50);
  // 50 frames of 0.02 s give 1.0 s. After the pause call one more frame counts, because the time
  // scale drops to 0 only in that frame's late step. That makes 1.02 s, and the other 49 frames
  // add nothing.
  EXPECT_NEAR(gm.scoreTime, 1.0f, 1e-3);
  gm.ShowPauseGameUI();
  w.Step(50);  // the first paused frame still ran at scale 1
  EXPECT_NEAR(gm.scoreTime, 1.02f, 1e-3);
  std::string fps = Text("GameUI/GamePanel/FPS");
  w.Step(500);
  EXPECT_EQ(Text("GameUI/GamePanel/FPS"), fps);  // the read-out holds while paused
}

// Unlike the pause panel, the death screen leaves the clock running: 50 frames before it and 100
// frames behind it add up to 1 + 2 = 3 s.
TEST_F(GameManagerTest, PlayTimeRunsOnWhileTheDeathScreenShows) {
  GameManager& gm = Load();
  gm.lifePoint = 1;
  w.Step(50);
  gm.OnPlayerDeadProcess();
  gm.ShowDeadUI();
  ASSERT_TRUE(Shown("GameUI/DeadPanel"));
  w.Step(100);
  EXPECT_NEAR(gm.scoreTime, 3.0f, 1e-3);
}

TEST(PlayTimeFormat, HoursOfTheDayMinutesSeconds) {
  struct Case { float seconds; const char* text; };
  // Seconds are cut, not rounded, so 59.9 gives 59. 3725.4 is 1 h, 2 min and 5 s. Hours wrap after
  // a day: 90000 s are 25 h and read 01:00:00. A negative time reads as zero.
  for (Case c : {Case{0, "00:00:00"}, Case{59.9f, "00:00:59"}, Case{3725.4f, "01:02:05"}, Case{90000, "01:00:00"},
                 Case{-5, "00:00:00"}})
    EXPECT_EQ(FormatPlayTime(c.seconds), c.text) << c.seconds;
}

TEST_F(GameManagerTest, ItemSlotsAreGivenOutOnceEachThenNone) {
  // Three hidden slots and one visible one. The draw is random, so the names go into a set: three
  // different names after three draws prove that no slot is handed out twice, whatever the order.
  GameManager& gm = Load("GamePlay", 3, 1);
  std::set<std::string> hidden;
  for (int i = 0; i < 3; ++i) {
    wm::GameObject* slot = gm.GetSlotItemRamdom(ItemVisiableModeEnum::Hide);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Parent()->Name(), "Hidden");
    hidden.insert(slot->Name());
  }
  EXPECT_EQ(hidden.size(), 3u);
  EXPECT_EQ(gm.GetSlotItemRamdom(ItemVisiableModeEnum::Hide), nullptr);

  wm::GameObject* visible = gm.GetSlotItemRamdom(ItemVisiableModeEnum::Visiable);
  ASSERT_NE(visible, nullptr);
  EXPECT_EQ(visible->Name(), "V0");
  EXPECT_EQ(gm.GetSlotItemRamdom(ItemVisiableModeEnum::Visiable), nullptr);
  // A mode outside the enum's two values gives null, just like a used-up list, so callers have one
  // result to test for.
  EXPECT_EQ(gm.GetSlotItemRamdom(static_cast<ItemVisiableModeEnum>(2)), nullptr);
}

// The visible list is empty from the start, while the hidden list still has its two entries but
// their objects are destroyed. Both have to end in null. A draw that simply retried until it met a
// living slot would never return in the second case.
TEST_F(GameManagerTest, EmptyOrDestroyedSlotListsYieldNone) {
  GameManager& gm = Load("GamePlay", 2, 0);
  EXPECT_EQ(gm.GetSlotItemRamdom(ItemVisiableModeEnum::Visiable), nullptr);
  wm::Destroy(&Obj("ItemPoints/Hidden/H0"));
  wm::Destroy(&Obj("ItemPoints/Hidden/H1"));
  w.Step();
  EXPECT_EQ(gm.GetSlotItemRamdom(ItemVisiableModeEnum::Hide), nullptr);  // and returns: no endless draw
}

TEST_F(GameManagerTest, AimedAtTagChoosesTheActionButton) {
  struct Case { const char* tag; bool use; bool hide; const char* caption; bool nameShown; };
  const Case cases[] = {
      {"Door", true, false, "Use", true},   {"Closet", true, false, "Use", true},
      {"Interact", true, false, "Use", true}, {"Bed", false, true, "Use", true},
      {"Item", true, false, "Grab", true},  {"", false, false, "-", false},
      {"Floor", false, false, "-", false},
  };
  GameManager& gm = Load();
  gm.OnPickUpItemProcess();  // carrying: the drop button is up
  for (const Case& c : cases) {
    gm.OnShowItemNameProcess("Doll");
    // The dash marks a caption nobody has written. Where a row expects "-", the handler must leave
    // the text alone; where it expects "Use" or "Grab", it must have set it. Both marker and item
    // name are renewed for each tag, so no row leans on the one before.
    gm.useOrGrabTxt->text = "-";
    gm.OnRaycastItemProcess(c.tag);
    EXPECT_EQ(Shown("GameUI/GamePanel/UseButton"), c.use) << c.tag;
    EXPECT_EQ(Shown("GameUI/GamePanel/HideButton"), c.hide) << c.tag;
    EXPECT_EQ(gm.useOrGrabTxt->text, c.caption) << c.tag;
    EXPECT_EQ(Shown("GameUI/GamePanel/ItemName"), c.nameShown) << c.tag;
    EXPECT_TRUE(Shown("GameUI/GamePanel/DropButton")) << c.tag;
  }
  EXPECT_EQ(Text("GameUI/GamePanel/ItemName"), "Doll");
  // The caption is looked up as a term. Without an entry the key itself appears, as in the loop
  // above; with this table "Grab" turns into "Prendre".
  w->GetSystem<wm::TermTable>().LoadText("Key\tENGLISH\nGrab\tPrendre\n", "gm.tsv");
  gm.OnRaycastItemProcess("Item");
  EXPECT_EQ(gm.useOrGrabTxt->text, "Prendre");
}

TEST_F(GameManagerTest, PostureAndCarryingSwitchTheirButtons) {
  GameManager& gm = Load();
  // Packs the six buttons into one string, in the order of the list: crouch, stand, hide, get out,
  // drop, use. "101000" thus means that crouch and hide are up and the rest are down, and one
  // comparison also catches a button left on by mistake.
  auto state = [&] {
    std::string s;
    for (const char* b : {"CrouchButton", "StandButton", "HideButton", "GetOutButton", "DropButton", "UseButton"})
      s += Shown(std::string("GameUI/GamePanel/") + b) ? '1' : '0';
    return s;
  };
  EXPECT_EQ(state(), "100000");
  gm.OnSetCrouchstateProcess();
  EXPECT_EQ(state(), "010000");
  gm.OnSetStandstateProcess();
  EXPECT_EQ(state(), "100000");
  gm.OnRaycastItemProcess("Bed");
  EXPECT_EQ(state(), "101000");
  gm.OnHideInBedProcess();
  EXPECT_EQ(state(), "000100");
  gm.OnGetOutBedProcess();
  EXPECT_EQ(state(), "100000") << "out of the bed with nothing carried: no Drop";
  // Aiming at the item raises the use button, and picking it up must take that button down again
  // as drop comes up, hence "100010".
  gm.OnDropItemProcess();
  gm.OnRaycastItemProcess("Item");
  gm.OnPickUpItemProcess();
  EXPECT_EQ(state(), "100010");
}

TEST_F(GameManagerTest, EndOfTheStoryPausesThanksAndReportsWholeSeconds) {
  Prefs::SetInt(K::Current_Game_Mode, 3);
  GameManager& gm = Load();
  // 59.9 s separates cutting from rounding: the leaderboard must get 59, not 60. The stored mode 3
  // selects the hard board.
  gm.scoreTime = 59.9f;
  gm.OnEndingCutSceneProcess();
  EXPECT_TRUE(gm.isGamePause);
  EXPECT_TRUE(Shown("GameUI/ThanksPanel"));
  EXPECT_EQ(calls, (std::vector<std::string>{"pauseAllSound"}));
  EXPECT_TRUE(Sent("finish_game"));
  auto hard = services->Scores("ldb_hard");
  ASSERT_EQ(hard.size(), 1u);
  EXPECT_EQ(hard[0].score, 59);
  EXPECT_EQ(PlayTimeScore(59.9f), 59);
}

TEST_F(GameManagerTest, HelpTextShowsTheTermAndAnOlderTextsHideStands) {
  Load("GamePlay", 2, 1,
       R"({"name": "Map", "components": [{"type": "StartMap", "helpText": "FindTheKey", "timeShowHelpText": 1.0}]})");
  // Times counted from the first text: its hide is due at 1.0 s. The second text comes at 0.5 s
  // for 2 s, so its hide is due at 2.5 s. The third comes at about 1.1 s for 3 s, yet disappears
  // at 2.5 s. A newer text never cancels an older hide, so the earliest pending one closes the
  // box.
  w->GetSystem<wm::TermTable>().LoadText("Key\tENGLISH\nFindTheKey\tFind the key\n", "gm.tsv");
  w.Step();  // StartMap's first frame
  EXPECT_TRUE(Shown("GameUI/GamePanel/HelpBox"));
  EXPECT_EQ(Text("GameUI/GamePanel/HelpBox/HelperText"), "Find the key");

  w.StepSeconds(0.5f);
  GameManager::_instance->ShowHelpTextProcess("Hide", 2.0f);
  EXPECT_EQ(Text("GameUI/GamePanel/HelpBox/HelperText"), "Hide");
  w.StepSeconds(0.4f);
  EXPECT_TRUE(Shown("GameUI/GamePanel/HelpBox"));
  w.StepSeconds(0.2f);  // the first text's time has run out: its hide takes the newer text too
  EXPECT_FALSE(Shown("GameUI/GamePanel/HelpBox"));
  GameManager::_instance->ShowHelpTextProcess("Hide", 3.0f);  // shown again, the second's hide still pending
  w.StepSeconds(1.3f);
  EXPECT_TRUE(Shown("GameUI/GamePanel/HelpBox"));
  w.StepSeconds(0.2f);  // at 2.5 s the second text's hide comes due, long before this one's
  EXPECT_FALSE(Shown("GameUI/GamePanel/HelpBox"));
}

// No frame is stepped here: the hint event, the pause flag and the swap between hint and game
// panel all happen inside the click, and the location view undoes flag and panels just as
// directly.
TEST_F(GameManagerTest, HintScreenPausesAndALocationViewResumes) {
  GameManager& gm = Load();
  int hints = 0;
  wm::Subscriptions subs;
  subs.Add(GameManager::OnShowHintUI, [&] { ++hints; });
  EXPECT_TRUE(Click("GameUI/GamePanel/HintButton"));
  EXPECT_EQ(hints, 1);
  EXPECT_TRUE(gm.isGamePause);
  EXPECT_TRUE(Shown("GameUI/HintPanel"));
  EXPECT_FALSE(Shown("GameUI/GamePanel"));
  gm.OnShowLocationViewProcess();
  EXPECT_FALSE(gm.isGamePause);
  EXPECT_FALSE(Shown("GameUI/HintPanel"));
  EXPECT_TRUE(Shown("GameUI/GamePanel"));
}

TEST_F(GameManagerTest, SaveRecordHoldsPlayTimeAndGrantsAndStoresTheLifePoints) {
  Prefs::SetInt(K::Current_Game_Mode, 2);
  GameManager& gm = Load();
  gm.scoreTime = 12.5f;
  gm.lifePoint = 4;
  gm.requestGetLifePointCount = 1;

  // Saving also writes preferences. The life points go there and not into the record, which is why
  // it has exactly two fields. The checks go by position, so the order of the fields counts as
  // well.
  std::optional<SaveRecord> record = gm.OnSave();
  ASSERT_TRUE(record);
  EXPECT_EQ(gm.GetKey(), "GameManager");
  ASSERT_EQ(record->Size(), 2u);
  EXPECT_EQ(record->Fields()[0].first, "ScoreTime");
  EXPECT_EQ(record->Fields()[0].second, SaveValue(12.5f));
  EXPECT_EQ(record->Fields()[1].first, "RequestGetLifePointCount");
  EXPECT_EQ(record->Fields()[1].second, SaveValue(1));
  EXPECT_EQ(Prefs::GetInt(K::HasSaveGame, 0), 1);
  EXPECT_EQ(Prefs::GetInt(K::LifePoint, 0), 4);
}

// Stands in for the save file. It notes every key it is asked for, and answers nullopt for a key
// without a record, which is how a caller tells "nothing saved" from a record with zeros.
class MemorySource : public ISaveRecordSource {
 public:
  std::map<std::string, SaveRecord> records;
  std::vector<std::string> asked;
  std::optional<SaveRecord> LoadGameDataByKey(const std::string& key) override {
    asked.push_back(key);
    auto it = records.find(key);
    return it == records.end() ? std::nullopt : std::optional<SaveRecord>(it->second);
  }
};

TEST_F(GameManagerTest, LoadAppliesItsOwnRecordOnlyWhenThereIsOne) {
  Prefs::SetInt(K::Current_Game_Mode, 2);  // 3 grants
  Prefs::SetInt(K::LifePoint, 1);
  GameManager& gm = Load();

  gm.OnLoad();  // no source installed
  EXPECT_EQ(gm.requestGetLifePointCount, 3);

  MemorySource source;
  ISaveRecordSource::SetCurrent(&source);
  gm.OnLoad();  // a source without the record
  EXPECT_EQ(gm.requestGetLifePointCount, 3);

  source.records["GameManager"] = SaveRecord().Set("ScoreTime", 300.25f).Set("RequestGetLifePointCount", 1);
  gm.OnLoad();
  // Only two requests for three loads: the first ran with no source installed, so nothing could be
  // asked.
  EXPECT_EQ(source.asked, (std::vector<std::string>{"GameManager", "GameManager"}));
  EXPECT_FLOAT_EQ(gm.scoreTime, 300.25f);
  EXPECT_EQ(gm.requestGetLifePointCount, 1);
  EXPECT_EQ(gm.lifePoint, 1);  // not in the record
  w.Step();                    // the first frame shows the restored counts
  EXPECT_EQ(Text("GameUI/DeadPanel/GetLifePointButton/Caption"), "Continue (1/3)");
}

}  // namespace
}  // namespace core_test
