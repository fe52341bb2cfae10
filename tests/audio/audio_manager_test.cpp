// The manager as a service: mixer levels, one instance, a missing table.
#include <cmath>

#include "audio_manager_fixture.hpp"
#include "platform/audio/decibels.hpp"
#include "platform/io/data_folder.hpp"

namespace {

// One case: two stored linear levels and the mixer values expected from them as 20 * log10(level).
// So 0.1 gives -20 dB, 0.5 gives -6.0206 dB and 1 gives 0 dB; level 0 has no logarithm and maps to
// kSilenceDecibels.
struct Levels {
  float music, sound;  // stored
  float musicDb, soundDb;
};

// The two groups at different levels in every case, so neither can read the other's.
TEST_F(AudioManagerTest, StoredLevelsSetTheMixerInDecibels) {
  for (Levels l : {Levels{1.0f, 0.1f, 0.0f, -20.0f}, Levels{0.5f, 1.0f, -6.0206f, 0.0f},
                   Levels{0.1f, 0.0f, -20.0f, wm::kSilenceDecibels}, Levels{0.0f, 0.5f, wm::kSilenceDecibels, -6.0206f}}) {
    SCOPED_TRACE(testing::Message() << l.music << " / " << l.sound);
    // Each case gets its own world, which ends with the iteration and takes its manager along; a
    // manager left over would make the next one a discarded second instance.
    wm::test::TestWorld world;
    // Both levels are stored before the manager exists, so creation and the first frame find this
    // case's values.
    wm::Preferences::SetFloat("CurrentMusic", l.music);
    wm::Preferences::SetFloat("CurrentSound", l.sound);
    AudioManager& m = world.Create("AudioManager").AddComponent<AudioManager>();
    world.Step();
    EXPECT_NEAR(*m.GetAudioMixer().GetFloat("Music"), l.musicDb, 1e-3f);
    EXPECT_NEAR(*m.GetAudioMixer().GetFloat("Sound"), l.soundDb, 1e-3f);
    EXPECT_FLOAT_EQ(AudioManager::currentMusic, l.music);
    EXPECT_FLOAT_EQ(AudioManager::currentSound, l.sound);
  }
}

TEST_F(AudioManagerTest, MissingLevelsDefaultToHalf) {
  AudioManager& m = MakeManager();
  EXPECT_FLOAT_EQ(AudioManager::currentMusic, 0.5f);
  EXPECT_FLOAT_EQ(AudioManager::currentSound, 0.5f);
  EXPECT_NEAR(*m.GetAudioMixer().GetFloat("Music"), -6.0206f, 1e-3f);
  AudioManager::PlaySound("AmbienceSound", false, false);
  // -6.0206 dB is a factor of 0.5, so the gain heard is the entry's own volume times the stored
  // music level.
  EXPECT_NEAR(System().EffectiveGain(SourceOf("AmbienceSound").Id()), Entry("AmbienceSound").volume * 0.5f, 1e-3f);
}

TEST_F(AudioManagerTest, ASecondManagerIsDiscardedWithoutTouchingTheTable) {
  AudioManager& first = MakeManager();
  wm::AudioSource* menuSource = Entry("AmbienceSound").source.Get();
  wm::GameObject& copy = w.Create("AudioManager (2)");
  copy.AddComponent<AudioManager>();
  EXPECT_EQ(AudioManager::Instance(), &first);
  // An unchanged pointer shows that the second manager did not bind new sources into the shared
  // table.
  EXPECT_EQ(Entry("AmbienceSound").source.Get(), menuSource);
  // The extra object goes away with the frame, so it is looked up only after a step.
  w.Step();
  EXPECT_EQ(w->Find("AudioManager (2)"), nullptr);
}

TEST_F(AudioManagerTest, WithoutTheTableNothingIsFoundAndNothingPlays) {
  wm::test::TempFolder empty;
  // The folder is switched and the cache cleared before the manager is made, as a table cached
  // earlier would still be found.
  wm::AssetFolder::Set(empty.Path());
  wm::Resources::ClearCache();
  AudioManager& m = MakeManager();
  // The asset folder is process-wide and the fixture's destructor does not restore it, so it is
  // set back here for later tests.
  wm::AssetFolder::Set(std::string(WM_SOURCE_DIR) + "/assets");
  wm::Resources::ClearCache();

  EXPECT_EQ(AudioManager::audioData, nullptr);
  EXPECT_EQ(AudioManager::findSound("AmbienceSound"), nullptr);
  AudioManager::PlaySound("BossLaugh", false, false);
  AudioManager::PauseAllSound();
  AudioManager::StopAllMusic();
  EXPECT_TRUE(m.oneshotSources.empty());
}

TEST_F(AudioManagerTest, DestroyedManagerLeavesNoTableBehind) {
  AudioManager& m = MakeManager();
  // Music is started first so that playingMusic is set and its null check after the destruction
  // proves something.
  AudioManager::PlaySound("AmbienceSound", false, false);
  wm::Destroy(&m.GetGameObject());
  w.Step();
  EXPECT_EQ(AudioManager::audioData, nullptr);
  EXPECT_EQ(AudioManager::playingMusic, nullptr);
  AudioManager::PlaySound("AmbienceSound", true, true);  // safe, does nothing
  GameHooks::Get().pauseAllSound();
}

}  // namespace
