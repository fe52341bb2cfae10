/*
 * Tests audio as a system inside a game world: components and the static Audio calls reach the
 * world's AudioEngineSystem, which owns the AudioSystem, the volume tweens and the listener
 * position. Everything advances through w.Step, in frames of 0.1 s, so frame counts translate
 * directly into seconds of playback or fade. The fixture selects the simulated backend as the
 * default, which also gives access to the listener position the device received.
 */
#include "platform/audio/components/audio_engine_system.hpp"

#include "platform/audio/components/audio.hpp"
#include "platform/audio/components/audio_listener.hpp"
#include "platform/audio/simulated_backend.hpp"
#include "platform/audio/components/audio_component_fixture.hpp"

namespace wm::test {
namespace {

TEST_F(AudioComponents, OneSystemPerWorldOnTheDefaultBackend) {
  EXPECT_EQ(&Engine(), &w->GetSystem<AudioEngineSystem>());
  EXPECT_EQ(System().Kind(), BackendKind::Simulated);
  EXPECT_NE(Engine().Simulated(), nullptr);

  TestWorld other;
  EXPECT_NE(&other->GetSystem<AudioEngineSystem>(), &Engine());
}

TEST_F(AudioComponents, PlaybackRunsOnUnscaledTimeAndFadesOnScaledTime) {
  AudioSource& s = MakeSource("Radio", Tone("Long", 10.0f));
  s.Play();
  ASSERT_TRUE(Audio::TweenVolume(s, 0.0f, 1.0f));
  // Five frames are 0.5 s, half of the one-second fade from 1 to 0.
  w.Step(5);
  EXPECT_NEAR(s.Volume(), 0.5f, 1e-4f);

  w->GetTime().timeScale = 0;
  // Ten more frames add a second of unscaled time, taking playback from 0.5 to 1.5 s. The
  // ten-second clip is far from its end.
  w.Step(10);
  EXPECT_NEAR(s.Volume(), 0.5f, 1e-4f) << "a paused game holds its fades";
  EXPECT_NEAR(s.Time(), 1.5f, 1e-3f) << "but playback goes on";
}

TEST_F(AudioComponents, TweenCompletionRunsOnceAtTheTarget) {
  AudioSource& s = MakeSource("Radio", Tone("Long", 10.0f));
  int completed = 0;
  float volumeAtCompletion = -1;
  ASSERT_TRUE(Audio::TweenVolume(s, 0.25f, 0.5f, [&] {
    ++completed;
    // Read inside the callback, to show that the target volume is already set when completion
    // runs.
    volumeAtCompletion = s.Volume();
  }));
  // Twice the length of the fade, so a second completion would be counted.
  w.Step(10);
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(volumeAtCompletion, 0.25f);
}

TEST_F(AudioComponents, TweenOnADestroyedSourceIsRefusedAndARunningOneEndsSilently) {
  AudioSource& s = MakeSource("Radio", Tone("Long", 10.0f));
  bool completed = false;
  ASSERT_TRUE(Audio::TweenVolume(s, 0.0f, 1.0f, [&] { completed = true; }));
  Destroy(&s.GetGameObject());
  // Two seconds, well past the point where the one-second fade would have completed.
  w.Step(20);
  EXPECT_FALSE(completed);
  EXPECT_EQ(Engine().Tweens().ActiveCount(), 0u);

  AudioSource dormant;  // never created: no source behind it
  EXPECT_FALSE(Audio::TweenVolume(dormant, 0.0f, 1.0f));
}

TEST_F(AudioComponents, PlayClipAtPointFreesItsSourceWhenTheClipEnds) {
  w.Step();
  size_t before = System().SourceCount();
  AudioSourceId id = Audio::PlayClipAtPoint(oneSecond, Vec3{1, 2, 3}, 0.5f);
  ASSERT_TRUE(id);
  EXPECT_TRUE(System().IsPlaying(id));
  EXPECT_EQ(System().Position(id), (Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(System().Volume(id), 0.5f);
  // Twelve frames for a clip of ten leave room for rounding, as 0.1 has no exact float value, and
  // for the frame that frees the source.
  w.Step(12);
  EXPECT_FALSE(System().IsValid(id));
  EXPECT_EQ(System().SourceCount(), before);
}

TEST_F(AudioComponents, PlayClipAtPointByNameLoadsFromTheAudioFolder) {
  // Needs a clip of this name in the audio folder. An unknown name gives an empty id, not an
  // exception.
  AudioSourceId id = Audio::PlayClipAtPoint("ButtonClick", Vec3{}, 1.0f);
  ASSERT_TRUE(id);
  EXPECT_EQ(System().Clip(id)->Name(), "ButtonClick");
  EXPECT_FALSE(Audio::PlayClipAtPoint("NoSuchClip", Vec3{}, 1.0f));
}

TEST_F(AudioComponents, ListenerFollowsTheFirstRunningListenerObject) {
  GameObject& camera = w.Create("Camera");
  camera.AddComponent<AudioListener>();
  GameObject& spare = w.Create("Spare");
  spare.AddComponent<AudioListener>();
  spare.GetTransform().SetPosition(Vec3{9, 9, 9});

  camera.GetTransform().SetPosition(Vec3{1, 0, 5});
  w.Step();
  EXPECT_EQ(Engine().Simulated()->ListenerPosition(), (Vec3{1, 0, 5}));

  // Deactivating the first listener's object is enough to hand over to the spare on the next
  // frame.
  camera.SetActive(false);
  w.Step();
  EXPECT_EQ(Engine().Simulated()->ListenerPosition(), (Vec3{9, 9, 9}));

  Destroy(&spare);
  // The camera is still inactive, so no running listener remains.
  w.Step(2);
  EXPECT_EQ(Engine().Simulated()->ListenerPosition(), (Vec3{9, 9, 9})) << "with no listener it stays put";
}

}  // namespace
}  // namespace wm::test
