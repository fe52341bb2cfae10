/*
 * Runs the animator controllers from the asset folder, and timeline and video components built
 * from scene JSON, inside a small test world and checks which states and events come out. A first
 * pass loads and compiles each controller file; the later tests set parameters the way game code
 * does, step the world, then compare state names or the list of entered states. Parameters take
 * effect only when the world steps, so each check follows a step. One step is 0.02 s, which turns
 * frame counts into seconds.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/anim/animator.hpp"
#include "platform/anim/animator_graph.hpp"
#include "platform/anim/state_behaviour.hpp"
#include "platform/anim/timeline.hpp"
#include "platform/anim/video_player.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/resources.hpp"
#include "platform/scene/scene_builder.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

// The game's controllers, as shipped in assets/resources/Animation/.
TEST(ControllerAssets, EveryShippedControllerLoadsAndChecksOut) {
  // Emptying the cache first makes the loads below read the files instead of reusing what an
  // earlier test loaded.
  Resources::ClearCache();
  int count = 0;
  // The iterator does not descend into subfolders, so a controller placed in one would not be
  // checked here.
  for (const auto& entry : std::filesystem::directory_iterator(AssetFolder::Path() + "/resources/Animation")) {
    if (entry.path().extension() != ".json") continue;
    std::string path = "Animation/" + entry.path().stem().string();
    SCOPED_TRACE(path);
    auto controller = Resources::Load<AnimatorController>(path);
    ASSERT_NE(controller, nullptr);
    auto graph = AnimatorGraph::Compile(*controller, path);
    EXPECT_GE(graph->entryState, 0);
    ++count;
  }
  // Without a minimum count the test would pass with nothing checked if the folder held no JSON
  // files.
  EXPECT_GE(count, 2);
}

// The constructor follows the order of a scene load: build the objects, resolve references between
// them, activate the roots, then step once so the animator has entered its first state before a
// test body starts.
class BossAnimation : public ::testing::Test {
 protected:
  // Built from scene JSON, as the house scene configures the boss.
  BossAnimation() {
    SceneBuilder builder(w.world(), "test");
    w->CreateScene("House");
    Json doc = Json::parse(R"({"objects": [{"name": "Boss", "components": [
        {"type": "Animator", "controller": "Animation/BossController"}]}]})");
    builder.BuildScene(doc, *w->ActiveScene());
    builder.ResolveReferences();
    w->Activate(builder.Roots());
    anim = w->Find("Boss")->GetComponent<Animator>();
    w.Step();
  }
  TestWorld w;
  Animator* anim = nullptr;
};

TEST_F(BossAnimation, WalksAndStopsWithIsWalking) {
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->IsInState("Idle"));
  anim->SetBool("isWalking", true);
  w.Step();
  EXPECT_TRUE(anim->IsInState("Walk"));
  anim->SetBool("isWalking", false);
  w.Step();
  EXPECT_TRUE(anim->IsInState("Idle"));
}

TEST_F(BossAnimation, EachActionTriggerPlaysItsStateThenReturnsToWalkOrIdle) {
  for (const char* action : {"Attack", "LookAround", "Howl"}) {
    for (bool walking : {false, true}) {
      SCOPED_TRACE(std::string(action) + (walking ? " walking" : " standing"));
      // The six cases share one animator, so each starts where the last ended. Going from "Attack
      // walking" to "LookAround standing", the boss is in Walk with isWalking just cleared and a
      // trigger pending; the trigger's transition has to win over Walk to Idle for the next check
      // to hold.
      anim->SetBool("isWalking", walking);
      anim->SetTrigger(action);
      w.Step();
      ASSERT_TRUE(anim->IsInState(action));
      anim->ResetTrigger(action);  // as the behaviours do when they leave
      // This wait has to outlast the action state and the transition back, so an action lengthened
      // in the controller beyond about 3 s fails here.
      w.StepSeconds(3.1f);
      EXPECT_TRUE(anim->IsInState(walking ? "Walk" : "Idle")) << anim->CurrentStateName();
    }
  }
}

TEST_F(BossAnimation, AnAttackTriggerSetEveryFrameRepeatsTheAttack) {
  std::vector<std::string> entered;
  anim->stateEntered.Subscribe([&](std::string s) { entered.push_back(s); }).Release();
  for (int i = 0; i < 150; ++i) {  // 3 s of attacking, as the Attack behaviour does
    anim->SetTrigger("Attack");
    w.Step();
  }
  // A trigger set during Attack stays pending until the state is left and can take it again, so 3
  // s must show at least two entries. Staying in Attack throughout would give one. The last frame
  // may fall in either state, and Walk is ruled out because isWalking is never set.
  EXPECT_GE(std::count(entered.begin(), entered.end(), "Attack"), 2);
  EXPECT_TRUE(anim->IsInState("Attack") || anim->IsInState("Idle"));
}

TEST(JumpScareAnimation, PlayTriggerScaresOnceThenRests) {
  TestWorld w;
  auto& a = w.Create("Doll").AddComponent<Animator>();
  a.SetController(Asset<AnimatorController>(Resources::Load<AnimatorController>("Animation/JumpScareController"),
                                            "Animation/JumpScareController"));
  w.Step();
  EXPECT_TRUE(a.IsInState("Hidden"));
  a.SetTrigger("play");
  w.Step();
  EXPECT_TRUE(a.IsInState("Scare"));
  // Two seconds must cover the whole scare; the trigger was used up on entry, so nothing starts it
  // again.
  w.StepSeconds(2);
  EXPECT_TRUE(a.IsInState("Hidden"));
}

// What the game's props and the zombie ask of their controllers: a scripted
// sequence of parameter changes and the state each one leads to.
TEST(PropAnimation, ControllersFollowTheParametersTheGameSets) {
  // A beat applies its change, lets the given seconds pass, and only then compares the state, so
  // states passed through on the way are not seen.
  struct Beat { std::function<void(Animator&)> act; float seconds; const char* state; };
  struct Script { const char* controller; std::vector<Beat> beats; };
  auto trigger = [](const char* n) { return [n](Animator& a) { a.SetTrigger(n); }; };
  auto flag = [](const char* n, bool v) { return [n, v](Animator& a) { a.SetBool(n, v); }; };
  auto nothing = [](Animator&) {};
  // The drawer's single trigger toggles it, while a second Cut leaves the electric box in Cut. The
  // first beat that does nothing checks the entry state.
  const Script scripts[] = {
      {"Animation/DrawerController",
       {{nothing, 0.1f, "Closed"}, {trigger("OpenClose"), 1, "Open"}, {trigger("OpenClose"), 1, "Closed"}}},
      {"Animation/ElectricBoxController", {{nothing, 0.1f, "Intact"}, {trigger("Cut"), 2, "Cut"}, {trigger("Cut"), 2, "Cut"}}},
      {"Animation/OuijaRevealController",
       {{nothing, 0.1f, "Hidden"}, {flag("isShow", true), 5, "Reveal"}, {flag("isShow", false), 0.1f, "Hidden"}}},
      {"Animation/LittleGirlController",
       {{flag("isMoving", true), 0.1f, "Walk"}, {flag("isMoving", false), 0.1f, "Idle"}}},
  };
  for (const auto& script : scripts) {
    SCOPED_TRACE(script.controller);
    // A new world for each script keeps parameters and states from leaking into the next one;
    // beats within a script do build on each other.
    TestWorld w;
    auto& a = w.Create("Prop").AddComponent<Animator>();
    a.SetController(Asset<AnimatorController>(Resources::Load<AnimatorController>(script.controller), script.controller));
    for (const auto& beat : script.beats) {
      beat.act(a);
      w.StepSeconds(beat.seconds);
      EXPECT_EQ(a.CurrentStateName(), beat.state);
    }
  }
}

// The zombie sets its six bools together every step; its attack behaviour must
// hear one entry per attack, not one per frame.
TEST(ZombieAnimation, BoolsHeldEveryFrameEnterTheirStateOnce) {
  TestWorld w;
  auto& a = w.Create("Zombie").AddComponent<Animator>();
  a.SetController(Asset<AnimatorController>(Resources::Load<AnimatorController>("Animation/ZombieController"),
                                            "Animation/ZombieController"));
  std::vector<std::string> entered;
  // Subscribing before the first step is what puts the entry state, Idle, at the head of the list.
  a.stateEntered.Subscribe([&](std::string s) { entered.push_back(s); }).Release();
  auto setAnim = [&](bool walk, bool run, bool attack) {
    a.SetBool("Walk", walk);
    a.SetBool("Run", run);
    a.SetBool("Scream", false);
    a.SetBool("Attack", attack);
    a.SetBool("LookAround", false);
    a.SetBool("Stun", false);
  };
  for (int i = 0; i < 20; ++i) setAnim(true, false, false), w.Step();
  for (int i = 0; i < 100; ++i) {
    setAnim(false, false, true);
    // A trigger fired halfway through the held attack must not cause another entry either.
    if (i == 50) a.SetTrigger("Attack_1");
    w.Step();
  }
  for (int i = 0; i < 5; ++i) setAnim(false, false, false), w.Step();
  // The 100 attack frames must add a single "Attack"; re-entering whenever the bool is true would
  // add one for almost each frame.
  EXPECT_EQ(entered, (std::vector<std::string>{"Idle", "Walk", "Attack", "Idle"}));
}

TEST(CutsceneContent, TimelineTracksAndVideoAreConfiguredByScenePaths) {
  TestWorld w;
  SceneBuilder builder(w.world(), "test");
  w->CreateScene("Outdoor");
  Json doc = Json::parse(R"({"objects": [
    {"name": "Intro", "active": false, "children": [
      {"name": "Mom", "active": false, "components": [{"type": "Animator"}]},
      {"name": "Cam"},
      {"name": "Director", "components": [{"type": "Timeline", "wrapMode": 0,
        "activations": [{"target": "Intro/Mom", "start": 0.5, "end": 1}],
        "transforms": [{"target": "Intro/Cam", "rotation": false,
                        "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, 0, 10]}]}],
        "animators": [{"target": "Intro/Mom", "keys": [{"time": 0.6, "parameter": "Wave"}]}],
        "markers": [{"time": 0.9, "name": "Call"}]}]},
      {"name": "Screen", "components": [{"type": "VideoPlayer", "clip": "IntroCutscene", "length": 0.5,
                                         "still": "IntroStill", "playOnEnable": false}]}]}]})");
  builder.BuildScene(doc, *w->ActiveScene());
  builder.ResolveReferences();
  w->Activate(builder.Roots());

  // Intro is still inactive here, so the timeline has not started and the marker subscription
  // below cannot miss anything.
  GameObject* intro = w->ActiveScene()->Find("Intro");
  ASSERT_NE(intro, nullptr);
  auto* timeline = intro->Find("Director")->GetComponent<Timeline>();
  auto* mom = intro->Find("Mom");
  std::vector<std::string> heard;
  timeline->onMarker.Subscribe([&](std::string n) { heard.push_back(n); }).Release();
  // The JSON gives no duration; 1 is the latest time in the tracks, shared by the activation's end
  // and the last camera key.
  EXPECT_FLOAT_EQ(timeline->Duration(), 1);
  intro->SetActive(true);
  // At 0.7 s Mom is inside her 0.5 to 1 window and the 0.6 key has passed. Her animator has no
  // controller, so no transition uses Wave up. The camera moves 10 units in 1 s, or 0.2 a frame,
  // so the tolerance allows one frame either way around 6.8.
  w.StepSeconds(0.7f);
  EXPECT_TRUE(mom->ActiveSelf());
  EXPECT_TRUE(mom->GetComponent<Animator>()->GetBool("Wave"));
  EXPECT_NEAR(intro->Find("Cam")->GetTransform().LocalPosition().z, 6.8f, 0.21f);
  // This brings the total to 1.2 s, past the marker at 0.9 and the end at 1, so the timeline must
  // have stopped and raised Call just once.
  w.StepSeconds(0.5f);
  EXPECT_FALSE(timeline->IsPlaying());
  EXPECT_EQ(heard, (std::vector<std::string>{"Call"}));

  auto* video = intro->Find("Screen")->GetComponent<VideoPlayer>();
  // The screen became active together with Intro, but playOnEnable is false, so it must wait for
  // Play.
  EXPECT_FALSE(video->IsPlaying());
  int ends = 0;
  video->loopPointReached.Subscribe([&] { ++ends; }).Release();
  video->Play();
  // One second is twice the clip's length, so a looping player would report more than one end.
  w.StepSeconds(1);
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace wm::test
