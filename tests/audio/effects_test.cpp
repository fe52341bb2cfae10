// Effects through the one-shot pool, interface sounds, and plays on a caller's source.
#include "audio_manager_fixture.hpp"

namespace {

TEST_F(AudioManagerTest, EffectsTakeIdlePoolSourcesAndThePoolOnlyGrowsAsNeeded) {
  AudioManager& m = MakeManager();
  // No time passes between the three plays, so none has ended and each finds no idle source: the
  // pool grows from 0 to 3, in the order of the calls.
  for (const char* name : {"BossLaugh", "DoorLock", "BrokenMirror"}) AudioManager::PlaySound(name, false, false);
  ASSERT_EQ(m.oneshotSources.size(), 3u);
  for (auto& s : m.oneshotSources) EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(m.oneshotSources[1]->Clip()->Name(), Entry("DoorLock").clip);

  w.StepSeconds(3.0f);  // the longest (2.72 s) has ended
  AudioManager::PlaySound("DoorLock", false, false);
  EXPECT_EQ(m.oneshotSources.size(), 3u);
  EXPECT_TRUE(m.oneshotSources[0]->isPlaying()) << "the first idle one is reused";
  // Only source 0 was taken: the search runs from the front and stops at the first idle source,
  // although all three were idle.
  EXPECT_FALSE(m.oneshotSources[1]->isPlaying());
}

TEST_F(AudioManagerTest, PoolSourcesCopyTheTemplateAndLiveUnderTheManager) {
  AudioManager& m = MakeManager();
  ASSERT_NE(m.audioSource.Get(), nullptr);
  // The pitch is changed on the template before the pool has any source, so 1.5 on the pooled one
  // can only have been copied from it when it was made.
  m.audioSource->SetPitch(1.5f);
  AudioManager::PlaySound("BossLaugh", false, false);
  wm::AudioSource& pooled = *m.oneshotSources.at(0).Get();
  EXPECT_EQ(pooled.GetGameObject().Parent(), &m.GetGameObject());
  EXPECT_FLOAT_EQ(pooled.Pitch(), 1.5f);
  EXPECT_EQ(pooled.Output(), m.audioSource->Output());
  EXPECT_FLOAT_EQ(pooled.SpatialBlend(), m.audioSource->SpatialBlend());
  // Volume is the exception to the template copy: it comes from the entry being played.
  EXPECT_FLOAT_EQ(pooled.Volume(), Entry("BossLaugh").volume);
}

TEST_F(AudioManagerTest, PositionedEffectPlaysFromThePoolAtThePoint) {
  AudioManager& m = MakeManager();
  AudioManager::PlaySound("BossWhisper", wm::Vec3{3, 0, -2});
  ASSERT_EQ(m.oneshotSources.size(), 1u);
  wm::AudioSource& pooled = *m.oneshotSources[0].Get();
  EXPECT_TRUE(pooled.isPlaying());
  EXPECT_EQ(System().Position(pooled.Id()), (wm::Vec3{3, 0, -2}));
  // The wait lets the whisper end, so the next effect can take the same source again.
  w.StepSeconds(4.0f);
  AudioManager::PlaySound("BossLaugh", false, false);
  // A play without a point does not reset the position, so a reused source sounds from where its
  // last positioned effect was.
  EXPECT_EQ(System().Position(pooled.Id()), (wm::Vec3{3, 0, -2})) << "a general play keeps the last position";
}

TEST_F(AudioManagerTest, InterfaceSoundRestartsItsOwnSource) {
  AudioManager& m = MakeManager();
  AudioManager::PlaySound("ButtonNotify", true, true);
  wm::AudioSource& own = SourceOf("ButtonNotify");
  EXPECT_TRUE(own.isPlaying());
  w.StepSeconds(0.5f);
  AudioManager::PlaySound("ButtonNotify", true, true);
  // Half a second has been played by now, so a time under 0.05 s can only mean that the clip began
  // again.
  EXPECT_LT(own.Time(), 0.05f) << "restarted";
  EXPECT_TRUE(m.oneshotSources.empty());
  // Interface sounds do not become the current music, so they cannot disturb a later cross-fade.
  EXPECT_EQ(AudioManager::playingMusic, nullptr);
}

TEST_F(AudioManagerTest, PositionedInterfaceSoundUsesATemporarySource) {
  AudioManager& m = MakeManager();
  // Counted after the manager has made its own sources, so the difference is the temporary one
  // alone.
  size_t sources = System().SourceCount();
  AudioManager::PlaySound("ButtonClick", wm::Vec3{1, 1, 1});
  EXPECT_EQ(System().SourceCount(), sources + 1);
  EXPECT_FALSE(SourceOf("ButtonClick").isPlaying());
  EXPECT_TRUE(m.oneshotSources.empty());
  w.StepSeconds(0.5f);
  EXPECT_EQ(System().SourceCount(), sources) << "freed when the clip ended";
}

TEST_F(AudioManagerTest, UnknownNamesDoNothingQuietly) {
  AudioManager& m = MakeManager();
  // The capture starts after the manager is made, so only the calls below could add lines. The
  // play that binds a source differs: it logs an error for an unknown name.
  wm::LogCapture log;
  AudioManager::PlaySound("NoSuchSound", true, true);
  AudioManager::PlaySound("NoSuchSound", wm::Vec3{});
  AudioManager::StopSound("NoSuchSound");
  EXPECT_EQ(AudioManager::getSource("NoSuchSound"), nullptr);
  EXPECT_TRUE(m.oneshotSources.empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioManagerTest, BindingPlayRebindsTheEntryAndUsesItsSettings) {
  MakeManager();
  wm::GameObject& mom = w.Create("MomCall");
  auto& src = mom.AddComponent<wm::AudioSource>();
  // The entry is held by reference, so the checks below compare with the table's settings as they
  // stand after the play.
  const Sound& entry = Entry("MotherCallDaughter");
  AudioManager::PlaySound("MotherCallDaughter", &src);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_EQ(src.Clip()->Name(), entry.clip);
  EXPECT_FLOAT_EQ(src.Volume(), entry.volume);
  EXPECT_EQ(src.Loop(), entry.isLoop);
  EXPECT_EQ(AudioManager::getSource("MotherCallDaughter"), &src);
  // Stopping by name reaches the caller's source because the play has bound it to the entry.
  AudioManager::StopSound("MotherCallDaughter");
  EXPECT_FALSE(src.isPlaying());

  wm::Destroy(&mom);
  w.Step();
  // The entry keeps a handle that turns null with its source, so callers of getSource must expect
  // null even for a name that has played before.
  EXPECT_EQ(AudioManager::getSource("MotherCallDaughter"), nullptr) << "a destroyed source reads as absent";
}

TEST_F(AudioManagerTest, BindingPlayOfAMissingEntryLogsAnError) {
  MakeManager();
  auto& src = w.Create("Box").AddComponent<wm::AudioSource>();
  wm::LogCapture log;
  AudioManager::PlaySound("NoSuchSound", &src);
  EXPECT_TRUE(log.Contains("NoSuchSound"));
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioManagerTest, FootstepPlayIsAOneShotAtThePitchAndTheSourcesOwnVolume) {
  MakeManager();
  auto& feet = w.Create("Player").AddComponent<wm::AudioSource>();
  // This volume belongs to the caller, and the play has to leave it as it is.
  feet.SetVolume(0.3f);
  AudioManager::PlaySound("PlayerWalk", &feet, 0.7f);
  EXPECT_TRUE(feet.isPlaying());
  EXPECT_FLOAT_EQ(feet.Pitch(), 0.7f);
  EXPECT_FLOAT_EQ(feet.Volume(), 0.3f) << "the entry's volume is not applied";
  // Although the entry's volume is ignored, the entry is still bound to the caller's source, as in
  // the play without a pitch.
  EXPECT_EQ(AudioManager::getSource("PlayerWalk"), &feet);
  // A null source must also leave the earlier binding in place instead of clearing it.
  AudioManager::PlaySound("PlayerWalk", nullptr, 0.7f);  // nothing to play on
  EXPECT_EQ(AudioManager::getSource("PlayerWalk"), &feet);
}

}  // namespace
