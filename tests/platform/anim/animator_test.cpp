/*
 * Drives one animator through a small inline controller and checks its rules: when transitions
 * fire, how triggers are used up, how state time advances, and who hears about entries and exits.
 * Tests change parameters or speed, step the world in 0.02 s frames, and read back the state, the
 * parameters or what the StateProbe components recorded. The first step enters the entry state,
 * which is why many tests step once before acting. The last test feeds broken controllers in and
 * matches the error text.
 */
#include <gtest/gtest.h>

#include "anim_test_util.hpp"
#include "platform/anim/animation_system.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/state_behaviour.hpp"
#include "platform/core/content_error.hpp"
#include "support/test_world.hpp"

namespace wm::test {

// Records the state notifications it hears as "enter Hit" / "exit Idle".
class StateProbe : public StateBehaviour {
  WM_COMPONENT(StateProbe, StateBehaviour)
 public:
  // Notifications are kept in arrival order, so comparing the whole list checks both order and
  // number.
  std::vector<std::string> heard;

 protected:
  void OnStateEnter(Animator&, const std::string& name) override { heard.push_back("enter " + name); }
  void OnStateExit(Animator&, const std::string& name) override { heard.push_back("exit " + name); }
};
WM_REGISTER_COMPONENT(StateProbe) {}

namespace {

// Hit can be entered from any state, Dash only from Run, and both leave by exit time alone: 0.5 s
// at speed 1 is 25 frames. Heat has a gap between its limits, entering Hot above 2 and leaving
// below 1. Ammo defaults to 3 because a start value of 0 would send Idle straight to Empty.
constexpr const char* kController = R"({
  "parameters": [{"name": "go", "type": "bool"}, {"name": "hit", "type": "trigger"}, {"name": "dash", "type": "trigger"},
                 {"name": "heat", "type": "float"}, {"name": "ammo", "type": "int", "default": 3}],
  "entryState": "Idle",
  "states": [{"name": "Idle", "length": 1}, {"name": "Run", "length": 1},
             {"name": "Hit", "length": 0.5, "loop": false}, {"name": "Dash", "length": 0.5, "loop": false},
             {"name": "Hot"}, {"name": "Empty"}],
  "transitions": [
    {"from": "Any", "to": "Hit", "conditions": [{"parameter": "hit"}]},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "go"}]},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "go", "mode": "false"}]},
    {"from": "Run", "to": "Dash", "conditions": [{"parameter": "dash"}]},
    {"from": "Hit", "to": "Idle", "exitTime": 1},
    {"from": "Dash", "to": "Run", "exitTime": 1},
    {"from": "Idle", "to": "Hot", "conditions": [{"parameter": "heat", "mode": "greater", "value": 2}]},
    {"from": "Hot", "to": "Idle", "conditions": [{"parameter": "heat", "mode": "less", "value": 1}]},
    {"from": "Idle", "to": "Empty", "conditions": [{"parameter": "ammo", "mode": "equals", "value": 0}]}]})";

class AnimatorTest : public ::testing::Test {
 protected:
  // Behaviours first, so they hear the entry state too.
  Animator& MakeAnimator(GameObject& obj) {
    auto& a = obj.AddComponent<Animator>();
    a.SetController(ControllerFromJson(kController));
    return a;
  }

  // The declaration order matters: boss is created in w, and anim is added to boss. No step runs
  // here, so a test begins before the entry state has been entered.
  TestWorld w;
  GameObject& boss = w.Create("Boss");
  Animator& anim = MakeAnimator(boss);
};

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumedByIt) {
  w.Step();
  anim.SetTrigger("hit");
  EXPECT_TRUE(anim.GetBool("hit"));
  w.Step();
  EXPECT_TRUE(anim.IsInState("Hit"));
  EXPECT_FALSE(anim.GetBool("hit"));
  // Hit was entered with its time at 0, so 25 frames of 0.02 s reach its 0.5 s length and exit
  // time 1.
  w.Step(25);  // 0.5 s: back to Idle at its exit time
  EXPECT_EQ(anim.CurrentStateName(), "Idle");
  w.Step(5);
  EXPECT_EQ(anim.CurrentStateName(), "Idle") << "a consumed trigger must not fire again";
}

TEST_F(AnimatorTest, TriggerWaitsForAStateThatTakesItAndOneTransitionRunsPerFrame) {
  w.Step();
  // In Idle the trigger must stay pending rather than expire after a frame.
  anim.SetTrigger("dash");  // only Run takes it
  w.Step(5);
  EXPECT_TRUE(anim.IsInState("Idle"));
  EXPECT_TRUE(anim.GetBool("dash"));
  anim.SetBool("go", true);
  // Both go and dash are set now, yet this step only reaches Run; Run to Dash has to wait for the
  // next one.
  w.Step();
  EXPECT_TRUE(anim.IsInState("Run"));
  w.Step();
  EXPECT_TRUE(anim.IsInState("Dash"));
  EXPECT_FALSE(anim.GetBool("dash"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
  w.Step();
  anim.SetTrigger("hit");
  anim.ResetTrigger("hit");
  w.Step(3);
  EXPECT_TRUE(anim.IsInState("Idle"));
  EXPECT_FALSE(anim.GetBool("hit"));
}

TEST_F(AnimatorTest, BoolTransitionsGoBothWays) {
  w.Step();
  anim.SetBool("go", true);
  w.Step();
  EXPECT_TRUE(anim.IsInState("Run"));
  // Holding the bool keeps Run going without a new transition, since leaving it needs go to be
  // false or a dash.
  w.Step(10);
  EXPECT_TRUE(anim.IsInState("Run"));
  anim.SetBool("go", false);
  w.Step();
  EXPECT_TRUE(anim.IsInState("Idle"));
  EXPECT_FALSE(anim.GetBool("go"));
}

TEST_F(AnimatorTest, NumericConditionsCompareStrictly) {
  w.Step();
  EXPECT_EQ(anim.GetInteger("ammo"), 3);  // the controller's default
  // Heat runs through both limits: 2 is not above 2, so Idle stays; 2.5 enters Hot; 1 is not below
  // 1, so Hot stays; 0.5 returns to Idle.
  anim.SetFloat("heat", 2);
  w.Step();
  EXPECT_TRUE(anim.IsInState("Idle")) << "greater than 2 is not 2";
  anim.SetFloat("heat", 2.5f);
  w.Step();
  EXPECT_TRUE(anim.IsInState("Hot"));
  anim.SetFloat("heat", 1);
  w.Step();
  EXPECT_TRUE(anim.IsInState("Hot"));
  anim.SetFloat("heat", 0.5f);
  w.Step();
  EXPECT_TRUE(anim.IsInState("Idle"));
  // Heat is still 0.5 here, so the transition to Hot cannot compete with the one to Empty.
  anim.SetInteger("ammo", 0);
  w.Step();
  EXPECT_TRUE(anim.IsInState("Empty"));
}

TEST_F(AnimatorTest, ExitTimeFollowsTheScaledPlaybackSpeed) {
  struct Case { float speed; int framesToLeave; };
  // Frames to leave are 0.5 / (0.02 * speed), rounded up: 25 at speed 1, 12.5 and so 13 at speed
  // 2, 50 at speed 0.5. At speed 2 the normalized time is 0.96 after 12 frames and 1.04 after 13.
  for (Case c : {Case{1, 25}, Case{2, 13}, Case{0.5f, 50}}) {
    SCOPED_TRACE(c.speed);
    anim.speed = c.speed;
    anim.SetTrigger("hit");
    // In the first case this is also the animator's first step: it enters Idle and takes the
    // transition to Hit within the same step.
    w.Step();
    ASSERT_TRUE(anim.IsInState("Hit"));
    w.Step(c.framesToLeave - 1);
    EXPECT_TRUE(anim.IsInState("Hit"));
    // The step that entered Hit adds no time, so only the frames after it count.
    EXPECT_NEAR(anim.NormalizedTime(), (c.framesToLeave - 1) * 0.02f * c.speed / 0.5f, 1e-4f);
    w.Step();
    EXPECT_TRUE(anim.IsInState("Idle"));
  }
}

TEST_F(AnimatorTest, SpeedZeroOrTimeScaleZeroFreezesStateTimeAndTransitions) {
  // Calling freeze with true stops the clock in one of two ways, and false restores the normal
  // value so the next case starts unfrozen.
  struct Case { const char* name; std::function<void(bool)> freeze; };
  const Case cases[] = {
      {"speed 0", [&](bool on) { anim.speed = on ? 0.0f : 1.0f; }},
      {"time scale 0", [&](bool on) { w->GetTime().timeScale = on ? 0.0f : 1.0f; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.Step(3);
    ASSERT_TRUE(anim.IsInState("Idle"));
    float before = anim.NormalizedTime();
    c.freeze(true);
    // The trigger is set while time stands still, to show that a frozen animator takes no
    // transition even when its condition is met.
    anim.SetTrigger("hit");
    w.Step(10);
    EXPECT_TRUE(anim.IsInState("Idle"));
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), before);
    EXPECT_TRUE(anim.GetBool("hit")) << "the trigger waits";
    c.freeze(false);
    w.Step();
    EXPECT_TRUE(anim.IsInState("Hit"));
    // Hit lasts 25 frames, so 30 bring the animator back to Idle, where the next case expects it.
    w.Step(30);
  }
}

TEST_F(AnimatorTest, StateBehavioursHearEachEntryAndExitOnce) {
  auto& obj = w.Create("Zombie");
  auto& onHit = obj.AddComponent<StateProbe>();
  // Naming a state limits this probe to Hit; the second probe leaves the field unset and hears
  // each state.
  onHit.state = "Hit";
  auto& onAll = obj.AddComponent<StateProbe>();
  auto& off = obj.AddComponent<StateProbe>();
  off.SetEnabled(false);
  // The animator is added after the probes, so that they hear the very first entry.
  Animator& a = MakeAnimator(obj);
  std::vector<std::string> raised;
  a.stateEntered.Subscribe([&](std::string s) { raised.push_back(s); }).Release();

  w.Step();
  EXPECT_EQ(onAll.heard, (std::vector<std::string>{"enter Idle"}));
  a.SetTrigger("hit");
  // Ten frames are fewer than the 25 Hit lasts, so one entry here shows that staying in a state is
  // not reported again.
  w.Step(10);
  EXPECT_EQ(onHit.heard, (std::vector<std::string>{"enter Hit"}));
  w.Step(20);  // back to Idle
  a.SetTrigger("hit");
  w.Step();
  EXPECT_EQ(onHit.heard, (std::vector<std::string>{"enter Hit", "exit Hit", "enter Hit"}));
  // The exit of the old state must be heard before the entry of the new one.
  EXPECT_EQ(onAll.heard, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Hit", "exit Hit", "enter Idle",
                                                   "exit Idle", "enter Hit"}));
  EXPECT_TRUE(off.heard.empty());
  EXPECT_EQ(raised, (std::vector<std::string>{"Idle", "Hit", "Idle", "Hit"}));
}

TEST_F(AnimatorTest, SwitchedBackOnItStartsOverInTheEntryStateKeepingParameters) {
  auto& probe = boss.AddComponent<StateProbe>();
  w.Step();
  anim.SetBool("go", true);
  w.Step();
  ASSERT_TRUE(anim.IsInState("Run"));
  boss.SetActive(false);
  w.Step(3);
  boss.SetActive(true);
  // The state is back to Idle as soon as the object is switched on, before any step, while go is
  // still true from earlier.
  EXPECT_TRUE(anim.IsInState("Idle"));
  EXPECT_TRUE(anim.GetBool("go"));
  probe.heard.clear();
  // The entry notification comes with this step, not with the switch-on, so it survives the clear
  // above. Since go was kept, the same step moves on to Run.
  w.Step();
  EXPECT_EQ(probe.heard, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Run"}));
}

TEST_F(AnimatorTest, UndeclaredOrMistypedParametersAreIgnoredWithOneWarningPerName) {
  // The capture has to exist before the first bad call, as the warnings are counted at the end.
  LogCapture log;
  w.Step();
  anim.SetBool("nope", true);
  anim.SetBool("nope", true);
  anim.SetTrigger("nope");
  EXPECT_FALSE(anim.GetBool("nope"));
  anim.SetFloat("hit", 3);
  EXPECT_EQ(anim.GetFloat("hit"), 0);
  // If this armed the trigger, the step below would move to Hit. It is the second mistyped use of
  // "hit" after SetFloat, yet only one warning may appear for the name.
  anim.SetBool("hit", true);  // a trigger is fired with SetTrigger only
  w.Step();
  EXPECT_TRUE(anim.IsInState("Idle"));
  EXPECT_FALSE(anim.HasParameter("nope"));
  EXPECT_EQ(log.Count("no parameter 'nope'"), 1);
  EXPECT_EQ(log.Count("'hit' is a trigger"), 1);
}

TEST_F(AnimatorTest, WithoutAControllerItKeepsParametersAndHasNoState) {
  // With no controller there are no declarations to check against, so any name is accepted, and no
  // transition exists to use up the trigger.
  auto& a = w.Create("Prop").AddComponent<Animator>();
  a.SetBool("isShow", true);
  a.SetTrigger("OpenClose");
  a.SetInteger("n", 4);
  w.Step(3);
  EXPECT_TRUE(a.GetBool("isShow"));
  EXPECT_TRUE(a.GetBool("OpenClose"));
  EXPECT_EQ(a.GetInteger("n"), 4);
  EXPECT_EQ(a.CurrentStateName(), "");
  // Having no state must not count as being in the state whose name is reported above.
  EXPECT_FALSE(a.IsInState(""));
  EXPECT_EQ(a.NormalizedTime(), 0);
}

TEST_F(AnimatorTest, DestroyedAnimatorsLeaveTheAnimationSystem) {
  w.Step();
  // From here boss and anim refer to destroyed objects and must not be used. The boss held the
  // only animator in this world, so the count has to drop to 0.
  w->Destroy(&boss);
  w.Step(2);
  EXPECT_EQ(w->GetSystem<AnimationSystem>().EnrolledCount(), 0u);
}

TEST(AnimatorControllerContent, MistakesAreContentErrorsNamingTheAsset) {
  struct Case { const char* json; const char* message; };
  // Each message is only a fragment looked up in the full error text. Cases about a missing state
  // give an exit time, so that the rule demanding a condition or exit time is not broken as well.
  // Parameters without a type count as bool, as the "greater" case shows.
  const Case cases[] = {
      {R"({"parameters": [{"name": "a", "type": "boolean"}]})", "parameter 'a': unknown type 'boolean'"},
      {R"({"parameters": [{"name": "a"}, {"name": "a"}]})", "parameter 'a' is declared twice"},
      {R"({"states": [{"name": "S"}, {"name": "S"}]})", "state 'S' is declared twice"},
      {R"({"states": [{"name": "S", "length": 0}]})", "state 'S': length must be above 0"},
      {R"({"states": [{"name": "Any"}]})", "a state cannot be named 'Any'"},
      {R"({"states": [{"name": "S"}], "entryState": "T"})", "entry state 'T' is not a state"},
      {R"({"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "T", "exitTime": 1}]})", "no state 'T'"},
      {R"({"states": [{"name": "S"}], "transitions": [{"from": "R", "to": "S", "exitTime": 1}]})", "no state 'R'"},
      {R"({"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S"}]})", "needs a condition or an exit time"},
      {R"({"states": [{"name": "S"}], "transitions": [{"from": "Any", "to": "S", "conditions": [{"parameter": "x"}]}]})",
       "no parameter 'x'"},
      {R"({"parameters": [{"name": "b"}], "states": [{"name": "S"}],
           "transitions": [{"from": "Any", "to": "S", "conditions": [{"parameter": "b", "mode": "greater"}]}]})",
       "mode 'greater' does not fit bool parameter 'b'"},
      {R"({"parameters": [{"name": "b"}], "states": [{"name": "S"}],
           "transitions": [{"from": "Any", "to": "S", "conditions": [{"parameter": "b", "mode": "yes"}]}]})",
       "unknown condition mode 'yes'"},
  };
  TestWorld w;
  auto& a = w.Create("A").AddComponent<Animator>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      // Reading the JSON and setting the controller both sit inside the try, so the error may come
      // from either one.
      a.SetController(ControllerFromJson(c.json, "Animation/Broken"));
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("'Animation/Broken'"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace wm::test
