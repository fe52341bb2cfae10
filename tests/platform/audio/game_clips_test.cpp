// The clips in assets/audio/ as the game will load them: every manifest entry loads, has the
// shape the builder promises, and loops without a click; every name the game asks for is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_clip_cache.hpp"

namespace wm {
namespace {

nlohmann::json ReadManifest() {
  std::ifstream in(DefaultAudioFolder() / "clips.json");
  // With exceptions off, a missing or malformed file gives a discarded value instead of a throw.
  // That value is not an object, which is how the test below can report it with a clear message.
  return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

TEST(GameClips, EveryManifestEntryLoadsWithItsStatedShape) {
  const nlohmann::json manifest = ReadManifest();
  ASSERT_TRUE(manifest.is_object()) << "assets/audio/clips.json is missing or not JSON";
  const auto& clips = manifest.at("clips");
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(clips.empty());
  std::set<std::string> kinds{"Music", "Sound", "UISound"};
  std::uintmax_t bytes = 0;
  for (const auto& entry : clips) {
    const std::string name = entry.at("name");
    SCOPED_TRACE(name);
    const std::filesystem::path file = DefaultAudioFolder() / entry.at("file").get<std::string>();
    ClipRef clip = LoadAudioClip(file);
    // The clip is dereferenced below, so the first file that does not load ends the test.
    ASSERT_TRUE(clip);
    bytes += std::filesystem::file_size(file);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Format(), SampleFormat::Int16);
    EXPECT_TRUE(clip->SampleRate() == 22050 || clip->SampleRate() == 16000) << clip->SampleRate();
    // The 0.01 s of slack is about 220 samples at 22050 Hz and 160 at 16000 Hz.
    EXPECT_NEAR(clip->Length(), entry.at("seconds").get<float>(), 0.01f);
    EXPECT_TRUE(kinds.count(entry.at("kind").get<std::string>()));
    const bool loop = entry.at("loop");
    // Five seconds is the border between loops and single sounds; a clip of exactly 5.0 s passes
    // as either.
    if (loop) {
      EXPECT_GE(clip->Length(), 5.0f) << "a loop this short would be heard repeating";
    } else {
      EXPECT_LE(clip->Length(), 5.0f);
    }
  }
  // The limit is on the sum of the file sizes on disk. For scale, raw 16-bit mono at 22050 Hz
  // takes 44,100 bytes a second, so 6,000,000 bytes would hold about 136 s.
  EXPECT_LT(bytes, 6'000'000u) << "the clips should stay small";
}

TEST(GameClips, LoopsJoinWithoutAClick) {
  const nlohmann::json manifest = ReadManifest();
  int loops = 0;
  for (const auto& entry : manifest.at("clips")) {
    if (!entry.at("loop").get<bool>()) continue;
    ++loops;
    SCOPED_TRACE(entry.at("name").get<std::string>());
    ClipRef clip = LoadAudioClip(DefaultAudioFolder() / entry.at("file").get<std::string>());
    ASSERT_TRUE(clip);
    auto s = clip->Int16Samples();
    std::vector<int> steps;
    // The samples are widened to int before subtracting, so even a jump from -32768 to 32767 does
    // not overflow.
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    // Puts the step at the 99.9% rank in its place without sorting the rest. A 5 s loop at 22050
    // Hz has 110,249 steps, so index 110,138 is picked and 110 steps rank above it. The jump at
    // the seam is thus measured against the clip's own loud moments, not a fixed limit.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    const int usualLargeStep = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(s.front() - s.back()), usualLargeStep) << "the jump from the end back to the start stands out";
  }
  // Keeps the test from passing because no entry was marked as a loop.
  EXPECT_GE(loops, 5);
}

TEST(GameClips, EverySoundTheGameRequestsByNameIsThere) {
  const nlohmann::json manifest = ReadManifest();
  std::set<std::string> names;
  for (const auto& entry : manifest.at("clips")) names.insert(entry.at("name").get<std::string>());
  // Written out by hand: a name the game starts to ask for is checked once it is added here.
  const char* requested[] = {
      "ButtonNotify", "Gameplay AmbienceSound", "AmbienceSound", "BossChase2", "IntroCutscene_Crash",
      "PlayerWalk", "DoorLock", "StoneDoor", "CarWalkAmbienceSound", "HomeWalkAmbienceSoundNew",
      "DoorOpenClose", "MotherCallDaughter", "BossLaugh", "DropHammer", "BossWhisper", "DropWrench",
      "BrokenMirror"};
  for (const char* name : requested) EXPECT_TRUE(names.count(name)) << name;
}

}  // namespace
}  // namespace wm
