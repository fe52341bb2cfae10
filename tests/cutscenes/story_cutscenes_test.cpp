// The story's cutscenes in the real house with the player, the boss, the game
// manager and the sound manager: what each switches off, when it gives play back,
// what its skip does, and what it leaves behind.
#include <gtest/gtest.h>

#include "support/local_services.hpp"

#include "cutscenes/ban_cau_co_cut_scene.hpp"
#include "cutscenes/black_screen_cut_scene.hpp"
#include "cutscenes/end_beta_cut_scene.hpp"
#include "cutscenes/intro_cut_scene.hpp"
#include "cutscenes/lost_daughter_cut_scene.hpp"
#include "world/puzzles/little_girl_control.hpp"
#include "cutscenes/meet_mom_cut_scene.hpp"
#include "core/start_map.hpp"
#include "cutscenes/sub_text_control.hpp"
#include "enemy/boss_house.hpp"
#include "platform/ui/widgets.hpp"
#include "ui/language_manager.hpp"
#include "world/props/object_spawner.hpp"

namespace boss_test {
namespace {

// Timelines of a given length, a trigger box around the player's start, a spawner of one template.
constexpr const char* kCutscenes = R"([
  {"name": "MeetMom", "position": [-4, 1, -2], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
     {"type": "MeetMomCutScene", "cutScene": "MeetMom/Scene", "objSpawn": "MeetMom/Spawner",
      "gameUI": "GameUI/GamePanel", "littleGirl": "Lily"}],
   "children": [
     {"name": "Scene", "active": false, "components": [{"type": "Timeline", "duration": 4}]},
     {"name": "Spawner", "components": [{"type": "ObjectSpawner", "spawnType": 2, "SpawnObjects": ["MeetMom/Lighter"]}]},
     {"name": "Lighter", "active": false}]},
  {"name": "Lily", "active": false},
  {"name": "LostLily", "position": [20, 1, 20], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
     {"type": "AudioSource"},
     {"type": "LostDaughterCutScene", "cutScene": "LostLily/Scene", "daughter": "Lily", "subText": "LostLily/Scene/Subs"}],
   "children": [
     {"name": "Scene", "active": false, "components": [{"type": "Timeline", "duration": 6}],
      "children": [{"name": "Subs"}]}]},
  {"name": "Ouija", "active": false, "components": [{"type": "BanCauCoCutScene", "cutScene": "Ouija/Scene"}],
   "children": [{"name": "Scene", "active": false, "components": [{"type": "Timeline", "duration": 5}]}]},
  {"name": "Ending", "active": false, "components": [
     {"type": "EndBetaCutScene", "cutScene": "Ending/Video", "videoEnding": "Ending/Video"}],
   "children": [{"name": "Video", "active": false, "components": [{"type": "VideoPlayer", "length": 3}]}]}
])";

class StoryCutscenes : public BossHouse {
 protected:
  void SetUp() override {
    services = std::make_unique<wm::test::LocalServices>(w.world());
  }
  // The boss's house with the cutscenes above, the player's feet at `playerFeet`.
  void LoadStory(Vec3 playerFeet = {-4, 0, -2}) {
    std::ifstream in(std::string(WM_SOURCE_DIR) + "/tests/enemy/boss_house.json");
    std::stringstream text;
    text << in.rdbuf();
    wm::Json doc = wm::Json::parse(text.str());
    doc["name"] = "GamePlay";
    doc["objects"].push_back({{"prefab", "Prefabs/Player"}, {"name", "PLAYER"},
                              {"position", {playerFeet.x, playerFeet.y + kPlayerPivotHeight, playerFeet.z}}});
    doc["objects"].push_back({{"prefab", "Prefabs/Boss"}, {"name", "Boss"}, {"position", {10, 0, 10}}});
    for (auto& o : wm::Json::parse(kCutscenes)) doc["objects"].push_back(o);
    w->GetSystem<wm::SceneManager>().LoadSceneFromJson("GamePlay", doc.dump(), "story_house.json");
    boss = w->FindObjectOfType<EnemyBase>();
    player = w->FindObjectOfType<PlayerController>();
    gm = w->FindObjectOfType<GameManager>();
    ASSERT_TRUE(boss && player && gm);
  }
  bool Active(const std::string& path) { return Obj(path).ActiveInHierarchy(); }
  std::string Help() { return Active("GameUI/GamePanel/HelpBox") ? gm->helperTxt->text : ""; }
  bool PlayerOn() { return player->GetGameObject().ActiveSelf(); }
  bool ManagerOn() { return gm->GetGameObject().ActiveSelf(); }

  std::unique_ptr<wm::test::LocalServices> services;  // analytics events land in its store
  std::vector<std::string> Events() { return services->Events(); }
};

TEST_F(StoryCutscenes, MeetingMomTakesPlayAwayForItsTimelineThenSpawnsWhatSheLeavesAndIsRecorded) {
  LoadStory();
  auto* meet = Obj("MeetMom").GetComponent<MeetMomCutScene>();
  w.Step(3);  // the first physics step finds the player inside the trigger
  EXPECT_TRUE(Active("MeetMom/Scene"));
  EXPECT_FALSE(PlayerOn());
  EXPECT_FALSE(Active("GameUI/GamePanel"));
  // With its trigger off, the meeting cannot start a second time while the player stands in the
  // same place.
  EXPECT_FALSE(Obj("MeetMom").GetComponent<wm::Collider>()->Enabled());
  // The length comes from the Timeline's duration of 4 in kCutscenes, not from a value set on the
  // cutscene.
  EXPECT_FLOAT_EQ(meet->cutSceneTime, 4);
  // A record taken during the scene does not yet count the meeting as played; the flag turns true
  // at the finish.
  EXPECT_EQ(meet->OnSave()->GetBool("isFinishCutScene"), false);

  // The scene began within the three steps above, so 4.1 seconds carries it just past its 4 second
  // timeline.
  w.StepSeconds(4.1f);
  EXPECT_FALSE(Active("MeetMom/Scene"));
  EXPECT_TRUE(PlayerOn());
  EXPECT_TRUE(Active("GameUI/GamePanel"));
  EXPECT_TRUE(Active("Lily"));
  EXPECT_EQ(Help(), LanguageManager::Instance().GetResourceByKey("EndCutScene2"));
  EXPECT_EQ(Obj("MeetMom/Spawner").GetComponent<ObjectSpawner>()->Spawned().size(), 1u);
  EXPECT_EQ(meet->OnSave()->GetBool("isFinishCutScene"), true);
  // The help text came up at the finish, about 4 seconds in, and is due to go at about 14; this
  // step ends past 14.
  w.StepSeconds(10);
  EXPECT_EQ(Help(), "") << "the help text stays 10 seconds";
}

// Presses a cutscene's skip in every frame's own steps, before the frame's routines run.
class SkipPresser : public wm::Component {
  WM_COMPONENT(SkipPresser, wm::Component)
 public:
  MeetMomCutScene* target = nullptr;

 protected:
  void OnFrame() override {
    // The target is assigned after AddComponent returns, so a presser without one has to do
    // nothing.
    if (target) target->SkipCutScene();
  }
};
WM_REGISTER_COMPONENT(SkipPresser) {}

// The house's opening words: "Find Lily" only once she can be lost, never while she is at
// the player's side (before Mom has met them; the lost-Lily cutscene says it when she goes).
TEST_F(StoryCutscenes, FindLilyIsNotSaidAtTheDoorWhileLilyIsStillThere) {
  LoadStory({4, 0, 4});  // away from the meeting's trigger
  auto start = [&] {
    auto& map = w.Create("MapStart").AddComponent<StartMap>();
    map.helpText = "HelpFindLily";
    map.timeShowHelpText = 5;
    w.Step(2);
  };
  start();
  EXPECT_EQ(Help(), "") << "a new run: Lily walks in with the player";
  Obj("MeetMom").GetComponent<MeetMomCutScene>()->isFinishCutScene = true;  // a game continued after the meeting
  start();
  EXPECT_EQ(Help(), LanguageManager::Instance().GetResourceByKey("HelpFindLily"));
}

TEST_F(StoryCutscenes, ASkippedMeetingFinishesOnTheNextFrameOnce) {
  LoadStory();
  auto* meet = Obj("MeetMom").GetComponent<MeetMomCutScene>();
  w.Step(3);
  ASSERT_FALSE(PlayerOn());
  w.StepSeconds(1);
  meet->SkipCutScene();
  meet->SkipCutScene();  // a second press finishes nothing more
  // Pressed again on the next frames, before the finish has run (as a held key or a pad
  // repeats): each press restarted the finish, which then never came.
  w.Create("Presser").AddComponent<SkipPresser>().target = meet;
  w.Step(2);
  EXPECT_TRUE(PlayerOn());
  EXPECT_TRUE(meet->isFinishCutScene);
  // One second had played before the skip, so these 5 seconds run past the timeline's natural end
  // at 4. A finish still waiting for that end would spawn a second lighter.
  w.StepSeconds(5);
  EXPECT_EQ(Obj("MeetMom/Spawner").GetComponent<ObjectSpawner>()->Spawned().size(), 1u);
}

TEST_F(StoryCutscenes, AContinuedGameWithTheMeetingPlayedHasItsObjectsAndNeverReplaysIt) {
  // The record as a first run left it, through the same interface the save store reads.
  RecordSource source;
  {
    // The trigger is centred on (-4, 1, -2) with sides of 3, so it covers x from -5.5 to -2.5. A
    // player at x -20 stands well outside it, while the default start used by the second load is
    // inside.
    LoadStory({-20, 0, -20});
    auto* meet = Obj("MeetMom").GetComponent<MeetMomCutScene>();
    meet->isFinishCutScene = true;
    // The record is kept in the source under the cutscene's own key, because the next load
    // replaces the scene this component belongs to.
    source.records[meet->GetKey()] = *meet->OnSave();
  }
  // Must be installed before OnLoad, which looks its record up through the current source.
  ISaveRecordSource::SetCurrent(&source);
  LoadStory();
  auto* meet = Obj("MeetMom").GetComponent<MeetMomCutScene>();
  meet->OnLoad();  // what the save orchestration does before the first frame
  // No frame has run yet, so the object was spawned by OnLoad itself and not by a finishing scene.
  EXPECT_EQ(Obj("MeetMom/Spawner").GetComponent<ObjectSpawner>()->Spawned().size(), 1u);
  w.Step(3);  // the player stands in the trigger
  EXPECT_FALSE(Active("MeetMom/Scene"));
  EXPECT_TRUE(PlayerOn());
  // Without a record nothing changes.
  source.records.clear();
  // The flag is still true from the first OnLoad, so it is put back by hand before checking that
  // an empty source leaves it alone.
  meet->isFinishCutScene = false;
  meet->OnLoad();
  EXPECT_FALSE(meet->isFinishCutScene);
}

TEST_F(StoryCutscenes, SkippingLostLilyHalfwayEndsTheTimelineAndStartsHerMothersCalls) {
  // Puts the player in the middle of LostLily's trigger, so the first steps start that scene.
  LoadStory({20, 0, 20});
  auto* lost = Obj("LostLily").GetComponent<LostDaughterCutScene>();
  // Lily is inactive in the scene data; she has to be switched on for her disappearance below to
  // prove something.
  Obj("Lily").SetActive(true);
  // A Lily the meet-mom spawner made: no scene field names her.
  wm::GameObject& spawned = w.Create("Lily(spawned)");
  spawned.AddComponent<LittleGirlControl>();
  w.Step(3);
  ASSERT_TRUE(Active("LostLily/Scene"));
  EXPECT_FALSE(PlayerOn());
  EXPECT_FALSE(ManagerOn());
  w.StepSeconds(3);
  lost->SkipCutScene();
  lost->SkipCutScene();  // pressed twice: still one finish
  wm::Timeline* timeline = Obj("LostLily/Scene").GetComponent<wm::Timeline>();
  // The skip has two stages: the timeline stops inside the call, about 3 seconds into its 6, while
  // the player and the manager return when the next frame runs.
  EXPECT_FALSE(timeline->IsPlaying());
  EXPECT_FALSE(PlayerOn()) << "play comes back on the next frame";
  w.Step(2);
  EXPECT_TRUE(PlayerOn());
  EXPECT_TRUE(ManagerOn());
  EXPECT_FALSE(Active("LostLily/Scene"));
  EXPECT_FALSE(Active("Lily"));
  EXPECT_FALSE(spawned.ActiveSelf()) << "the spawned Lily is lost too";
  EXPECT_EQ(Help(), LanguageManager::Instance().GetResourceByKey("FindingLily"));
  ASSERT_NE(AudioManager::playingMusic, nullptr);
  EXPECT_EQ(AudioManager::playingMusic->name, "HomeWalkAmbienceSoundNew");
  wm::AudioSource* calls = Obj("LostLily").GetComponent<wm::AudioSource>();
  EXPECT_TRUE(calls->isPlaying());
  EXPECT_EQ(calls->ClipName(), "MotherCallDaughter");
  // The next call comes 15 to 20 seconds after the first.
  w.StepSeconds(14.5f);
  EXPECT_FALSE(calls->isPlaying());
  // Brings the wait to 20.5 seconds, just beyond the longest gap of 20, so the second call must
  // have begun whatever delay was drawn.
  w.StepSeconds(6);
  EXPECT_TRUE(calls->isPlaying() || calls->Time() > 0);
  EXPECT_FALSE(Obj("LostLily").GetComponent<wm::Collider>()->Enabled()) << "it never plays again";
}

TEST_F(StoryCutscenes, TheSpiritsPauseTheHousesSoundsForTheirWholeTimeline) {
  LoadStory({-20, 0, -20});
  w.Step(2);
  AudioManager::PlaySound("AmbienceSound", false, false);
  wm::AudioSource* music = AudioManager::getSource("AmbienceSound");
  ASSERT_TRUE(music && music->isPlaying());
  // No step runs between this line and the checks below: switching the object on starts the scene
  // and pauses the music within the same call.
  Obj("Ouija").SetActive(true);  // the table, complete
  EXPECT_FALSE(PlayerOn());
  EXPECT_FALSE(ManagerOn());
  EXPECT_TRUE(music->IsPaused());
  // The two waits bracket the 5 second timeline, with the sounds still paused at 4.9 and playing
  // again at 5.1.
  w.StepSeconds(4.9f);
  EXPECT_TRUE(music->IsPaused());
  w.StepSeconds(0.2f);
  EXPECT_TRUE(PlayerOn());
  EXPECT_TRUE(ManagerOn());
  EXPECT_FALSE(music->IsPaused());
  EXPECT_FALSE(Active("Ouija/Scene"));
}

TEST_F(StoryCutscenes, TheEndingVideoGivesPlayBackAndEndsTheRunThroughTheGameManager) {
  // Starts the player far from both trigger boxes, so neither the meeting nor the lost daughter
  // scene runs alongside the ending.
  LoadStory({-20, 0, -20});
  w.Step(2);
  // Activation alone starts the ending, and it switches off the boss as well as the player and the
  // manager.
  Obj("Ending").SetActive(true);  // the ritual lock, opened
  EXPECT_FALSE(boss->GetGameObject().ActiveSelf());
  EXPECT_FALSE(PlayerOn());
  EXPECT_FALSE(ManagerOn());
  EXPECT_TRUE(Active("Ending/Video"));
  // The video lasts 3 seconds. No event may be recorded at 2.9, and exactly one finish_game must
  // be there at 3.1.
  w.StepSeconds(2.9f);
  EXPECT_TRUE(Events().empty());
  w.StepSeconds(0.2f);
  EXPECT_FALSE(Obj("Ending").ActiveSelf());
  EXPECT_TRUE(PlayerOn());
  EXPECT_TRUE(boss->GetGameObject().ActiveSelf());
  EXPECT_EQ(Events(), (std::vector<std::string>{"finish_game"}));
  // The run ends with the manager holding the game paused, even though the player and the boss
  // have been switched on again.
  EXPECT_TRUE(gm->isGamePause);
}

// The outdoor start: the intro video, then the narration over black.
class OutdoorStart : public StoryCutscenes {
 protected:
  void LoadOutdoor() {
    const char* scene = R"({"name": "OUTDOOR", "objects": [
      {"name": "AudioManager", "components": [{"type": "AudioManager"}]},
      {"prefab": "Prefabs/UI/GameUI"},
      {"name": "PLAYER", "tag": "Player", "active": false},
      {"name": "Intro", "components": [{"type": "IntroCutScene", "videoIntro": "Intro/Video", "skipBtn": "Skip",
                                        "blackScreen": "Black"}],
       "children": [{"name": "Video", "components": [{"type": "VideoPlayer", "length": 8}]}]},
      {"name": "Skip", "components": [{"type": "Button"}]},
      {"name": "Black", "active": false, "components": [
         {"type": "AudioSource", "clip": "voices/Narration"},
         {"type": "BlackScreenCutScene", "audioSource": "Black", "player": "PLAYER", "gameUI": "GameUI/GamePanel",
          "subTextControl": "Black/Subs"}],
       "children": [{"name": "Subs", "components": [{"type": "SubTextControl", "mySub": "Subtitles/Narration",
                                                     "textSub": "Black/Subs/Text"}],
                     "children": [{"name": "Text", "components": [{"type": "Label"}]}]}]}]})";
    w->GetSystem<wm::SceneManager>().LoadSceneFromJson("OUTDOOR", scene, "outdoor.json");
    // This loader fills in the manager alone; PLAYER is a bare tagged object here, so tests must
    // not use the boss or player pointers.
    gm = w->FindObjectOfType<GameManager>();
    ASSERT_TRUE(gm);
    w.Step(2);
    // A play time well above 0 makes the reset at the start of the narration visible.
    gm->scoreTime = 42;
  }
  // Steps until the intro has switched itself off (at most `seconds`).
  void StepUntilIntroEnds(float seconds) {
    // Stopping on the very frame the intro ends matters, because ExpectNarrationStarted allows the
    // play time at most one frame of growth. The loop also stops quietly when the time runs out,
    // so callers still check that the intro is off.
    for (float t = 0; t < seconds && Obj("Intro").ActiveSelf(); t += w.FrameTime()) w.Step();
  }
  void ExpectNarrationStarted() {
    EXPECT_FALSE(Obj("Intro").ActiveSelf());
    EXPECT_FALSE(Obj("Skip").ActiveSelf());
    EXPECT_TRUE(Obj("Black").ActiveSelf());
    EXPECT_LE(gm->scoreTime, w.FrameTime()) << "the play time starts again from 0";
    ASSERT_NE(AudioManager::playingMusic, nullptr);
    EXPECT_EQ(AudioManager::playingMusic->name, "CarWalkAmbienceSound");
  }
};

TEST_F(OutdoorStart, TheIntrosEndAndItsSkipButtonStartTheNarrationAlike) {
  LoadOutdoor();
  // Together with the two steps in LoadOutdoor this stays short of the 8 second video; the extra
  // second allowed below reaches past it.
  w.StepSeconds(7.5f);
  EXPECT_TRUE(Obj("Intro").ActiveSelf());
  StepUntilIntroEnds(1);
  ExpectNarrationStarted();
}

TEST_F(OutdoorStart, SkippingTheIntroIsItsEnd) {
  LoadOutdoor();
  w.StepSeconds(1);
  // The checks follow with no step between, so the click has to complete the whole handover before
  // it returns.
  Obj("Skip").GetComponent<wm::Button>()->Click();
  ExpectNarrationStarted();
}

TEST_F(OutdoorStart, TheNarrationGivesPlayBackWhenItHasPlayedOut) {
  LoadOutdoor();
  Obj("Skip").GetComponent<wm::Button>()->Click();
  wm::AudioSource* narration = Obj("Black").GetComponent<wm::AudioSource>();
  w.Step(2);
  ASSERT_TRUE(narration->isPlaying());
  // Taken from the loaded clip, so the waits below follow the recording if its length changes.
  const float length = narration->Clip()->Length();
  w.StepSeconds(3);
  EXPECT_FALSE(Obj("Black/Subs/Text").GetComponent<wm::Label>()->text.empty()) << "a subtitle is up";
  // Three seconds have already been stepped, so this stops about half a second before the clip's
  // end. The one second wait after it then ends about half a second past it.
  w.StepSeconds(length - 3.5f);
  EXPECT_TRUE(Obj("Black").ActiveSelf());
  EXPECT_FALSE(Obj("PLAYER").ActiveSelf());
  w.StepSeconds(1);
  EXPECT_FALSE(Obj("Black").ActiveSelf());
  EXPECT_TRUE(Obj("PLAYER").ActiveSelf());
  EXPECT_TRUE(Active("GameUI/GamePanel"));
  EXPECT_EQ(Obj("Black/Subs/Text").GetComponent<wm::Label>()->text, "");
}

}  // namespace
}  // namespace boss_test
