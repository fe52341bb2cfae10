// Stop-all-music, pause-all and resume-all walks, and the hooks the game core calls.
#include "audio_manager_fixture.hpp"

namespace {

constexpr const char* kMenu = "AmbienceSound";

TEST_F(AudioManagerTest, StopAllMusicLeavesInterfaceSoundsAndEffectsPlaying) {
  AudioManager& m = MakeManager();
  AudioManager::PlaySound(kMenu, false, false);
  // The three sounds take different routes: the menu music and the button sound play on their own
  // sources, the howl on a pooled one. Only the first is music.
  AudioManager::PlaySound("ButtonStart", false, false);
  AudioManager::PlaySound("BossHowl", false, false);
  AudioManager::StopAllMusic();
  EXPECT_FALSE(SourceOf(kMenu).isPlaying());
  EXPECT_TRUE(SourceOf("ButtonStart").isPlaying());
  EXPECT_TRUE(m.oneshotSources.at(0)->isPlaying());
  EXPECT_EQ(AudioManager::playingMusic, &Entry(kMenu)) << "the current music is remembered";

  // playingMusic still names the stopped entry, so the walk has to check that its source plays.
  // Marking it paused would let a later resume start music that was stopped on purpose.
  AudioManager::PauseAllSound();  // the stopped current music: nothing to pause
  EXPECT_FALSE(SourceOf(kMenu).IsPaused());
}

TEST_F(AudioManagerTest, PauseAllReachesMusicAndRoomSoundsButNotInterfaceOrPool) {
  AudioManager& m = MakeManager();
  AudioManager::PlaySound(kMenu, false, false);
  // Started directly on its source, this loop never becomes playingMusic, so the pause can reach
  // it only by walking the lists.
  SourceOf("AmbienceHall").Play();  // a room loop on its own source
  AudioManager::PlaySound("ButtonStart", false, false);
  AudioManager::PlaySound("BossHowl", false, false);
  w.Step();

  AudioManager::PauseAllSound();
  EXPECT_TRUE(SourceOf(kMenu).IsPaused());
  EXPECT_TRUE(SourceOf("AmbienceHall").IsPaused());
  EXPECT_TRUE(SourceOf("ButtonStart").isPlaying());
  EXPECT_TRUE(m.oneshotSources.at(0)->isPlaying());

  // A paused source keeps its position, so a second of frames must not move it and the resume goes
  // on from there.
  float held = SourceOf(kMenu).Time();
  w.StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(SourceOf(kMenu).Time(), held);
  AudioManager::UnPauseAllSound();
  EXPECT_TRUE(SourceOf(kMenu).isPlaying());
  EXPECT_TRUE(SourceOf("AmbienceHall").isPlaying());
  EXPECT_FALSE(SourceOf("AmbienceCellar").isPlaying()) << "resume does not start what was stopped";
}

TEST_F(AudioManagerTest, PauseAllReachesCallerBoundMusicOfGameSound) {
  MakeManager();
  // An entry added by hand: music in gameSound, a list whose entries have no source until a caller
  // binds one.
  Sound bound;
  bound.name = "RadioSong";
  bound.soundType = SoundType::Music;
  bound.clip = "MusicBox";
  AudioManager::audioData->gameSound.push_back(bound);
  // The entry is reached by name from here on, because push_back stores a copy and the local
  // object is not the one that gets bound.
  auto& radio = w.Create("Radio").AddComponent<wm::AudioSource>();
  AudioManager::PlaySound("RadioSong", &radio);
  auto& toy = w.Create("Toy").AddComponent<wm::AudioSource>();
  AudioManager::PlaySound("DollSing", &toy);  // an effect of gameSound

  AudioManager::PauseAllSound();  // no music started yet: the rest is still reached
  EXPECT_TRUE(radio.IsPaused());
  // Both entries sit in gameSound with a bound source, so the walk must choose by soundType and
  // not by list.
  EXPECT_TRUE(toy.isPlaying());
}

TEST_F(AudioManagerTest, GameCoreHooksReachTheManager) {
  MakeManager();
  AudioManager::PlaySound(kMenu, false, false);
  GameHooks::Get().pauseAllSound();
  EXPECT_TRUE(SourceOf(kMenu).IsPaused());
  // Resumed before the stop hook is called, so the last check cannot pass merely because the music
  // was paused.
  AudioManager::UnPauseAllSound();
  GameHooks::Get().stopAllMusic();
  EXPECT_FALSE(SourceOf(kMenu).isPlaying());
}

}  // namespace
