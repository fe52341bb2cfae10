/*
 * Steps a VolumeTween by hand and reads the resulting volume from a simulated audio system. There
 * are two clocks: tweens.Advance moves the fades, audio.Advance moves playback, and a test calls
 * just the ones it needs. Completion callbacks are counted, because when they run and how often
 * matters as much as the volume.
 */
#include <gtest/gtest.h>

#include "audio_test_util.hpp"
#include "platform/audio/volume_tween.hpp"

namespace wm {
namespace {

// audio belongs to the base class, so it exists before tweens takes it and before source is
// created from it. The clip loops, so playback does not run out by itself during a fade.
class Tweens : public test::SimulatedAudio {
 protected:
  VolumeTween tweens{audio};
  AudioSourceId source = audio.CreateSource({.clip = oneSecond, .volume = 1.0f, .loop = true});
};

TEST_F(Tweens, VolumeReachesTheTargetOverTheDurationAndCompletesOnce) {
  int completions = 0;
  // From 1.0 to 0.0 over 2 s the volume drops by 0.5 a second: 0.75 after 0.5 s and 0.25 after 1.5
  // s.
  ASSERT_TRUE(tweens.TweenVolume(source, 0.0f, 2.0f, [&] { ++completions; }));
  tweens.Advance(0.5f);
  EXPECT_FLOAT_EQ(audio.Volume(source), 0.75f);
  tweens.Advance(1.0f);
  EXPECT_FLOAT_EQ(audio.Volume(source), 0.25f);
  EXPECT_EQ(completions, 0);
  tweens.Advance(0.75f);  // overshoots the end: lands on the target exactly
  EXPECT_FLOAT_EQ(audio.Volume(source), 0.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tweens.IsTweening(source));
  // Five more seconds after the end must not run the completion again.
  for (int i = 0; i < 5; ++i) tweens.Advance(1.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, TimeScaleZeroFreezesTheFade) {
  int completions = 0;
  // A tween starts from the volume the source has at that moment, so this sets the start of the
  // fade to 0.
  audio.SetVolume(source, 0.0f);
  tweens.TweenVolume(source, 1.0f, 1.0f, [&] { ++completions; });
  tweens.Advance(0.5f);
  // Frames of zero length neither move the volume nor finish the tween, however many there are.
  for (int i = 0; i < 100; ++i) tweens.Advance(0.0f);
  EXPECT_FLOAT_EQ(audio.Volume(source), 0.5f);
  EXPECT_EQ(completions, 0);
  tweens.Advance(0.5f);
  EXPECT_FLOAT_EQ(audio.Volume(source), 1.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, NewTweenReplacesTheRunningOneFromTheVolumeReached) {
  int firstDone = 0, secondDone = 0;
  tweens.TweenVolume(source, 0.0f, 1.0f, [&] { ++firstDone; });
  tweens.Advance(0.5f);  // at 0.5
  tweens.TweenVolume(source, 1.0f, 1.0f, [&] { ++secondDone; });
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  // Halfway from 0.5 to 1.0 is 0.75. A tween that started from the source's first volume of 1.0
  // would read 1.0 here.
  tweens.Advance(0.5f);
  EXPECT_FLOAT_EQ(audio.Volume(source), 0.75f);
  tweens.Advance(0.5f);
  EXPECT_FLOAT_EQ(audio.Volume(source), 1.0f);
  EXPECT_EQ(firstDone, 0) << "a replaced tween never completes";
  EXPECT_EQ(secondDone, 1);
}

TEST_F(Tweens, FadeOutThenStopFromTheCompletion) {
  // The shape of a music fade-out: tween to 0, stop in the completion.
  audio.Play(source);
  tweens.TweenVolume(source, 0.0f, 1.0f, [&] { audio.Stop(source); });
  tweens.Advance(0.5f);
  // Playback moves along too, so the check that follows shows the source still sounding halfway
  // through the fade.
  audio.Advance(0.5f);
  EXPECT_TRUE(audio.IsPlaying(source));
  tweens.Advance(0.5f);
  EXPECT_FALSE(audio.IsPlaying(source));
  EXPECT_FLOAT_EQ(audio.Volume(source), 0.0f);
}

TEST_F(Tweens, CompletionMayStartTheNextTweenOnTheSameSource) {
  int seconds = 0;
  tweens.TweenVolume(source, 0.0f, 1.0f, [&] {
    // This runs from inside tweens.Advance, so the tween set must stand being added to while it is
    // being advanced.
    tweens.TweenVolume(source, 1.0f, 1.0f, [&] { ++seconds; });
  });
  tweens.Advance(1.0f);
  EXPECT_FLOAT_EQ(audio.Volume(source), 0.0f) << "the new tween waits for the next frame";
  EXPECT_TRUE(tweens.IsTweening(source));
  tweens.Advance(1.0f);
  EXPECT_FLOAT_EQ(audio.Volume(source), 1.0f);
  EXPECT_EQ(seconds, 1);
}

TEST_F(Tweens, GoneSourceOrCancelEndsWithoutCompletion) {
  int completions = 0;
  AudioSourceId other = audio.CreateSource();
  tweens.TweenVolume(source, 0.0f, 1.0f, [&] { ++completions; });
  tweens.TweenVolume(other, 0.0f, 1.0f, [&] { ++completions; });
  audio.DestroySource(source);
  tweens.Cancel(other);
  // Two seconds is well past both durations, so a tween still held for either source would have
  // completed by now.
  tweens.Advance(2.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  EXPECT_FALSE(tweens.TweenVolume(source, 1.0f, 1.0f)) << "an absent source starts nothing";
}

TEST_F(Tweens, ZeroDurationCompletesOnTheNextAdvance) {
  int completions = 0;
  tweens.TweenVolume(source, 0.2f, 0.0f, [&] { ++completions; });
  EXPECT_EQ(completions, 0) << "never inside TweenVolume";
  // No time passes, yet the tween lands and completes: a zero duration does not wait for the
  // clock, unlike the frozen fade above.
  tweens.Advance(0.0f);
  EXPECT_FLOAT_EQ(audio.Volume(source), 0.2f);
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace wm
