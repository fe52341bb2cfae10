// Music requests through the general play: cross-fades and the never-restart rule.
#include "audio_manager_fixture.hpp"

namespace {

constexpr const char* kMenu = "AmbienceSound";
constexpr const char* kGameplay = "Gameplay AmbienceSound";

TEST_F(AudioManagerTest, FirstMusicStartsAndFadesInToFullVolume) {
  MakeManager();
  AudioManager::PlaySound(kMenu, true, true);
  wm::AudioSource& menu = SourceOf(kMenu);
  EXPECT_TRUE(menu.isPlaying());
  EXPECT_EQ(AudioManager::playingMusic, &Entry(kMenu));
  EXPECT_FLOAT_EQ(menu.Volume(), 0.0f);
  float fade = Entry(kMenu).fadeTime;
  ASSERT_GT(fade, 0.0f);
  // Halfway through an even rise from 0 to 1 the volume is 0.5; the tolerance allows for time
  // moving in whole 0.1 s frames.
  w.StepSeconds(fade / 2);
  EXPECT_NEAR(menu.Volume(), 0.5f, 0.06f);
  w.StepSeconds(fade);
  EXPECT_FLOAT_EQ(menu.Volume(), 1.0f) << "fade-in targets full volume, not the entry's";
}

TEST_F(AudioManagerTest, RequestingThePlayingMusicChangesNothing) {
  MakeManager();
  AudioManager::PlaySound(kMenu, false, false);
  // A second of play gives a position well away from zero, so a restart would be seen.
  w.StepSeconds(1.0f);
  wm::AudioSource& menu = SourceOf(kMenu);
  float time = menu.Time();
  // All four flag combinations are tried, because the check for music that already plays has to
  // come before either flag is looked at.
  for (bool in : {false, true})
    for (bool out : {false, true}) AudioManager::PlaySound(kMenu, in, out);
  EXPECT_FLOAT_EQ(menu.Time(), time) << "not restarted";
  EXPECT_FLOAT_EQ(menu.Volume(), Entry(kMenu).volume) << "not re-faded";
}

TEST_F(AudioManagerTest, NewMusicWithFadeOutLetsTheOldOneFadeThenStop) {
  MakeManager();
  AudioManager::PlaySound(kMenu, false, false);
  w.Step();
  // Both fades start with this call: the new music rises from silence while the old one falls, so
  // two music sources play at once for a time.
  AudioManager::PlaySound(kGameplay, true, true);
  wm::AudioSource& menu = SourceOf(kMenu);
  wm::AudioSource& gameplay = SourceOf(kGameplay);
  EXPECT_TRUE(gameplay.isPlaying()) << "the new music starts at once";
  EXPECT_EQ(AudioManager::playingMusic, &Entry(kGameplay));

  // The new entry's fadeTime is the measure for the old music's fade-out as well as for its own
  // fade-in.
  float fade = Entry(kGameplay).fadeTime;
  w.StepSeconds(fade / 2);
  EXPECT_TRUE(menu.isPlaying()) << "the old one keeps sounding while it fades";
  EXPECT_LT(menu.Volume(), Entry(kMenu).volume);
  EXPECT_GT(gameplay.Volume(), 0.0f);
  // The second half of the fade plus two frames of margin, after which the old source must be
  // stopped and not just silent.
  w.StepSeconds(fade / 2 + 0.2f);
  EXPECT_FALSE(menu.isPlaying());
  EXPECT_FLOAT_EQ(menu.Volume(), 0.0f);
  EXPECT_FLOAT_EQ(gameplay.Volume(), 1.0f);
}

TEST_F(AudioManagerTest, NewMusicWithoutFadeOutStopsTheOldOneAtOnce) {
  MakeManager();
  AudioManager::PlaySound(kMenu, false, false);
  // Without the fade-out flag the old source stops inside the call, so no step is needed before
  // the checks.
  AudioManager::PlaySound(kGameplay, false, false);
  EXPECT_FALSE(SourceOf(kMenu).isPlaying());
  EXPECT_TRUE(SourceOf(kGameplay).isPlaying());
  EXPECT_FLOAT_EQ(SourceOf(kGameplay).Volume(), Entry(kGameplay).volume) << "no fade-in: the source's own volume";
}

TEST_F(AudioManagerTest, MusicFadedOutEarlierReturnsSilentWithoutFadeIn) {
  MakeManager();
  AudioManager::PlaySound(kMenu, false, false);
  // The menu music fades to 0 and stops, and nothing puts its volume back afterwards.
  AudioManager::PlaySound(kGameplay, false, true);
  w.StepSeconds(Entry(kGameplay).fadeTime + 0.2f);
  // A play without fade-in starts the source at whatever volume it has, here the 0 left by the
  // fade. Music that may have been faded out has to be requested with fade-in to be heard.
  AudioManager::PlaySound(kMenu, false, false);
  EXPECT_TRUE(SourceOf(kMenu).isPlaying());
  EXPECT_FLOAT_EQ(SourceOf(kMenu).Volume(), 0.0f);
}

TEST_F(AudioManagerTest, MusicBeingFadedOutCannotBeTakenBack) {
  MakeManager();
  AudioManager::PlaySound(kMenu, false, false);
  AudioManager::PlaySound(kGameplay, false, true);
  w.Step();
  // A fading source still counts as playing, so the never-restart rule drops this request:
  // playingMusic stays on the gameplay entry and the fade runs on until the menu music stops.
  AudioManager::PlaySound(kMenu, true, true);  // still playing: ignored
  EXPECT_EQ(AudioManager::playingMusic, &Entry(kGameplay));
  w.StepSeconds(Entry(kGameplay).fadeTime + 0.2f);
  EXPECT_FALSE(SourceOf(kMenu).isPlaying());
}

TEST_F(AudioManagerTest, FadesStandStillWhileTheGameIsPaused) {
  MakeManager();
  AudioManager::PlaySound(kMenu, true, true);
  w.StepSeconds(0.5f);
  float reached = SourceOf(kMenu).Volume();
  // Fades advance with scaled time, so at scale 0 five seconds of frames add nothing to the volume
  // reached so far.
  w->GetTime().timeScale = 0;
  w.StepSeconds(5.0f);
  EXPECT_FLOAT_EQ(SourceOf(kMenu).Volume(), reached);
  EXPECT_TRUE(SourceOf(kMenu).isPlaying());
}

TEST_F(AudioManagerTest, MusicWithoutASourceLogsAndPlaysNothing) {
  MakeManager();
  Sound orphan;
  orphan.name = "Orphan";
  orphan.soundType = SoundType::Music;
  orphan.clip = "AmbienceSound";
  // Added after the manager has set up its sources, and to the list that gets none, so this music
  // entry has nothing to play on.
  AudioManager::audioData->gameSound.push_back(orphan);
  AudioManager::PlaySound(kMenu, false, false);
  wm::LogCapture log;
  // The absent source has to be noticed before the old music is faded or playingMusic changes;
  // otherwise a bad entry would leave the game silent.
  AudioManager::PlaySound("Orphan", true, true);
  EXPECT_TRUE(log.Contains("Orphan"));
  EXPECT_TRUE(SourceOf(kMenu).isPlaying()) << "the current music is left alone";
  EXPECT_EQ(AudioManager::playingMusic, &Entry(kMenu));
}

TEST_F(AudioManagerTest, PositionedRequestForMusicPlaysNothing) {
  MakeManager();
  size_t sources = System().SourceCount();
  // Music is refused here by its kind: neither its own source nor a temporary one plays, and the
  // source count stays the same.
  AudioManager::PlaySound(kMenu, wm::Vec3{1, 2, 3});
  EXPECT_FALSE(SourceOf(kMenu).isPlaying());
  EXPECT_EQ(System().SourceCount(), sources);
  EXPECT_EQ(AudioManager::playingMusic, nullptr);
}

}  // namespace
