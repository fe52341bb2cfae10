// The gameplay music starts when its component's object becomes active.
#include "audio/audio_background_game_play.hpp"
#include "audio_manager_fixture.hpp"

namespace {

constexpr const char* kMenu = "AmbienceSound";
constexpr const char* kGameplay = "Gameplay AmbienceSound";

TEST_F(AudioManagerTest, BackgroundCrossFadesFromTheMenuMusicWhenActivated) {
  MakeManager();
  AudioManager::PlaySound(kMenu, false, false);
  wm::GameObject& music = w.Create("BackgroundMusic");
  music.SetActive(false);
  // The component is added while its object is inactive, and the step gives it one frame in which
  // a start tied to creation rather than activation would show.
  music.AddComponent<AudioBackgroundGamePlay>();
  w.Step();
  EXPECT_FALSE(SourceOf(kGameplay).isPlaying()) << "nothing while inactive";

  music.SetActive(true);
  EXPECT_TRUE(SourceOf(kGameplay).isPlaying());
  EXPECT_EQ(AudioManager::playingMusic, &Entry(kGameplay));
  EXPECT_FLOAT_EQ(SourceOf(kGameplay).Volume(), 0.0f) << "fades in";
  EXPECT_TRUE(SourceOf(kMenu).isPlaying()) << "the menu music fades out, not cut";
  // The extra 0.2 s is two of the fixture's 0.1 s frames, so both fades have reached their end
  // values before the exact comparisons.
  w.StepSeconds(Entry(kGameplay).fadeTime + 0.2f);
  EXPECT_FALSE(SourceOf(kMenu).isPlaying());
  EXPECT_FLOAT_EQ(SourceOf(kGameplay).Volume(), 1.0f);
}

TEST_F(AudioManagerTest, BackgroundLeavesPlayingMusicAloneAndRestartsStoppedMusic) {
  MakeManager();
  wm::GameObject& music = w.Create("BackgroundMusic");
  music.AddComponent<AudioBackgroundGamePlay>();
  w.StepSeconds(3);
  wm::AudioSource& gameplay = SourceOf(kGameplay);
  float time = gameplay.Time();
  // With the position past 2.5 s, a restart during the toggle would show as a time near zero.
  ASSERT_GT(time, 2.5f);
  music.SetActive(false);
  music.SetActive(true);
  EXPECT_FLOAT_EQ(gameplay.Time(), time) << "not restarted";
  EXPECT_FLOAT_EQ(gameplay.Volume(), 1.0f) << "not re-faded";

  // Stopping leaves the entry remembered in playingMusic, so the next activation must go by
  // whether the source is playing, not by which music was last current.
  AudioManager::StopAllMusic();
  music.SetActive(false);
  music.SetActive(true);
  EXPECT_TRUE(gameplay.isPlaying()) << "every activation asks again";
}

}  // namespace
