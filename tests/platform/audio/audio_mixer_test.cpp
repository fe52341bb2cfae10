/*
 * Checks the chain from a slider level to what a source plays at: level to decibels, decibels to
 * linear gain, gain per mixer group, and group gain times the source's own volume. The mixer holds
 * decibels under parameter names, and a group takes its gain from a parameter that need not share
 * its name. Zero, negative and NaN levels must end as finite silence at every stage tested here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio_test_util.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/decibels.hpp"

namespace wm {
namespace {

TEST(Decibels, SliderLevelsMapToDecibelsAndBack) {
  struct Case {
    float level;
    float decibels;
    float gain;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The decibels are 20 * log10(level), so 0.5 gives about -6.02 and 0.1 gives -20. Level 0.0001
  // already sits on the silence floor, which converts to gain 0, and levels above 1 are held at 0
  // dB.
  for (Case c : {Case{1.0f, 0.0f, 1.0f}, Case{0.5f, -6.0206f, 0.5f}, Case{0.1f, -20.0f, 0.1f},
                 Case{0.01f, -40.0f, 0.01f}, Case{0.0001f, kSilenceDecibels, 0.0f},
                 Case{0.0f, kSilenceDecibels, 0.0f}, Case{-1.0f, kSilenceDecibels, 0.0f},
                 Case{nan, kSilenceDecibels, 0.0f}, Case{2.0f, 0.0f, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    const float db = LevelToDecibels(c.level);
    EXPECT_NEAR(db, c.decibels, 1e-3f);
    EXPECT_FALSE(std::isnan(db));
    EXPECT_NEAR(DecibelsToGain(db), c.gain, 1e-5f);
  }
  EXPECT_EQ(DecibelsToGain(-std::numeric_limits<float>::infinity()), 0.0f);
  EXPECT_EQ(DecibelsToGain(nan), 0.0f);
  // Positive decibels amplify: the cap at full level belongs to LevelToDecibels, not to this
  // direction.
  EXPECT_NEAR(DecibelsToGain(6.0206f), 2.0f, 1e-4f);
}

TEST(Mixer, ExposesMusicAndSoundAndRoutesItsGroups) {
  AudioMixer mixer;
  ASSERT_TRUE(mixer.GetFloat("Music"));
  ASSERT_TRUE(mixer.GetFloat("Sound"));
  EXPECT_FALSE(mixer.GetFloat("Voices"));
  // Setting an unknown parameter fails and does not create it.
  EXPECT_FALSE(mixer.SetFloat("Voices", -3.0f));

  const MixerGroupId music = *mixer.FindGroup("Music");
  const MixerGroupId sound = *mixer.FindGroup("Sound");
  const MixerGroupId ui = *mixer.FindGroup("UI");
  const MixerGroupId master = *mixer.FindGroup("Master");
  EXPECT_TRUE(master);  // a group like any other; none plays through it
  // The default id also reports the name Master, yet it is not the id that FindGroup returns for
  // that name.
  EXPECT_NE(master, MixerGroupId{});
  EXPECT_EQ(mixer.GroupName(MixerGroupId{}), "Master");
  EXPECT_FALSE(mixer.FindGroup("Ambience"));

  // -20 dB is 10^(-20 / 20), a gain of 0.1.
  EXPECT_TRUE(mixer.SetFloat("Music", -20.0f));
  EXPECT_TRUE(mixer.SetFloat("Sound", LevelToDecibels(0.0f)));
  EXPECT_NEAR(mixer.GroupGain(music), 0.1f, 1e-6f);
  EXPECT_EQ(mixer.GroupGain(sound), 0.0f);
  EXPECT_EQ(mixer.GroupGain(ui), 0.0f) << "UI follows the Sound parameter";
  EXPECT_EQ(mixer.GroupGain(master), 1.0f);

  // The raw formula at level 0 is minus infinity: still silence, and it reads back finite.
  EXPECT_TRUE(mixer.SetFloat("Music", 20.0f * std::log10(0.0f)));
  EXPECT_EQ(mixer.GroupGain(music), 0.0f);
  EXPECT_EQ(*mixer.GetFloat("Music"), kSilenceDecibels);

  // Adding the group also brings its parameter into being: the same SetFloat name was refused
  // above.
  const MixerGroupId voices = mixer.AddGroup("Voices", "Voices");
  EXPECT_TRUE(mixer.SetFloat("Voices", -6.0206f));
  EXPECT_NEAR(mixer.GroupGain(voices), 0.5f, 1e-4f);
  // The second call names another parameter but gets the first group's id back.
  EXPECT_EQ(mixer.AddGroup("Voices", "Music"), voices) << "an existing group is kept";
}

using MixedSources = test::SimulatedAudio;

TEST_F(MixedSources, GroupGainScalesSourcesRoutedToIt) {
  AudioMixer& mixer = audio.Mixer();
  AudioSourceId music = audio.CreateSource({.clip = oneSecond, .volume = 0.8f,
                                            .output = *mixer.FindGroup("Music")});
  AudioSourceId effect = audio.CreateSource({.clip = oneSecond, .volume = 0.5f,
                                             .output = *mixer.FindGroup("Sound")});
  AudioSourceId plain = audio.CreateSource({.clip = oneSecond, .volume = 0.5f});

  mixer.SetFloat("Music", LevelToDecibels(0.5f));
  mixer.SetFloat("Sound", LevelToDecibels(0.0f));
  // A frame of zero length updates the sources without moving playback. Music then plays at 0.8 *
  // 0.5 = 0.4, while the source without an output group keeps its 0.5.
  audio.Advance(0.0f);
  EXPECT_NEAR(audio.EffectiveGain(music), 0.4f, 1e-4f);
  EXPECT_EQ(audio.EffectiveGain(effect), 0.0f);
  EXPECT_FLOAT_EQ(audio.EffectiveGain(plain), 0.5f);
  EXPECT_FLOAT_EQ(audio.Volume(music), 0.8f) << "the source's own volume is untouched";

  // Rerouting shows in the gain with no frame in between: 0.5 * 0.5 = 0.25.
  audio.SetOutput(plain, *mixer.FindGroup("Music"));
  EXPECT_NEAR(audio.EffectiveGain(plain), 0.25f, 1e-4f);
}

}  // namespace
}  // namespace wm
