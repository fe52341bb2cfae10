// Ambience zones: the player walking between trigger volumes cross-fades the shared source.
#include <gtest/gtest.h>

#include "audio/ambience_zone.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/physics/components/character_controller.hpp"
#include "support/test_world.hpp"

namespace {

constexpr const char* kHall = "AmbienceHall";
constexpr const char* kCellar = "AmbienceCellar";
constexpr const char* kOutdoor = "CarWalkAmbienceSound";

// Two 4 m zones along x (hall at -5, cellar at +5), a shared looping source already playing
// the outdoor clip at 0.8, and the player's capsule between the zones.
class AmbienceZoneTest : public ::testing::Test {
 protected:
  // The simulated backend is chosen before the first audio component is added. The choice is
  // static, so the destructor sets Auto again for later tests.
  AmbienceZoneTest() {
    wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
    wm::GameObject& s = w.Create("AmbienceSource");
    source = &s.AddComponent<wm::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetLoop(true);
    source->SetClip(kOutdoor);
    source->SetVolume(0.8f);
    source->Play();
    hall = &AddZone("Hall", -5, kHall);
    cellar = &AddZone("Cellar", 5, kCellar);
    player = &w.Create("PLAYER");
    player->SetTag("Player");
    player->GetTransform().SetPosition({0, 0, 0});
    player->AddComponent<wm::CharacterController>().height = 1.8f;
    // One step with the player outside both triggers: the boxes span -7 to -3 and 3 to 7, and the
    // player stands at 0.
    w.Step();
  }
  ~AmbienceZoneTest() override { wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Auto); }

  AmbienceZone& AddZone(const std::string& name, float x, const char* clip) {
    wm::GameObject& o = w.Create(name);
    o.GetTransform().SetPosition({x, 0, 0});
    auto& box = o.AddComponent<wm::BoxCollider>();
    box.size = {4, 4, 4};
    box.isTrigger = true;
    auto& zone = o.AddComponent<AmbienceZone>();
    zone.AmbienceSource = source;
    zone.Ambience = clip;
    // At 0.1 s a frame this moves the volume by 0.05 per frame, the step behind the numbers in the
    // tests.
    zone.FadeSpeed = 0.5f;
    zone.TargetVolume = 0.6f;
    return zone;
  }
  // Moves at once, without crossing the space between, and then runs one frame; each call
  // therefore also costs one frame of a running fade.
  void WalkTo(wm::GameObject& who, float x) {
    who.GetTransform().SetPosition({x, 0, 0});
    w.Step();
  }
  std::string Clip() const { return source->Clip() ? source->Clip()->Name() : ""; }

  wm::test::TestWorld w{0.1f};  // ten frames a second
  wm::AudioSource* source = nullptr;
  AmbienceZone* hall = nullptr;
  AmbienceZone* cellar = nullptr;
  wm::GameObject* player = nullptr;
};

TEST_F(AmbienceZoneTest, EnteringFadesTheOldClipOutThenTheZoneClipInToItsTarget) {
  WalkTo(*player, 5);  // fade-out starts in the frame of the entry
  EXPECT_TRUE(cellar->triggerEnter);
  const double entered = w->GetTime().time;
  float last = source->Volume();
  EXPECT_NEAR(last, 0.75f, 1e-4f);
  // Negative until the clip has changed, which tells the fade-out from the fade-in in the loop.
  double switchedAt = -1;
  // 60 frames are 6 s; the fades need about 1.6 s down and 0.6 / 0.5 = 1.2 s up.
  for (int frame = 0; frame < 60; ++frame) {
    w.Step();
    float v = source->Volume();
    if (switchedAt < 0 && Clip() == kCellar) {
      switchedAt = w->GetTime().time;
      EXPECT_TRUE(source->isPlaying()) << "the new clip starts in the frame it goes in";
      EXPECT_NEAR(v, 0.05f, 1e-4f) << "the fade-in begins in the same frame";
    } else if (switchedAt < 0) {
      EXPECT_EQ(Clip(), kOutdoor);
      EXPECT_NEAR(v, last - 0.05f, 1e-4f) << "0.5 per second down";
    } else if (!cellar->fadedIn) {
      // Rising is checked only until fadedIn is set, because the volume then goes back to the
      // target and may drop a little. The small margin allows for rounding.
      EXPECT_GT(v, last - 1e-6f);
    }
    last = v;
  }
  // 0.8 down to 0.01 at 0.5/s takes about 1.6 s.
  EXPECT_NEAR(switchedAt - entered, 1.6, 0.11);
  EXPECT_TRUE(cellar->fadedOut);
  EXPECT_TRUE(cellar->fadedIn);
  EXPECT_FLOAT_EQ(source->Volume(), 0.6f) << "set back to the target after the last step";
  EXPECT_TRUE(source->isPlaying());
}

// The zone compares clips, not sound: a source that already holds the hall clip leaves the zone
// inactive even though it is stopped at volume 0.
TEST_F(AmbienceZoneTest, EnteringTheZoneOfTheHeldClipChangesNothingEvenWhenSilent) {
  source->Stop();
  source->SetVolume(0);
  source->SetClip(kHall);
  WalkTo(*player, -5);
  w.Step(10);
  EXPECT_FALSE(hall->triggerEnter);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->Volume(), 0.0f);
}

TEST_F(AmbienceZoneTest, TakingOverMidFadeFreezesTheOldZoneAndFadesOnFromThere) {
  WalkTo(*player, 5);
  w.Step(4);  // cellar fading the hall clip out: 0.8 - 5 × 0.05
  ASSERT_NEAR(source->Volume(), 0.55f, 1e-4f);
  // Leaving the cellar does not stop its fade. The frame at 0 takes 0.55 to 0.50 and the frame of
  // entering the hall 0.50 to 0.45; were both zones still fading in that last frame, it would end
  // at 0.40.
  WalkTo(*player, 0);
  WalkTo(*player, -5);
  EXPECT_TRUE(hall->triggerEnter);
  EXPECT_FALSE(cellar->triggerEnter) << "the cellar stops where it is";
  EXPECT_NEAR(source->Volume(), 0.45f, 1e-4f) << "one frame of the cellar's fade, one of the hall's";
  w.StepSeconds(3);
  EXPECT_EQ(Clip(), kHall);
  EXPECT_TRUE(hall->fadedIn);
  EXPECT_FLOAT_EQ(source->Volume(), 0.6f);
  EXPECT_FALSE(cellar->fadedOut) << "frozen mid fade-out";
}

TEST_F(AmbienceZoneTest, OnlyThePlayerCountsAndReturningToTheActiveZoneChangesNothing) {
  wm::GameObject& boss = w.Create("Boss");
  boss.SetTag("Enemy");
  // The boss has the same kind of collider as the player, so only its identity can keep the zone
  // from reacting.
  boss.AddComponent<wm::CharacterController>();
  WalkTo(boss, 5);
  w.Step(3);
  EXPECT_FALSE(cellar->triggerEnter);
  EXPECT_FLOAT_EQ(source->Volume(), 0.8f);

  WalkTo(*player, 5);
  w.StepSeconds(4);
  ASSERT_TRUE(cellar->fadedIn);
  // No other zone takes over on the way out, so the cellar stays active. A restarted fade would
  // clear fadedIn and pull the volume below 0.6.
  WalkTo(*player, 0);
  WalkTo(*player, 5);
  EXPECT_TRUE(cellar->fadedIn) << "still the active zone, fades done";
  EXPECT_FLOAT_EQ(source->Volume(), 0.6f);
}

TEST_F(AmbienceZoneTest, FadesStandStillWhileTheGameIsPaused) {
  WalkTo(*player, 5);
  // Set after the entry, so a fade is already under way. Frames still run at time scale 0, but a
  // fade step measured in game time is then zero.
  w->GetTime().timeScale = 0;
  float v = source->Volume();
  w.Step(10);
  EXPECT_FLOAT_EQ(source->Volume(), v);
}

TEST_F(AmbienceZoneTest, FullTargetKeepsTheSourceGoing) {
  cellar->TargetVolume = 1;
  WalkTo(*player, 5);
  // 5 s outlasts the whole fade, about 1.6 s down and 1 / 0.5 = 2 s up.
  w.StepSeconds(5);
  EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
  EXPECT_FALSE(cellar->fadedIn) << "a volume capped at 1 never passes a target of 1";
  // Since fadedIn was never set, the zone is still working on its source and notices the stop in
  // the next frame.
  source->Stop();
  w.Step();
  EXPECT_TRUE(source->isPlaying()) << "the zone starts its clip again";
}

TEST_F(AmbienceZoneTest, ZoneWithoutAClipFadesToSilence) {
  // This box spans 13 to 17, clear of the cellar's 3 to 7, so only the new zone sees the player.
  AmbienceZone& zone = AddZone("Quiet", 15, "");
  WalkTo(*player, 15);
  // 3 s leaves room after the fade-out of about 1.6 s to show that nothing starts again.
  w.StepSeconds(3);
  EXPECT_TRUE(zone.fadedOut);
  EXPECT_EQ(source->Clip(), nullptr);
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
