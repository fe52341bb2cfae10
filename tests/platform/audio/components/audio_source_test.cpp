/*
 * Drives AudioSource components inside a test world and compares them with the audio system behind
 * them. A setting goes in through the component and is read back from System() under the id that
 * the component returns from Id(). Time moves through w.Step, and a step here is worth 0.1 s of
 * playback, as three steps bring Time() to 0.3. Most tests take their source from MakeSource,
 * which hands back one that stays silent until Play is called.
 */
#include "platform/audio/components/audio_source.hpp"

#include "platform/audio/components/audio_component_fixture.hpp"

namespace wm::test {
namespace {

TEST_F(AudioComponents, ConfiguredFieldsReachTheSourceAndPlayOnAwakePlays) {
  GameObject& o = w.Create("Speaker");
  // Configured before it is attached, so the clip and the rest are in place when the component
  // comes alive. No Play call follows: the playback checked at the end comes from play-on-awake.
  auto c = std::make_unique<AudioSource>();
  c->SetClip("ButtonNotify");
  c->SetVolume(0.5f);
  c->SetPitch(2.0f);
  c->SetLoop(true);
  c->SetSpatialBlend(1.0f);
  c->SetOutput("Music");
  auto& s = static_cast<AudioSource&>(o.AddComponent(std::move(c)));

  AudioSourceId id = s.Id();
  ASSERT_TRUE(id);
  // Ends the test here on a null clip, since the next line reads its name through the pointer.
  ASSERT_NE(System().Clip(id), nullptr);
  EXPECT_EQ(System().Clip(id)->Name(), "ButtonNotify");
  EXPECT_FLOAT_EQ(System().Volume(id), 0.5f);
  EXPECT_FLOAT_EQ(System().Pitch(id), 2.0f);
  EXPECT_TRUE(System().Loop(id));
  EXPECT_FLOAT_EQ(System().SpatialBlend(id), 1.0f);
  EXPECT_EQ(System().Output(id), *System().Mixer().FindGroup("Music"));
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioComponents, SettersAfterCreationReachThePlayingSource) {
  AudioSource& s = MakeSource("Speaker", oneSecond);
  s.SetVolume(0.3f);
  s.SetOutput("Sound");
  s.SetClip("ButtonClick");
  EXPECT_FLOAT_EQ(System().Volume(s.Id()), 0.3f);
  EXPECT_EQ(System().Output(s.Id()), *System().Mixer().FindGroup("Sound"));
  EXPECT_EQ(System().Clip(s.Id())->Name(), "ButtonClick");
  // 4.0 lies above the scale and is brought down to 1.0, not refused: a refused call would leave
  // the 0.3 set earlier.
  s.SetVolume(4.0f);
  EXPECT_FLOAT_EQ(s.Volume(), 1.0f) << "volume is a 0..1 scale";
}

TEST_F(AudioComponents, PlayStopPauseUnPause) {
  AudioSource& s = MakeSource("Speaker", oneSecond);
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  w.Step(3);
  EXPECT_TRUE(s.isPlaying());
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.IsPaused());
  // These three steps pass while paused. If they counted, Time() would read 0.6 below instead of
  // 0.3.
  w.Step(3);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.Time(), 0.3f, 1e-3f) << "a paused source holds its place";
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  // Eleven steps make 1.1 s, just past the end of the clip, with no Stop call to explain the
  // silence.
  w.Step(11);
  EXPECT_FALSE(s.isPlaying()) << "a clip that is not looping ends by itself";
}

TEST_F(AudioComponents, OneShotsOverlapTheMainClip) {
  AudioSource& s = MakeSource("Speaker", Tone("Long", 10.0f));
  s.Play();
  s.PlayOneShot(oneSecond, 0.5f);
  // Only 0.2 s in, both the long clip and the one-shot still have sound left, so silence after
  // Stop means that both were cut.
  w.Step(2);
  s.Stop();
  EXPECT_FALSE(s.isPlaying()) << "stop also cuts the one-shots";
  s.PlayOneShot(oneSecond);
  EXPECT_TRUE(s.isPlaying());
  // The one-shot plays alone here, and 1.2 s outlasts it.
  w.Step(12);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioComponents, PositionFollowsTheObjectEachFrame) {
  GameObject& parent = w.Create("Cart");
  AudioSource& s = MakeSource("Speaker", oneSecond, &parent);
  s.SetSpatialBlend(1.0f);
  // Only the parent moves, so the source must be given the world position of its object, not the
  // local one, which is unchanged.
  parent.GetTransform().SetPosition(Vec3{4, 0, 0});
  w.Step();
  EXPECT_EQ(System().Position(s.Id()), (Vec3{4, 0, 0}));
  // Local (0, 1, 0) under a parent at (4, 0, 0) gives world (4, 1, 0). No step runs before the
  // check, so Play itself has to pass the position on.
  s.GetTransform().SetLocalPosition(Vec3{0, 1, 0});
  s.Play();  // playing places it at once, not a frame late
  EXPECT_EQ(System().Position(s.Id()), (Vec3{4, 1, 0}));
}

TEST_F(AudioComponents, DisabledOrInactiveSourceStopsAndIgnoresPlay) {
  AudioSource& s = MakeSource("Speaker", Tone("Long", 10.0f));
  s.Play();
  s.SetEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  // Both ways of starting sound are tried, as each could get past the disabled state on its own.
  s.Play();
  s.PlayOneShot(oneSecond);
  EXPECT_FALSE(s.isPlaying());
  s.SetVolume(0.2f);  // settings still take
  EXPECT_FLOAT_EQ(s.Volume(), 0.2f);

  s.SetEnabled(true);
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  // Switching off the whole object must act like disabling the component: it cuts the sound and
  // later Play calls do nothing.
  s.GetGameObject().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioComponents, PlayOnAwakeRunsEachTimeTheSourceIsEnabled) {
  GameObject& o = w.Create("Speaker");
  // Switched off before the component is added, so the clip can be set before the source is
  // enabled for the first time.
  o.SetActive(false);
  auto& s = o.AddComponent<AudioSource>();
  s.SetClip(oneSecond);
  EXPECT_FALSE(s.isPlaying());
  o.SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  // Switching off stops the sound, so the playback seen after this pair is a fresh start and not
  // the first one going on.
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioComponents, DestroyedComponentFreesItsSource) {
  AudioSource& s = MakeSource("Speaker", oneSecond);
  AudioSourceId id = s.Id();
  // Counted while the source is alive and compared as a difference, so other sources in the system
  // do not matter.
  size_t before = System().SourceCount();
  Destroy(&s.GetGameObject());
  // Destroy only marks the object; the source is released when a frame runs.
  w.Step();
  EXPECT_FALSE(System().IsValid(id));
  EXPECT_EQ(System().SourceCount(), before - 1);
}

TEST_F(AudioComponents, CopiedObjectGetsItsOwnSourceWithTheSameSettings) {
  GameObject& o = w.Create("Speaker");
  auto c = std::make_unique<AudioSource>();
  c->SetPlayOnAwake(false);
  c->SetClip("ButtonClick");
  c->SetVolume(0.4f);
  c->SetOutput("UI");
  o.AddComponent(std::move(c));
  GameObject* copy = Instantiate(o);
  auto* cs = copy->GetComponent<AudioSource>();
  ASSERT_NE(cs, nullptr);
  // With a shared id, a change to one object's source would be heard on the other.
  EXPECT_NE(cs->Id(), o.GetComponent<AudioSource>()->Id());
  EXPECT_EQ(System().Clip(cs->Id())->Name(), "ButtonClick");
  EXPECT_FLOAT_EQ(cs->Volume(), 0.4f);
  EXPECT_EQ(System().Output(cs->Id()), *System().Mixer().FindGroup("UI"));
}

TEST_F(AudioComponents, UnknownClipOrGroupLeavesAWorkingSilentSource) {
  AudioSource& s = MakeSource("Speaker", nullptr);
  s.SetClip("NoSuchClip");
  s.SetOutput("NoSuchGroup");
  EXPECT_EQ(s.Clip(), nullptr);
  EXPECT_EQ(System().Output(s.Id()), MixerGroupId{});
  // With no clip there is nothing to start, so Play returns quietly and the source stays valid but
  // silent.
  s.Play();
  EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace wm::test
