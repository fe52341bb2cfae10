// The sound table asset: every name the game asks for, of the kind it is asked as.
#include <fstream>

#include "audio/sound_name_constant.hpp"
#include "audio_manager_fixture.hpp"

namespace {

// A name the game asks for and the kind its entry must have. The kind decides how a request is
// played: a positioned request for an entry marked as Music plays nothing, so a wrong kind in the
// table would silence the sound without an error.
struct Requested {
  const char* name;
  SoundType kind;
};

// Music is requested through the general play, positioned and bound plays need effects.
const Requested kRequested[] = {
    {"AmbienceSound", SoundType::Music},          {"Gameplay AmbienceSound", SoundType::Music},
    {"CarWalkAmbienceSound", SoundType::Music},   {"HomeWalkAmbienceSoundNew", SoundType::Music},
    {"BossChase2", SoundType::Music},             {"ButtonNotify", SoundType::UISound},
    {"BossLaugh", SoundType::Sound},              {"BossWhisper", SoundType::Sound},
    {"DoorLock", SoundType::Sound},               {"DoorOpenClose", SoundType::Sound},
    {"DropWrench", SoundType::Sound},             {"DropHammer", SoundType::Sound},
    {"BrokenMirror", SoundType::Sound},           {"PlayerWalk", SoundType::Sound},
    {"MotherCallDaughter", SoundType::Sound},     {SoundNameConstant::CUTSCENE_SCRASH, SoundType::Sound},
    {SoundNameConstant::STONE_DOOR, SoundType::Sound},
};

TEST_F(AudioManagerTest, EveryRequestedNameIsInTheTableWithItsKindAndClip) {
  MakeManager();
  for (const Requested& r : kRequested) {
    SCOPED_TRACE(r.name);
    Sound* s = AudioManager::findSound(r.name);
    // A missing name ends the test here, since the entry is dereferenced below; the trace tells
    // which name it was.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->soundType, r.kind);
    EXPECT_NE(w->GetSystem<wm::AudioEngineSystem>().Clips().Load(s->clip), nullptr);
  }
  EXPECT_EQ(AudioManager::findSound("NoSuchSound"), nullptr);
  EXPECT_EQ(AudioManager::findSound("bosslaugh"), nullptr) << "names compare exactly";
  EXPECT_EQ(AudioManager::findSound(""), nullptr) << "the table has no entry with an empty name";
}

TEST_F(AudioManagerTest, EveryListButGameSoundGetsItsOwnConfiguredSource) {
  AudioManager& m = MakeManager();
  const AudioData& data = *AudioManager::audioData;
  // gameSound is left out because its effects play from the pool or on a source the caller brings.
  for (const auto* list : {&data.homeScene, &data.backGround, &data.roomSounds, &data.uiSound})
    for (const Sound& s : *list) {
      SCOPED_TRACE(s.name);
      wm::AudioSource* src = s.source.Get();
      ASSERT_NE(src, nullptr);
      // The sources sit on the manager's own object, unlike pooled ones, which get child objects.
      EXPECT_EQ(&src->GetGameObject(), &m.GetGameObject());
      ASSERT_NE(src->Clip(), nullptr);
      EXPECT_EQ(src->Clip()->Name(), s.clip);
      EXPECT_FLOAT_EQ(src->Volume(), s.volume);
      EXPECT_EQ(src->Loop(), s.isLoop);
      // The group is looked up by the name in the entry, so a misspelt group in the table fails
      // here.
      EXPECT_EQ(System().Output(src->Id()), *System().Mixer().FindGroup(s.audioMixerGroup));
      EXPECT_FALSE(src->isPlaying()) << "nothing plays on creation";
    }
  // A source here before any play would mean that the manager had configured the list it should
  // leave to callers.
  for (const Sound& s : data.gameSound) EXPECT_EQ(s.source.Get(), nullptr) << s.name;
}

TEST_F(AudioManagerTest, EveryClipOfTheClipListSitsInTheTableOnce) {
  MakeManager();
  const AudioData& data = *AudioManager::audioData;
  // The total is compared with the clip list and then each clip is looked up by name. Given
  // distinct clip names, equal totals with every name found leave no room for a duplicate or an
  // extra entry.
  size_t entries = 0;
  for (const auto* list : {&data.homeScene, &data.backGround, &data.roomSounds, &data.gameSound, &data.uiSound})
    entries += list->size();
  auto clips = wm::Json::parse(std::ifstream(std::string(WM_SOURCE_DIR) + "/assets/audio/clips.json"));
  EXPECT_EQ(entries, clips["clips"].size());
  for (const auto& c : clips["clips"]) {
    Sound* s = AudioManager::findSound(c["name"].get<std::string>());
    ASSERT_NE(s, nullptr) << c["name"];
    // The kind is compared as a number, so this relies on the enum order Music 0, Sound 1,
    // interface sound 2. Any other word in the clip list counts as 2.
    EXPECT_EQ(static_cast<int>(s->soundType), c["kind"] == "Music" ? 0 : c["kind"] == "Sound" ? 1 : 2) << s->name;
    EXPECT_EQ(s->isLoop, c["loop"].get<bool>()) << s->name;
  }
}

}  // namespace
