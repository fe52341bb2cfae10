/*
 * Checks that audio clips survive a trip through a WAV file and that unusable samples, files and
 * paths are turned away in the expected manner. Tests write real files into a scratch folder, some
 * damaged byte by byte, then read them back directly or through a cache rooted at that folder. The
 * two routes fail differently: the direct loader logs an error and returns an empty reference,
 * while the cache throws ContentError for broken content or a path leading outside, and gives a
 * logged empty result for a file that is merely absent.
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

// Gives a test its own scratch folder, named after the running test so that two tests of this
// fixture do not share files. Only that folder is removed at the end; whatever a test puts beside
// it must be deleted by the test itself.
class ClipFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(::testing::TempDir()) /
          ("wm_audio_clips_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Leftovers of an interrupted run would otherwise still be there, and a stale file could
    // satisfy a load that should fail.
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
    // Half the rate gives exactly 0.5 s, e.g. 22050 / 2 = 11025 frames. The sample count is frames
    // times channels, so the 16000 Hz stereo case holds 8000 frames in 16000 samples.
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
      // An assertion, so that a clip of the wrong format ends the test before its float samples
      // are indexed.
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

  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // load.
  std::ofstream(dir / "Garbage.wav") << "RIFF? not really a sound file at all";
  EXPECT_FALSE(LoadAudioClip(dir / "Garbage.wav"));
  EXPECT_TRUE(log.Has(AudioLogLevel::Error, "Garbage.wav")) << log.All();

  std::ofstream(dir / "Empty.wav").flush();
  EXPECT_FALSE(LoadAudioClip(dir / "Empty.wav"));
  // The capture spans all three loads, so this total means one error per failed file, the empty
  // one included.
  EXPECT_EQ(log.Count(AudioLogLevel::Error), 3u) << log.All();
}

TEST(AudioClipSamples, ShapesThatMakeNoClipAreRejected) {
  LogCapture log;
  EXPECT_FALSE(AudioClip::FromSamples("empty", std::vector<std::int16_t>{}, 22050, 1));
  EXPECT_FALSE(AudioClip::FromSamples("surround", std::vector<std::int16_t>(60), 22050, 6));
  // Five samples in two channels would be two and a half frames.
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
  EXPECT_EQ(byName, byFile);
  EXPECT_EQ(cache.Size(), 1u);

  LogCapture log;
  EXPECT_FALSE(cache.Load("Gong"));
  // The failed load must leave no entry behind.
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_TRUE(log.Has(AudioLogLevel::Error, "Gong")) << log.All();

  // A failure is not remembered: the file appearing later loads.
  ASSERT_TRUE(SaveAudioClipWav(*tone, dir / "Gong.wav"));
  EXPECT_TRUE(cache.Load("Gong"));

  // Clip names come from content: they stay inside the clip folder.
  ASSERT_TRUE(SaveAudioClipWav(*tone, dir.parent_path() / "Outside.wav"));
  // The file outside really exists, so the first two spellings, a climb and an absolute path,
  // cannot fail just for want of a file. The third has an empty path component.
  for (const std::string& path : {std::string("../Outside"), (dir.parent_path() / "Outside.wav").string(), std::string("a//b")})
    EXPECT_THROW(cache.Load(path), ContentError) << path;
  std::filesystem::remove(dir.parent_path() / "Outside.wav");
}

// A sound file that is there but cut short or lying in its header is broken content naming the
// file and the chunk, not a clip that plays shorter or silent; one that leads out of the clip
// folder through a link is refused.
TEST_F(ClipFiles, ADamagedOrLyingWavIsAContentErrorThroughTheCache) {
  ASSERT_TRUE(SaveAudioClipWav(*test::MakeTone("Bell", 0.5f), dir / "Bell.wav"));
  std::string good;
  {
    std::ifstream in(dir / "Bell.wav", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t data = good.find("data");
  ASSERT_NE(data, std::string::npos);
  // Writes a little-endian 32-bit value, as RIFF stores its sizes. The string is taken by value,
  // so the good bytes stay intact for the next case.
  auto put32 = [](std::string s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xff);
    return s;
  };
  std::string noData = good;
  noData.replace(data, 4, "junk");
  struct Case {
    const char* what;
    std::string bytes;
    std::string says;
  } cases[] = {
      {"data cut short", good.substr(0, data + 8 + 100), "the RIFF header says"},
      {"data cut short, RIFF size mended", put32(good.substr(0, data + 8 + 100), 4, uint32_t(data + 100)),
       "chunk 'data' at byte " + std::to_string(data) + " says"},
      {"absurd chunk size", put32(good, data + 4, 0xfffffff0u), "says 4294967280 bytes"},
      {"absurd RIFF size", put32(good, 4, 0x7ffffff0u), "the RIFF header says 2147483640 bytes"},
      {"no data chunk", noData, "no 'data' chunk"},
  };
  AudioClipCache cache(dir);
  for (const Case& c : cases) {
    std::ofstream(dir / "Broken.wav", std::ios::binary) << c.bytes;
    try {
      cache.Load("Broken");
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("Broken.wav"), std::string::npos) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
    }
  }
  EXPECT_TRUE(cache.Load("Bell"));
  // Inside the folder by its spelling, outside by where it leads.
  ASSERT_TRUE(SaveAudioClipWav(*test::MakeTone("Far", 0.5f), dir.parent_path() / "Far.wav"));
  std::filesystem::create_symlink(dir.parent_path() / "Far.wav", dir / "Near.wav");
  EXPECT_THROW(cache.Load("Near"), ContentError);
  std::filesystem::remove(dir.parent_path() / "Far.wav");
}

}  // namespace
}  // namespace wm
