/*
 * Drives AudioSystem on the simulated backend, where time moves just when a test calls Run or
 * Advance, so each end of a clip falls on a known frame. A source has one main clip with a
 * position, plus one-shots that overlap it, and IsPlaying answers for both together. The tests
 * cover the play states, clip length against pitch, the limits of the source and voice pools, ids
 * that outlive their source, and the clamping of settings. Run steps in quarter seconds, which
 * floats hold exactly, so times can be compared closely.
 */
#include <gtest/gtest.h>

#include "audio_test_util.hpp"
#include "platform/audio/audio_system.hpp"

namespace wm {
namespace {

using Sources = test::SimulatedAudio;

TEST_F(Sources, PlayStopPauseResumeStates) {
  AudioSourceId s = audio.CreateSource({.clip = twoSeconds});
  EXPECT_FALSE(audio.IsPlaying(s));

  audio.Play(s);
  EXPECT_TRUE(audio.IsPlaying(s));
  Run(0.5f);
  EXPECT_FLOAT_EQ(audio.Time(s), 0.5f);

  audio.Pause(s);
  EXPECT_FALSE(audio.IsPlaying(s)) << "a paused source reports not playing";
  EXPECT_TRUE(audio.IsPaused(s));
  Run(1.0f);
  EXPECT_FLOAT_EQ(audio.Time(s), 0.5f) << "pause holds the position";

  audio.UnPause(s);
  EXPECT_TRUE(audio.IsPlaying(s));
  Run(0.5f);
  EXPECT_FLOAT_EQ(audio.Time(s), 1.0f);

  // The source is still playing at 1.0 here, so this covers a restart in mid-clip, not just a
  // start from rest.
  audio.Play(s);
  EXPECT_FLOAT_EQ(audio.Time(s), 0.0f) << "Play restarts from the start";

  audio.Stop(s);
  EXPECT_FALSE(audio.IsPlaying(s));
  EXPECT_FALSE(audio.IsPaused(s));
  audio.UnPause(s);
  EXPECT_FALSE(audio.IsPlaying(s)) << "UnPause does not start a stopped source";

  audio.Pause(s);
  EXPECT_FALSE(audio.IsPaused(s)) << "a stopped source cannot be paused";
}

TEST_F(Sources, ClipEndsAfterItsLengthOverPitchUnlessLooping) {
  struct Case {
    float pitch;
    bool loop;
    float endsAfter;  // 0 = never
  };
  for (Case c : {Case{1.0f, false, 2.0f}, Case{2.0f, false, 1.0f}, Case{0.5f, false, 4.0f},
                 Case{1.0f, true, 0.0f}, Case{2.0f, true, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.loop ? " looping" : ""));
    AudioSourceId s = audio.CreateSource({.clip = twoSeconds, .pitch = c.pitch, .loop = c.loop});
    audio.Play(s);
    // A loop has no end to wait for, so it is watched for 10 s, which is five rounds at pitch 1
    // and ten at pitch 2.
    const float horizon = c.endsAfter > 0 ? c.endsAfter : 10.0f;
    // Stops one frame short of the end, so the two checks pin the end to a single quarter-second
    // frame.
    Run(horizon - 0.25f);
    EXPECT_TRUE(audio.IsPlaying(s));
    Run(0.25f);
    EXPECT_EQ(audio.IsPlaying(s), c.endsAfter == 0);
    if (c.loop) {
      EXPECT_LT(audio.Time(s), 2.0f) << "a loop wraps around";
    }
    audio.DestroySource(s);
  }
}

TEST_F(Sources, SettingTheClipStopsTheSource) {
  AudioSourceId s = audio.CreateSource({.clip = twoSeconds});
  audio.Play(s);
  audio.SetClip(s, oneSecond);
  EXPECT_FALSE(audio.IsPlaying(s));
  audio.Play(s);
  // The old clip would still have a second to go at this point.
  Run(1.0f);
  EXPECT_FALSE(audio.IsPlaying(s)) << "the new clip's length counts";
}

TEST_F(Sources, DisabledSourceStopsAndIgnoresPlayRequests) {
  AudioSourceId s = audio.CreateSource({.clip = twoSeconds, .loop = true});
  audio.Play(s);
  // Main clip and one-shot both run, so the source reports not playing only if disabling ends
  // both.
  audio.PlayOneShot(s, oneSecond);
  audio.SetEnabled(s, false);
  EXPECT_FALSE(audio.IsPlaying(s));
  EXPECT_FALSE(audio.IsPaused(s));

  audio.Play(s);
  audio.PlayOneShot(s, oneSecond);
  EXPECT_FALSE(audio.IsPlaying(s));

  audio.SetVolume(s, 0.3f);
  EXPECT_FLOAT_EQ(audio.Volume(s), 0.3f) << "settings still change while disabled";

  audio.SetEnabled(s, true);
  EXPECT_FALSE(audio.IsPlaying(s)) << "enabling does not resume";
  audio.Play(s);
  EXPECT_TRUE(audio.IsPlaying(s));
}

TEST_F(Sources, OneShotsOverlapTheMainClipAndEachOther) {
  AudioSourceId s = audio.CreateSource({.clip = twoSeconds, .volume = 0.5f});
  audio.Play(s);
  audio.PlayOneShot(s, oneSecond);
  Run(0.5f);
  audio.PlayOneShot(s, oneSecond);
  EXPECT_FLOAT_EQ(audio.Time(s), 0.5f) << "a one-shot leaves the main clip alone";

  audio.Stop(s);  // stops one-shots too
  EXPECT_FALSE(audio.IsPlaying(s));

  // A later, shorter one-shot does not cut off an earlier, longer one.
  audio.PlayOneShot(s, twoSeconds);
  Run(0.5f);
  audio.PlayOneShot(s, oneSecond);  // ends at 1.5
  // The first one-shot runs from 0 to 2.0 and the second from 0.5 to 1.5. This reaches 1.75, where
  // just the first is left, and the next quarter second ends it.
  Run(1.25f);
  EXPECT_TRUE(audio.IsPlaying(s)) << "the first one-shot is still going at 1.75";
  Run(0.25f);
  EXPECT_FALSE(audio.IsPlaying(s));

  audio.PlayOneShot(s, oneSecond);
  audio.Pause(s);
  EXPECT_FALSE(audio.IsPlaying(s));
  // Twice the clip's length passes, so a one-shot that kept running while paused would be over by
  // now.
  Run(2.0f);
  audio.UnPause(s);
  EXPECT_TRUE(audio.IsPlaying(s)) << "a paused one-shot is kept and resumes";
}

class SmallOneShotPool : public test::SimulatedAudio {
 protected:
  // Pools small enough to exhaust with a few calls: four sources, and two voices shared by the
  // one-shots of all of them.
  SmallOneShotPool() : SimulatedAudio(AudioSystemDef{.maxSources = 4, .maxOneShotVoices = 2}) {}
};

TEST_F(SmallOneShotPool, BusyPoolCutsOffTheOldestOneShot) {
  AudioSourceId a = audio.CreateSource();
  AudioSourceId b = audio.CreateSource();
  audio.PlayOneShot(a, twoSeconds);
  Run(0.5f);
  audio.PlayOneShot(b, twoSeconds);
  Run(0.5f);
  // Both voices are busy: a's has run for 1 s and b's for 0.5 s, each out of 2 s. The
  // longest-running one gives way, even though the request comes from b.
  audio.PlayOneShot(b, twoSeconds);  // takes a's voice
  EXPECT_FALSE(audio.IsPlaying(a));
  EXPECT_TRUE(audio.IsPlaying(b));
}

TEST_F(SmallOneShotPool, SourcesRunOutQuietlyAndStaleIdsReadAsAbsent) {
  test::LogCapture log;
  std::vector<AudioSourceId> ids;
  for (int i = 0; i < 4; ++i) ids.push_back(audio.CreateSource({.clip = oneSecond}));
  EXPECT_FALSE(audio.CreateSource()) << "no fifth source";
  EXPECT_FALSE(audio.PlayClipAtPoint(oneSecond, {}));
  // The failed CreateSource and the failed PlayClipAtPoint share this one warning.
  EXPECT_EQ(log.Count(AudioLogLevel::Warning), 1u) << "one warning, not one per request";

  audio.DestroySource(ids[0]);
  AudioSourceId reused = audio.CreateSource({.clip = twoSeconds, .volume = 0.25f});
  ASSERT_TRUE(reused);
  EXPECT_EQ(reused.index, ids[0].index) << "the freed slot is reused";
  // The index repeats but the ids differ, so an id holds more than its slot number. That is what
  // lets a stale one be told apart.
  EXPECT_NE(reused, ids[0]);

  // The old id does not reach the slot's new source.
  EXPECT_FALSE(audio.IsValid(ids[0]));
  // Calls through a stale id do nothing. The new source has a clip and a volume of 0.25, so a Play
  // or SetVolume that slipped through would show below.
  audio.Play(ids[0]);
  audio.SetVolume(ids[0], 1.0f);
  EXPECT_FALSE(audio.IsPlaying(reused));
  EXPECT_FLOAT_EQ(audio.Volume(reused), 0.25f);
  EXPECT_FALSE(audio.IsPlaying(ids[0]));
  EXPECT_FALSE(audio.Clip(ids[0]));
}

TEST_F(SmallOneShotPool, ClipAtPointPlaysOnATemporarySourceFreedAfterTheClip) {
  AudioSourceId kept = audio.CreateSource();
  AudioSourceId temp = audio.PlayClipAtPoint(oneSecond, {3, 0, 4}, 0.6f);
  ASSERT_TRUE(temp);
  EXPECT_EQ(audio.SourceCount(), 2u);
  EXPECT_TRUE(audio.IsPlaying(temp));
  EXPECT_EQ(audio.Position(temp), (Vec3{3, 0, 4}));
  // A clip at a point is fully spatial without being asked.
  EXPECT_FLOAT_EQ(audio.SpatialBlend(temp), 1.0f);
  EXPECT_FLOAT_EQ(audio.Volume(temp), 0.6f);

  Run(0.75f);
  EXPECT_TRUE(audio.IsValid(temp));
  Run(0.25f);
  EXPECT_FALSE(audio.IsValid(temp)) << "freed once the clip has ended";
  EXPECT_EQ(audio.SourceCount(), 1u);
  EXPECT_TRUE(audio.IsValid(kept)) << "ordinary sources are never reaped";

  // Over and over, the pool does not run dry.
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(audio.PlayClipAtPoint(oneSecond, {}, 1.0f));
    Run(1.0f);
  }
  EXPECT_EQ(audio.SourceCount(), 1u);

  // Stopped early, it is freed at the next frame.
  AudioSourceId early = audio.PlayClipAtPoint(twoSeconds, {}, 1.0f);
  audio.Stop(early);
  // Stop alone does not free the source; the next Advance does, even one of zero length.
  audio.Advance(0.0f);
  EXPECT_FALSE(audio.IsValid(early));
}

TEST_F(Sources, SettingsAreClampedToTheirRanges) {
  // Values given at creation go through the same limits as the setters.
  AudioSourceId s = audio.CreateSource({.volume = 3.0f, .pitch = 0.0f, .spatialBlend = -1.0f});
  EXPECT_FLOAT_EQ(audio.Volume(s), 1.0f);
  EXPECT_FLOAT_EQ(audio.Pitch(s), kMinPitch);
  EXPECT_FLOAT_EQ(audio.SpatialBlend(s), 0.0f);
  audio.SetVolume(s, -0.5f);
  EXPECT_FLOAT_EQ(audio.Volume(s), 0.0f);
  audio.SetVolume(s, std::nanf(""));
  EXPECT_FLOAT_EQ(audio.Volume(s), 0.0f);
  // A NaN pitch falls back to normal speed instead of keeping the minimum set at creation.
  audio.SetPitch(s, std::nanf(""));
  EXPECT_FLOAT_EQ(audio.Pitch(s), 1.0f);
  audio.SetPitch(s, 50.0f);
  EXPECT_FLOAT_EQ(audio.Pitch(s), kMaxPitch);
}

}  // namespace
}  // namespace wm
