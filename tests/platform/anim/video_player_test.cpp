/*
 * Checks when a VideoPlayer signals its end, and how its clock reacts to looping, pausing,
 * stopping, switching off and the game's time scale. The fixture sets up a one-second clip on an
 * inactive screen; activating the screen plays it, and a handler counts the end signals. With 0.02
 * s frames and a first frame that shows time 0, a full pass takes 51 frames.
 */
#include <gtest/gtest.h>

#include "platform/anim/video_player.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

class VideoPlayerTest : public ::testing::Test {
 protected:
  VideoPlayerTest() {
    screen.SetActive(false);
    video = &screen.AddComponent<VideoPlayer>();
    video->clip = "Intro";
    video->length = 1;
    video->loopPointReached.Subscribe([this] { ++ends; }).Release();
  }

  TestWorld w;
  GameObject& screen = w.Create("IntroVideo");
  VideoPlayer* video = nullptr;
  int ends = 0;
};

TEST_F(VideoPlayerTest, ReachingTheEndSignalsOnceAndStops) {
  screen.SetActive(true);  // plays on enable
  EXPECT_TRUE(video->IsPlaying());
  w.Step(50);  // the first frame starts the clock: 0.98 s shown
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(video->IsPlaying());
  w.Step();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(video->IsPlaying());
  EXPECT_DOUBLE_EQ(video->Time(), 1);
  w.Step(100);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, FollowsTheGameClockUnlessItRunsOnUnscaledTime) {
  for (bool unscaled : {false, true}) {
    SCOPED_TRACE(unscaled);
    ends = 0;
    video->unscaledTime = unscaled;
    screen.SetActive(false);
    screen.SetActive(true);
    w->GetTime().timeScale = 0;
    // 60 frames cover 1.18 s of unscaled time, enough to end the clip, while the scaled player
    // stays at its start until the scale is restored. The unscaled one has stopped by then, so its
    // count stays at 1.
    w.Step(60);
    EXPECT_EQ(ends, unscaled ? 1 : 0);
    w->GetTime().timeScale = 1;
    w.Step(60);
    EXPECT_EQ(ends, 1);
  }
}

TEST_F(VideoPlayerTest, ALoopingPlayerSignalsEveryLoopAndKeepsPlaying) {
  video->loop = true;
  screen.SetActive(true);
  // One frame to start the clock, then 50 for each one-second loop.
  w.Step(1 + 50 * 3);
  EXPECT_EQ(ends, 3);
  EXPECT_TRUE(video->IsPlaying());
  EXPECT_NEAR(video->Time(), 0, 1e-4);
}

TEST_F(VideoPlayerTest, StopAndSwitchingOffRewindWithoutSignalling) {
  screen.SetActive(true);
  w.Step(30);
  video->Stop();
  EXPECT_FALSE(video->IsPlaying());
  EXPECT_EQ(video->Time(), 0);
  w.Step(100);
  EXPECT_EQ(ends, 0);

  video->Play();
  w.Step(30);
  screen.SetActive(false);
  EXPECT_EQ(video->Time(), 0);
  screen.SetActive(true);  // from the start again
  // Had the 30 frames before switching off still counted, the end would fall within these 50.
  w.Step(50);
  EXPECT_EQ(ends, 0);
  w.Step();
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, PauseHoldsTheTime) {
  screen.SetActive(true);
  w.Step(26);
  video->Pause();
  w.Step(100);
  EXPECT_NEAR(video->Time(), 0.5, 1e-4);
  EXPECT_EQ(ends, 0);
  video->Play();
  // The remaining 0.5 s takes exactly 25 frames, so resuming costs no extra one.
  w.Step(25);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, AnEmptyClipEndsAtTheFirstFrame) {
  // Looping is on as well: a clip without length must end once and stop, since it could otherwise
  // signal on every frame.
  video->length = 0;
  video->loop = true;
  screen.SetActive(true);
  w.Step(5);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(video->IsPlaying());
}

}  // namespace
}  // namespace wm::test

namespace wm::test {
namespace {

TEST_F(VideoPlayerTest, AVideoAssetShowsItsPicturesInTurnAndItsLengthRules) {
  auto clip = std::make_shared<VideoClip>();
  clip->frames = {{"a.png", 0.5f}, {"b.png", 1.0f}, {"c.png", 0.5f}};
  video->video = Asset<VideoClip>(clip, "Video/Test");
  video->still = "still.png";
  EXPECT_FLOAT_EQ(video->Length(), 2.0f);  // not the configured 1 s
  screen.SetActive(true);
  std::vector<std::string> seen;
  // The end comes after 101 frames; the limit of 110 keeps a player that never ends from hanging
  // the test.
  for (int i = 0; i < 110 && ends == 0; ++i) {
    // Read before the step, so the first entry shows that enabling puts up a.png at once instead
    // of the still.
    if (seen.empty() || seen.back() != video->CurrentImage()) seen.push_back(video->CurrentImage());
    w.Step();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a.png", "b.png", "c.png"}));
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(w->GetTime().time, 2.02, 0.03);  // ended after 2 s of clock, not the configured 1 s
  EXPECT_EQ(video->CurrentImage(), "c.png");  // the last picture stays at the end
}

}  // namespace
}  // namespace wm::test
