/*
 * Round-trips clips through WAV files in a temporary folder, then feeds the loader, the in-memory
 * builder and the cache input they must refuse. Refusal shows in two ways: an empty ClipRef plus
 * an Error line in the audio log, or, for cache names that leave the clip folder, a thrown
 * ContentError. A LogCapture sees just what is logged during its lifetime, so it is created before
 * the calls whose errors are counted.
 */
#include <gtest/gtest.h>

#include "platform/core/content_error.hpp"

#include <filesystem>
#include <fstream>

#include "audio_test_util.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_clip_cache.hpp"

namespace wm {
namespace {

using test::LogCapture;

class ClipFiles : public ::testing::Test {
 protected:
  // The folder carries the running test's name, so tests in this fixture do not see each other's
  // files. Clearing it first removes what an interrupted run left behind.
  void SetUp() override {
    dir = std::filesystem::path(::testing::TempDir()) /
          ("wm_audio_clips_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
};

TEST_F(ClipFiles, WrittenWavLoadsBackWithItsShape) {
  struct Case {
    const char* name;
    int rate;
    int channels;
    bool isFloat;
  };
  for (Case c : {Case{"mono16", 22050, 1, false}, Case{"stereo16", 16000, 2, false},
                 Case{"monoFloat", 44100, 1, true}}) {
    SCOPED_TRACE(c.name);
    // The rates are even, so the halving is exact and Length can be compared with 0.5. Samples are
    // interleaved: stereo at 16000 Hz has 8000 frames but 16000 samples.
    const std::size_t frames = static_cast<std::size_t>(c.rate / 2);  // half a second
    ClipRef written;
    if (c.isFloat) {
      std::vector<float> s(frames * c.channels, 0.25f);
      written = AudioClip::FromSamples(c.name, std::move(s), c.rate, c.channels);
    } else {
      std::vector<std::int16_t> s(frames * c.channels, 1234);
      written = AudioClip::FromSamples(c.name, std::move(s), c.rate, c.channels);
    }
    ASSERT_TRUE(written);
    std::filesystem::path file = dir / (std::string(c.name) + ".wav");
    ASSERT_TRUE(SaveAudioClipWav(*written, file));

    ClipRef clip = LoadAudioClip(file);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), c.name);
    EXPECT_EQ(clip->SampleRate(), c.rate);
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->FrameCount(), static_cast<std::int64_t>(frames));
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    if (c.isFloat) {
      // Asserted, not expected, so a wrong format ends the test before the sample is indexed.
      ASSERT_EQ(clip->Format(), SampleFormat::Float32);
      EXPECT_FLOAT_EQ(clip->FloatSamples()[0], 0.25f);
    } else {
      ASSERT_EQ(clip->Format(), SampleFormat::Int16);
      EXPECT_EQ(clip->Int16Samples()[0], 1234);
    }
  }
}

TEST_F(ClipFiles, MissingOrCorruptFileLoadsAsNoneAndSaysWhich) {
  LogCapture log;
  EXPECT_FALSE(LoadAudioClip(dir / "Nowhere.wav"));
  EXPECT_TRUE(log.Has(AudioLogLevel::Error, "Nowhere.wav")) << log.All();
  EXPECT_TRUE(log.Has(AudioLogLevel::Error, "no such file")) << log.All();

  std::ofstream(dir / "Garbage.wav") << "RIFF? not really a sound file at all";
  EXPECT_FALSE(LoadAudioClip(dir / "Garbage.wav"));
  EXPECT_TRUE(log.Has(AudioLogLevel::Error, "Garbage.wav")) << log.All();

  // Opening the stream is enough to create a file of zero bytes.
  std::ofstream(dir / "Empty.wav").flush();
  EXPECT_FALSE(LoadAudioClip(dir / "Empty.wav"));
  // The capture spans the whole test, so three means one error for each failed load.
  EXPECT_EQ(log.Count(AudioLogLevel::Error), 3u) << log.All();
}

TEST(AudioClipSamples, ShapesThatMakeNoClipAreRejected) {
  LogCapture log;
  EXPECT_FALSE(AudioClip::FromSamples("empty", std::vector<std::int16_t>{}, 22050, 1));
  // Sixty samples form ten whole frames of six channels, so the channel count alone is the reason
  // for refusal.
  EXPECT_FALSE(AudioClip::FromSamples("surround", std::vector<std::int16_t>(60), 22050, 6));
  // Five samples over two channels would be two and a half frames.
  EXPECT_FALSE(AudioClip::FromSamples("halfFrame", std::vector<std::int16_t>(5), 22050, 2));
  EXPECT_FALSE(AudioClip::FromSamples("noRate", std::vector<float>(10), 0, 1));
  EXPECT_EQ(log.Count(AudioLogLevel::Error), 4u) << log.All();
}

TEST_F(ClipFiles, CacheSharesOneClipPerFileAndFindsTheExtension) {
  ClipRef tone = test::MakeTone("Bell", 0.5f);
  ASSERT_TRUE(SaveAudioClipWav(*tone, dir / "Bell.wav"));
  AudioClipCache cache(dir);

  ClipRef byName = cache.Load("Bell");
  ClipRef byFile = cache.Load("Bell.wav");
  ASSERT_TRUE(byName);
  // Both spellings must give the same clip and share one cache entry.
  EXPECT_EQ(byName, byFile);
  EXPECT_EQ(cache.Size(), 1u);

  LogCapture log;
  EXPECT_FALSE(cache.Load("Gong"));
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_TRUE(log.Has(AudioLogLevel::Error, "Gong")) << log.All();

  // A failure is not remembered: the file appearing later loads.
  ASSERT_TRUE(SaveAudioClipWav(*tone, dir / "Gong.wav"));
  EXPECT_TRUE(cache.Load("Gong"));

  // Clip names come from content: they stay inside the clip folder.
  ASSERT_TRUE(SaveAudioClipWav(*tone, dir.parent_path() / "Outside.wav"));
  // A climb out of the folder, an absolute path and an empty path segment. The first two point at
  // a file that exists, so their exception cannot come from a failed lookup.
  for (const std::string& path : {std::string("../Outside"), (dir.parent_path() / "Outside.wav").string(), std::string("a//b")})
    EXPECT_THROW(cache.Load(path), ContentError) << path;
  // This file lies beside the fixture's folder, where TearDown does not reach.
  std::filesystem::remove(dir.parent_path() / "Outside.wav");
}

}  // namespace
}  // namespace wm
