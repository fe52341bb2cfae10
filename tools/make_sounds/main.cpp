// Builds every clip of the game from noise, tones and envelopes into assets/audio/*.wav
// (mono, 16-bit) and writes assets/audio/clips.json, the list the sound table is made from.
//
//   make_sounds [output folder]      (default: the source tree's assets/audio/)
//
// Output is repeatable: the same build gives the same files, except the two spoken lines,
// which come from espeak-ng when it is installed and from the formant voice otherwise.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_clip_cache.hpp"
#include "recipes.hpp"
#include "speech.hpp"

namespace {

using namespace sounds;

enum class Kind { Music, Sound, UISound };

// The text goes into the manifest's "kind" field, so changing it changes what readers of
// clips.json see.
const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Music: return "Music";
    case Kind::Sound: return "Sound";
    case Kind::UISound: return "UISound";
  }
  // Reached only by a value outside the enum; there is no default case, so a compiler can warn
  // when a new kind is left out of the switch.
  return "?";
}

// A sample rate carries frequencies up to half its value: 11025 Hz here, against 8000 Hz for the
// beds.
constexpr float kEffectRate = 22050;
constexpr float kBedRate = 16000;  // beds are dark; the lower rate keeps them small

// One row of the build table. The rate is handed to `make` and also stamped on the finished clip,
// so a recipe must render at the rate it is given or it will play at the wrong speed and pitch.
struct ClipRecipe {
  const char* name;  // the sound-table name
  const char* file;
  Kind kind;
  // Only reported, in the manifest and the printout. It changes no samples, so a recipe marked as
  // looping has to make its own end meet its start.
  bool loop;
  float rate;
  // The target given to Normalize. Levels inside a recipe therefore set the balance of its layers,
  // while the loudness of the finished clip is set here.
  float peak;  // loudness relative to the other clips
  Samples (*make)(float rate);
};

// Clips are built, and listed in the manifest, in the order of these rows. Keep the file names
// distinct: a second row with the same file would overwrite the WAV of the first.
const ClipRecipe kClips[] = {
    // Music and ambience beds.
    {"AmbienceSound", "AmbienceSound.wav", Kind::Music, true, kBedRate, 0.5f, MakeMenuAmbience},
    {"Gameplay AmbienceSound", "GameplayAmbienceSound.wav", Kind::Music, true, kBedRate, 0.5f, MakeGameplayAmbience},
    {"BossChase2", "BossChase2.wav", Kind::Music, true, kBedRate, 0.7f, MakeBossChase},
    {"CarWalkAmbienceSound", "CarWalkAmbienceSound.wav", Kind::Music, true, kBedRate, 0.5f, MakeCarWalkAmbience},
    {"HomeWalkAmbienceSoundNew", "HomeWalkAmbienceSoundNew.wav", Kind::Music, true, kBedRate, 0.5f,
     MakeHomeWalkAmbience},
    {"AmbienceHall", "AmbienceHall.wav", Kind::Sound, true, kBedRate, 0.45f, MakeHallAmbience},
    {"AmbienceCellar", "AmbienceCellar.wav", Kind::Sound, true, kBedRate, 0.45f, MakeCellarAmbience},
    // The boss and other voices.
    {"BossLaugh", "BossLaugh.wav", Kind::Sound, false, kEffectRate, 0.9f, MakeBossLaugh},
    {"BossWhisper", "BossWhisper.wav", Kind::Sound, false, kEffectRate, 0.8f, MakeBossWhisper},
    {"BossHowl", "BossHowl.wav", Kind::Sound, false, kEffectRate, 0.9f, MakeBossHowl},
    {"MotherCallDaughter", "MotherCallDaughter.wav", Kind::Sound, false, kEffectRate, 0.8f, MakeMotherCallDaughter},
    {"DollLaugh", "DollLaugh.wav", Kind::Sound, false, kEffectRate, 0.7f, MakeDollLaugh},
    {"DollCry", "DollCry.wav", Kind::Sound, false, kEffectRate, 0.7f, MakeDollCry},
    {"DollSing", "DollSing.wav", Kind::Sound, false, kEffectRate, 0.6f, MakeDollSing},
    // Doors, steps and the house.
    {"DoorOpenClose", "DoorOpenClose.wav", Kind::Sound, false, kEffectRate, 0.85f, MakeDoorOpenClose},
    {"DoorCreak", "DoorCreak.wav", Kind::Sound, false, kEffectRate, 0.8f, MakeDoorCreak},
    {"DoorLock", "DoorLock.wav", Kind::Sound, false, kEffectRate, 0.85f, MakeDoorLock},
    {"StoneDoor", "StoneDoor.wav", Kind::Sound, false, kEffectRate, 0.9f, MakeStoneDoor},
    {"PlayerWalk", "PlayerWalk.wav", Kind::Sound, false, kEffectRate, 0.6f, MakePlayerWalk},
    {"ZombieStep", "ZombieStep.wav", Kind::Sound, false, kEffectRate, 0.7f, MakeZombieStep},
    {"Lighter", "Lighter.wav", Kind::Sound, false, kEffectRate, 0.7f, MakeLighter},
    {"ElectricBoxCut", "ElectricBoxCut.wav", Kind::Sound, false, kEffectRate, 0.8f, MakeElectricBoxCut},
    {"IntroCutscene_Crash", "IntroCutscene_Crash.wav", Kind::Sound, false, kEffectRate, 0.95f, MakeCarCrash},
    // Things dropped or broken.
    {"DropHammer", "DropHammer.wav", Kind::Sound, false, kEffectRate, 0.9f, MakeDropHammer},
    {"DropWrench", "DropWrench.wav", Kind::Sound, false, kEffectRate, 0.85f, MakeDropWrench},
    {"DropWood", "DropWood.wav", Kind::Sound, false, kEffectRate, 0.8f, MakeDropWood},
    {"DropKeys", "DropKeys.wav", Kind::Sound, false, kEffectRate, 0.7f, MakeDropKeys},
    {"DropToy", "DropToy.wav", Kind::Sound, false, kEffectRate, 0.7f, MakeDropToy},
    {"DropMetalCan", "DropMetalCan.wav", Kind::Sound, false, kEffectRate, 0.85f, MakeDropMetalCan},
    {"BrokenMirror", "BrokenMirror.wav", Kind::Sound, false, kEffectRate, 0.9f, MakeBrokenMirror},
    // Toys.
    {"MusicBox", "MusicBox.wav", Kind::Sound, true, kEffectRate, 0.6f, MakeMusicBox},
    {"RabbitDoll", "RabbitDoll.wav", Kind::Sound, false, kEffectRate, 0.7f, MakeRabbitDoll},
    {"SnowGlobe", "SnowGlobe.wav", Kind::Sound, false, kEffectRate, 0.65f, MakeSnowGlobe},
    // Interface and the scare stinger.
    {"ButtonClick", "ButtonClick.wav", Kind::UISound, false, kEffectRate, 0.6f, MakeButtonClick},
    {"ButtonNotify", "ButtonNotify.wav", Kind::UISound, false, kEffectRate, 0.6f, MakeButtonNotify},
    {"ButtonStart", "ButtonStart.wav", Kind::UISound, false, kEffectRate, 0.75f, MakeButtonStart},
    {"JumpScare", "JumpScare.wav", Kind::Sound, false, kEffectRate, 0.95f, MakeJumpScare},
};

std::vector<std::int16_t> ToPcm16(const Samples& s, float peak) {
  Samples scaled = s;
  Normalize(scaled, peak);
  std::vector<std::int16_t> pcm(scaled.size());
  for (std::size_t i = 0; i < scaled.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(scaled[i], -1.0f, 1.0f) * 32767.0f));
  return pcm;
}

}  // namespace

// Stops with exit code 1 at the first clip that is silent or cannot be made or saved. WAVs written
// before that stay in the folder, and clips.json is left untouched because it is written after the
// loop.
int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? std::filesystem::path(argv[1]) : wm::DefaultAudioFolder();
  std::filesystem::create_directories(folder);
  if (!SpeechAvailable()) std::cout << "espeak-ng not found: spoken lines use the formant voice\n";

  // The ordered variant keeps keys in the order they are added; the plain json type would sort
  // them by name. This keeps the file easy to read and its diffs small.
  nlohmann::ordered_json manifest;
  manifest["about"] = "Clips made by tools/make_sounds; name is the sound-table name.";
  manifest["clips"] = nlohmann::ordered_json::array();
  std::uintmax_t totalBytes = 0;
  for (const ClipRecipe& recipe : kClips) {
    Samples samples = recipe.make(recipe.rate);
    // Tested before conversion, since normalising a buffer this quiet would only blow up rounding
    // residue. The empty test comes first so that Peak is asked only about buffers that hold
    // samples.
    if (samples.empty() || Peak(samples) < 1e-6f) {
      std::cerr << "make_sounds: " << recipe.name << " came out silent\n";
      return 1;
    }
    // The last argument is the channel count: the recipes render mono. The rates in the table are
    // whole numbers, so the cast to int loses nothing.
    wm::ClipRef clip = wm::AudioClip::FromSamples(recipe.name, ToPcm16(samples, recipe.peak),
                                                  static_cast<int>(recipe.rate), 1);
    const std::filesystem::path file = folder / recipe.file;
    // A missing clip is caught first, before it is dereferenced for saving.
    if (!clip || !wm::SaveAudioClipWav(*clip, file)) return 1;
    totalBytes += std::filesystem::file_size(file);
    // The list of key and value pairs becomes one JSON object. The length comes from the finished
    // clip, not from the recipe, and is rounded to hundredths: 1.456 s is listed as 1.46.
    manifest["clips"].push_back({{"name", recipe.name},
                                 {"file", recipe.file},
                                 {"kind", KindName(recipe.kind)},
                                 {"loop", recipe.loop},
                                 {"seconds", std::round(clip->Length() * 100.0) / 100.0}});
    std::printf("%-26s %-8s %6.2f s%s\n", recipe.name, KindName(recipe.kind), clip->Length(), recipe.loop ? "  loop" : "");
  }
  // Written once the loop is through, so a new manifest never lists a partial set. The temporary
  // stream flushes and closes at the end of this statement.
  std::ofstream(folder / "clips.json") << manifest.dump(2) << "\n";
  std::printf("%zu clips, %.2f MB in %s\n", std::size(kClips), totalBytes / 1e6, folder.c_str());
  return 0;
}
