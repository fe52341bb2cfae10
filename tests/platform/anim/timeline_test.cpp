/*
 * Plays a Timeline on a switched-off director object and checks, frame by frame, what it does to
 * the objects, markers and animators it drives. Each test fills in tracks while the director is
 * inactive, then activates it, which starts playback, and steps the world to a chosen time.
 * Handlers subscribed in the fixture count stops and collect marker names, so tests compare events
 * as well as poses. Frame counts matter: the frame that first shows a time is the one where its
 * clips, keys and markers take effect, so many checks look one frame before and on that frame.
 */
#include <gtest/gtest.h>

#include "anim_test_util.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/timeline.hpp"
#include "platform/core/content_error.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

// Frames of 0.02 s; the first advance after Play applies time 0, so the
// timeline shows time t after 1 + t / 0.02 frames.
int FramesToShow(double t) { return 1 + static_cast<int>(t / 0.02 + 0.5); }

// Tracks have to be set before Start(), because activating the director is what begins playback.
// The objects come from the world, so w is declared first and is built before them.
class TimelineTest : public ::testing::Test {
 protected:
  TimelineTest() {
    director.SetActive(false);  // configured before its hooks run, as a scene file would
    timeline = &director.AddComponent<Timeline>();
    // Release() detaches the subscription from its returned handle, so the handler stays connected
    // for the whole test.
    timeline->stopped.Subscribe([this] { ++stoppedCount; }).Release();
    timeline->onMarker.Subscribe([this](std::string name) { markersHeard.push_back(name); }).Release();
  }
  // Switching the director on plays it (playOnEnable).
  void Start() { director.SetActive(true); }

  TestWorld w;
  GameObject& director = w.Create("Cutscene");
  GameObject& prop = w.Create("Prop");
  GameObject& cam = w.Create("Camera");
  Timeline* timeline = nullptr;
  int stoppedCount = 0;
  std::vector<std::string> markersHeard;
};

TEST_F(TimelineTest, ActivationTrackSwitchesItsTargetOnlyInsideItsClips) {
  // Two clips share one target, so the prop has to go off in the gap between them. Both ends of a
  // clip count as inside: it is on at 0.5 and at 1.0, off at 1.02.
  timeline->activations = {{&prop, 0.5f, 1.0f}, {&prop, 1.5f, 2.0f}};
  // Longer than the last clip, so that the times after 2.0 can still be shown.
  timeline->duration = 3;
  Start();
  struct Check { double time; bool active; };
  const Check checks[] = {{0, false}, {0.48, false}, {0.5, true}, {1.0, true}, {1.02, false},
                          {1.48, false}, {1.5, true}, {2.0, true}, {2.02, false}, {3.0, false}};
  int shown = 0;
  for (Check c : checks) {
    // Steps just the difference from the previous check: 0.48 needs 25 frames in all and 0.5 needs
    // 26, so one step separates them.
    w.Step(FramesToShow(c.time) - shown);
    shown = FramesToShow(c.time);
    EXPECT_NEAR(timeline->Time(), c.time, 1e-4) << c.time;
    EXPECT_EQ(prop.ActiveSelf(), c.active) << "at " << c.time;
  }
}

TEST_F(TimelineTest, TransformTrackInterpolatesLinearlyAndHoldsOutsideItsKeys) {
  timeline->transforms = {{&cam, true, true,
                           {{1, {0, 1, 0}, Quat::Euler(0, 0, 0)}, {3, {2, 1, 4}, Quat::Euler(0, 90, 0)}}}};
  Start();
  // No duration was set, so it comes from the last key, at 3 s.
  EXPECT_FLOAT_EQ(timeline->Duration(), 3);
  struct Check { double time; Vec3 position; float yaw; };
  // Between the keys at 1 and 3, time 2 is halfway, giving x 1, z 2 and yaw 45. Time 2.5 is three
  // quarters of the way, giving x 1.5, z 3 and yaw 67.5.
  const Check checks[] = {{0, {0, 1, 0}, 0}, {1, {0, 1, 0}, 0}, {2, {1, 1, 2}, 45}, {2.5, {1.5, 1, 3}, 67.5f},
                          {3, {2, 1, 4}, 90}};
  int shown = 0;
  for (Check c : checks) {
    SCOPED_TRACE(c.time);
    w.Step(FramesToShow(c.time) - shown);
    shown = FramesToShow(c.time);
    Vec3 p = cam.GetTransform().LocalPosition();
    EXPECT_NEAR(p.x, c.position.x, 1e-3f);
    EXPECT_NEAR(p.y, c.position.y, 1e-3f);
    EXPECT_NEAR(p.z, c.position.z, 1e-3f);
    EXPECT_NEAR(cam.GetTransform().LocalEulerAngles().y, c.yaw, 0.05f);
  }
}

TEST_F(TimelineTest, EvaluateAppliesATimeWithoutPlayingOrRaisingEvents) {
  // With this off, Start() merely activates the director, and the steps that follow must change
  // nothing.
  timeline->playOnEnable = false;
  timeline->activations = {{&prop, 1, 2}};
  timeline->transforms = {{&cam, true, false, {{0, {0, 0, 0}, {}}, {2, {4, 0, 0}, {}}}}};
  timeline->markers = {{0.5f, "early"}, {1.5f, "late"}};
  Start();
  w.Step(3);
  EXPECT_FALSE(timeline->IsPlaying());
  EXPECT_TRUE(prop.ActiveSelf()) << "nothing applied before Evaluate";

  // Inside the prop's clip from 1 to 2, and three quarters along the camera's keys: 4 * 1.5 / 2 =
  // 3.
  timeline->SetTime(1.5);
  timeline->Evaluate();
  EXPECT_TRUE(prop.ActiveSelf());
  EXPECT_NEAR(cam.GetTransform().LocalPosition().x, 3, 1e-4f);
  w.Step(10);
  EXPECT_DOUBLE_EQ(timeline->Time(), 1.5);
  EXPECT_FALSE(timeline->IsPlaying());

  // Going backwards works too: 0.5 lies before the clip, so the prop goes off, and the camera
  // returns to x = 1.
  timeline->SetTime(0.5);
  timeline->Evaluate();
  EXPECT_FALSE(prop.ActiveSelf());
  EXPECT_NEAR(cam.GetTransform().LocalPosition().x, 1, 1e-4f);
  // The limit of 2 is where both the clip and the last key end. Neither this jump nor the earlier
  // ones raise the markers they pass.
  timeline->SetTime(99);
  EXPECT_DOUBLE_EQ(timeline->Time(), 2) << "clamped to the duration";
  EXPECT_TRUE(markersHeard.empty());
  EXPECT_EQ(stoppedCount, 0);
}

TEST_F(TimelineTest, MarkersAreRaisedOnceEachInTimeOrder) {
  // Listed out of time order on purpose. The two markers at 1.0 keep their list order between
  // themselves.
  timeline->markers = {{1.0f, "second"}, {0, "start"}, {1.0f, "third"}, {2, "end"}};
  Start();
  w.Step(1);
  EXPECT_EQ(markersHeard, (std::vector<std::string>{"start"}));
  // Together with the first step this makes 50 frames, which shows 0.98.
  w.Step(FramesToShow(1.0) - 2);
  EXPECT_EQ(markersHeard.size(), 1u) << "not before their time";
  w.Step(1);
  EXPECT_EQ(markersHeard, (std::vector<std::string>{"start", "second", "third"}));
  // Runs well past the end at 2 s, so a marker raised twice, or one lost at the very end, would
  // show in the list.
  w.Step(200);
  EXPECT_EQ(markersHeard, (std::vector<std::string>{"start", "second", "third", "end"}));
}

TEST_F(TimelineTest, ALongFrameRaisesEveryMarkerItPasses) {
  // A separate world with 0.3 s frames. The second frame passes a, and the third passes both b and
  // c, which must still come in time order; d at 1 s is not reached.
  TestWorld slow(0.3f);
  auto& obj = slow.Create("Director");
  obj.SetActive(false);
  auto& t = obj.AddComponent<Timeline>();
  t.markers = {{0.5f, "b"}, {0.1f, "a"}, {0.55f, "c"}, {1, "d"}};
  std::vector<std::string> heard;
  t.onMarker.Subscribe([&](std::string n) { heard.push_back(n); }).Release();
  obj.SetActive(true);
  slow.Step(3);  // t = 0, 0.3, 0.6
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TimelineTest, AtTheEndItStopsRaisesStoppedOnceAndHoldsTheLastFrame) {
  timeline->activations = {{&prop, 0, 1}};
  timeline->transforms = {{&cam, true, false, {{0, {0, 0, 0}, {}}, {1, {5, 0, 0}, {}}}}};
  Start();
  // 50 frames show 0.98; the next step shows 1.0 and ends playback.
  w.Step(FramesToShow(1.0) - 1);
  EXPECT_TRUE(timeline->IsPlaying());
  EXPECT_EQ(stoppedCount, 0);
  w.Step();
  EXPECT_FALSE(timeline->IsPlaying());
  EXPECT_EQ(stoppedCount, 1);
  w.Step(50);
  EXPECT_EQ(stoppedCount, 1);
  // An exact comparison, because the time rests on the duration itself and not on a sum of frame
  // times.
  EXPECT_DOUBLE_EQ(timeline->Time(), 1);
  EXPECT_TRUE(prop.ActiveSelf()) << "a clip that runs to the end stays on";
  EXPECT_NEAR(cam.GetTransform().LocalPosition().x, 5, 1e-4f);
}

TEST_F(TimelineTest, WrapModeNonePutsTheTargetsBackAtTheEnd) {
  timeline->wrapMode = TimelineWrapMode::None;
  // Starting states that differ from what the tracks apply, so that a restore can be told from
  // holding the last frame.
  prop.SetActive(false);
  cam.GetTransform().SetLocalPosition({7, 0, 0});
  timeline->activations = {{&prop, 0, 1}};
  timeline->transforms = {{&cam, true, false, {{0, {0, 0, 0}, {}}, {1, {5, 0, 0}, {}}}}};
  Start();
  w.Step(FramesToShow(0.5));
  EXPECT_TRUE(prop.ActiveSelf());
  EXPECT_NEAR(cam.GetTransform().LocalPosition().x, 2.5f, 1e-3f);
  // Only 25 more frames are needed to reach the end at 1 s; the rest show that the restored state
  // lasts.
  w.Step(40);
  EXPECT_EQ(stoppedCount, 1);
  EXPECT_FALSE(prop.ActiveSelf());
  EXPECT_EQ(cam.GetTransform().LocalPosition().x, 7);
  EXPECT_EQ(timeline->Time(), 0);
}

TEST_F(TimelineTest, JumpingToTheEndAndStoppingShowsTheLastFrameAndRaisesStoppedOnce) {
  timeline->activations = {{&prop, 0, 1.5f}};
  timeline->transforms = {{&cam, true, false, {{0, {0, 0, 0}, {}}, {2, {4, 0, 0}, {}}}}};
  timeline->markers = {{1.8f, "skipped"}};
  Start();
  w.Step(20);
  // Playback is at 0.38 s here. The order matters: the time is moved to 2, Evaluate applies that
  // pose, and Stop then leaves it in place. The prop's clip ended at 1.5, so it is off, and the
  // marker at 1.8 is jumped over.
  timeline->SetTime(timeline->Duration());
  timeline->Evaluate();
  timeline->Stop();
  EXPECT_FALSE(timeline->IsPlaying());
  EXPECT_EQ(stoppedCount, 1);
  EXPECT_FALSE(prop.ActiveSelf());
  EXPECT_NEAR(cam.GetTransform().LocalPosition().x, 4, 1e-4f);
  // Three seconds, enough to have played to the end had Stop not taken effect.
  w.Step(150);
  EXPECT_EQ(stoppedCount, 1);
  EXPECT_TRUE(markersHeard.empty());
  EXPECT_NEAR(cam.GetTransform().LocalPosition().x, 4, 1e-4f);
}

TEST_F(TimelineTest, PauseKeepsTheTimeAndPlayResumes) {
  timeline->duration = 2;
  Start();
  w.Step(FramesToShow(0.5));
  timeline->Pause();
  w.Step(20);
  EXPECT_NEAR(timeline->Time(), 0.5, 1e-4);
  EXPECT_FALSE(timeline->IsPlaying());
  EXPECT_EQ(stoppedCount, 0);
  timeline->Play();
  // Ten frames add the full 0.2 s, so resuming spends no frame on showing the held time again,
  // unlike a start from 0.
  w.Step(10);
  EXPECT_NEAR(timeline->Time(), 0.7, 1e-4);
}

TEST_F(TimelineTest, FollowsTheGameClockUnlessItRunsOnUnscaledTime) {
  for (bool unscaled : {false, true}) {
    SCOPED_TRACE(unscaled);
    // The previous pass left the clock stopped.
    w->GetTime().timeScale = 1;
    timeline->unscaledTime = unscaled;
    timeline->duration = 5;
    // Switching off and on restarts the timeline from 0 for each pass.
    director.SetActive(false);
    director.SetActive(true);
    w.Step(FramesToShow(0.2));
    w->GetTime().timeScale = 0;
    // With the game clock stopped, these ten frames add 0.2 s on unscaled time and nothing
    // otherwise.
    w.Step(10);
    EXPECT_NEAR(timeline->Time(), unscaled ? 0.4 : 0.2, 1e-4);
  }
}

TEST_F(TimelineTest, SwitchedOffItStopsSilentlyAndPlaysFromTheStartWhenSwitchedOn) {
  timeline->activations = {{&prop, 0, 0.5f}};
  timeline->duration = 2;
  Start();
  // Past the clip's end at 0.5, so the prop is off and its return after the restart proves that
  // time 0 was applied.
  w.Step(FramesToShow(1.0));
  EXPECT_FALSE(prop.ActiveSelf());
  director.SetActive(false);
  w.Step(5);
  EXPECT_EQ(stoppedCount, 0);
  EXPECT_FALSE(timeline->IsPlaying());
  director.SetActive(true);
  w.Step();
  EXPECT_TRUE(timeline->IsPlaying());
  EXPECT_EQ(timeline->Time(), 0);
  EXPECT_TRUE(prop.ActiveSelf());
}

TEST_F(TimelineTest, AnimatorTrackSetsParametersThatTheAnimatorTakesInTheSameFrame) {
  auto& actor = w.Create("Mom");
  auto& anim = actor.AddComponent<Animator>();
  anim.SetController(ControllerFromJson(R"({"parameters": [{"name": "Wave", "type": "trigger"},
      {"name": "sad", "type": "bool"}], "states": [{"name": "Idle"}, {"name": "Wave", "loop": false}],
      "transitions": [{"from": "Idle", "to": "Wave", "conditions": [{"parameter": "Wave"}]}]})"));
  // The keys are listed out of time order; the bool at 0.2 must still be set before the trigger at
  // 0.5.
  timeline->animators = {{&anim, {{0.5f, "Wave", "trigger", 0}, {0.2f, "sad", "bool", 1}}}};
  Start();
  w.Step(FramesToShow(0.2));
  EXPECT_TRUE(anim.GetBool("sad"));
  // Stops at 0.48, one frame before the trigger. The next step must both set it and take the
  // transition, so the timeline has to advance before the animator evaluates.
  w.Step(FramesToShow(0.5) - FramesToShow(0.2) - 1);
  EXPECT_TRUE(anim.IsInState("Idle"));
  w.Step();
  EXPECT_TRUE(anim.IsInState("Wave"));
}

TEST_F(TimelineTest, HandlersMayStopOrSwitchOffTheTimelineWhileItRaises) {
  // Both early markers fall in the same frame, so stopping in the first one's handler must also
  // hold back the second.
  timeline->markers = {{0.1f, "stop"}, {0.1f, "after"}, {1, "end"}};
  timeline->onMarker.Subscribe([&](std::string n) {
    if (n == "stop") timeline->Stop();
  }).Release();
  Start();
  w.Step(FramesToShow(0.1));
  EXPECT_EQ(markersHeard, (std::vector<std::string>{"stop"}));
  EXPECT_EQ(stoppedCount, 1);
  w.Step(100);
  EXPECT_EQ(stoppedCount, 1);

  markersHeard.clear();
  // Release() returns the token that Unsubscribe takes below.
  auto off = timeline->onMarker.Subscribe([&](std::string n) {
    if (n == "after") director.SetActive(false);
  }).Release();
  timeline->markers = {{0.1f, "after"}, {0.1f, "more"}, {0.2f, "later"}};
  // The director is still active after Stop, so Play is called directly and starts again from 0.
  // Switching off from the handler ends the run without another stopped event, so the count stays
  // at 1.
  timeline->Play();
  w.Step(30);
  EXPECT_EQ(markersHeard, (std::vector<std::string>{"after"}));
  EXPECT_EQ(stoppedCount, 1);
  timeline->onMarker.Unsubscribe(off);
}

TEST_F(TimelineTest, UnknownAnimatorKeyActionIsAContentError) {
  auto& anim = w.Create("Mom").AddComponent<Animator>();
  timeline->animators = {{&anim, {{0.5f, "Wave", "fire", 0}}}};
  // The bad action is reported while the director is being activated, before a frame is stepped.
  EXPECT_THROW(Start(), ContentError);
}

}  // namespace
}  // namespace wm::test
