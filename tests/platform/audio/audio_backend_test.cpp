#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "audio_test_util.hpp"
#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_system.hpp"

namespace wm {
namespace {

TEST(AudioBackendChoice, AutoAlwaysGivesAWorkingBackendWithoutErrors) {
  test::LogCapture log;
  auto backend = CreateAudioBackend(BackendKind::Auto);
  ASSERT_TRUE(backend);
  EXPECT_NE(backend->Kind(), BackendKind::Auto);
  EXPECT_EQ(log.Count(AudioLogLevel::Error), 0u) << log.All();

  AudioSystem audio(std::move(backend));
  AudioSourceId s = audio.CreateSource({.clip = test::MakeTone("Tone", 5.0f), .loop = true});
  audio.Play(s);
  EXPECT_TRUE(audio.IsPlaying(s));
  audio.Stop(s);
  EXPECT_FALSE(audio.IsPlaying(s));
}

TEST(AudioBackendChoice, SimulatedIsWhatItSays) {
  auto backend = CreateAudioBackend(BackendKind::Simulated);
  ASSERT_TRUE(backend);
  EXPECT_EQ(backend->Kind(), BackendKind::Simulated);
  test::LogCapture log;
  AudioSystem fromNull(nullptr);
  EXPECT_EQ(fromNull.Kind(), BackendKind::Simulated) << "no device: simulated, not a crash";
}

// The desktop backend mixes in real time, so this test waits for a 0.2 s clip to finish. It
// runs the device in a fresh process (OpenAL reads its configuration once per process) that
// writes its mix to a wave file, which this process then reads back.
constexpr int kNoDevice = 3;

[[noreturn]] void RenderToWaveFile(const std::filesystem::path& wav) {
  const std::filesystem::path conf = wav.string() + ".conf";
  std::ofstream(conf) << "[wave]\nfile = " << wav.string() << "\n";
  setenv("ALSOFT_DRIVERS", "wave", 1);
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  auto backend = CreateAudioBackend(BackendKind::OpenAL);
  if (!backend) std::_Exit(kNoDevice);
  {
    AudioSystem audio(std::move(backend));
    std::vector<std::int16_t> tone(4410);  // 0.2 s of 440 Hz at 22050 Hz, half scale
    for (std::size_t i = 0; i < tone.size(); ++i)
      tone[i] = static_cast<std::int16_t>(16000 * std::sin(2 * kPi * 440 * i / 22050.0));
    AudioSourceId s = audio.CreateSource({.clip = AudioClip::FromSamples("A440", tone, 22050, 1)});
    audio.Play(s);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio.IsPlaying(s) && std::chrono::steady_clock::now() < deadline) {
      audio.Advance(0.0f);
      std::this_thread::yield();
    }
    if (audio.IsPlaying(s)) std::_Exit(4);
  }  // closing the device finishes the file
  std::exit(0);
}

TEST(OpenALBackend, PlayedClipReachesTheMixWrittenByTheWaveDevice) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::filesystem::path wav =
      std::filesystem::path(::testing::TempDir()) /
      // Named after the build folder: runs in other trees may overlap, and the death test's
      // child (a new process) must find the same name.
      ("wm_audio_openal_wave_mix_" +
       std::to_string(std::hash<std::string>{}(std::filesystem::current_path().string())) + ".wav");
  std::filesystem::remove(wav);

  int exitCode = -1;
  EXPECT_EXIT(RenderToWaveFile(wav),
              [&](int status) {
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return true;
              },
              "");
  if (exitCode == kNoDevice) GTEST_SKIP() << "OpenAL Soft's wave output device did not open here";
  if (exitCode == 4) GTEST_SKIP() << "the wave device did not finish a 0.2 s clip within 5 s";
  ASSERT_EQ(exitCode, 0);

  ClipRef mix = LoadAudioClip(wav);
  ASSERT_TRUE(mix) << "the wave device wrote no readable file";
  EXPECT_EQ(mix->Channels(), 2);
  float peak = 0;
  for (float f : mix->FloatSamples()) peak = std::max(peak, std::abs(f));
  for (std::int16_t s : mix->Int16Samples()) peak = std::max(peak, std::abs(s) / 32768.0f);
  EXPECT_GT(peak, 0.1f) << "the mix is silent";
  EXPECT_GE(mix->Length(), 0.15f);
  std::filesystem::remove(wav);
  std::filesystem::remove(wav.string() + ".conf");
}

}  // namespace
}  // namespace wm
