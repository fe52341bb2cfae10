// Footstep sounds on the player's own source while the body moves.
#include <gtest/gtest.h>

#include "audio/audio_manager.hpp"
#include "core/game_hooks.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/io/preferences.hpp"
#include "player/input/foot_steps_controller.hpp"
#include "support/test_world.hpp"

namespace {

// A body with its own source far from the origin, the audio manager on the simulated device.
class FootSteps : public ::testing::Test {
 protected:
  static constexpr float kUnset = 2.0f;  // a pitch no step uses: each step overwrites it

  FootSteps() {
    wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
    wm::Preferences::Install(&prefs);
    w.Create("AudioManager").AddComponent<AudioManager>();
    body = &w.Create("PLAYER");
    body->GetTransform().SetPosition({30, 1, 30});
    source = &body->AddComponent<wm::AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetPitch(kUnset);
    steps = &body->AddComponent<FootStepsController>();
  }
  ~FootSteps() override {
    wm::Preferences::Install(nullptr);
    wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Auto);
    GameHooks::Reset();
  }

  // Moves the body along x at `speed` m/s for `seconds`; returns the game times of the steps.
  std::vector<double> Walk(float speed, float seconds) {
    std::vector<double> times;
    for (int i = 0; i < int(seconds / w.FrameTime() + 0.5f); ++i) {
      wm::Transform& t = body->GetTransform();
      t.SetPosition(t.Position() + wm::Vec3{speed * w.FrameTime(), 0, 0});
      w.Step();
      if (source->Pitch() != kUnset) {
        EXPECT_GE(source->Pitch(), 0.4f);
        EXPECT_LE(source->Pitch(), 1.0f);
        times.push_back(w->GetTime().time);
        source->SetPitch(kUnset);
      }
    }
    return times;
  }

  wm::PreferenceStore prefs{""};
  wm::test::TestWorld w;  // 0.02 s frames
  wm::GameObject* body = nullptr;
  wm::AudioSource* source = nullptr;
  FootStepsController* steps = nullptr;
};

TEST_F(FootSteps, WalkingStepsAtMostEveryTimeStepAtARandomPitch) {
  w.Step();
  std::vector<double> times = Walk(2.0f, 4.0f);
  ASSERT_GE(times.size(), 8u);
  EXPECT_EQ(source->Clip()->Name(), "PlayerWalk");
  EXPECT_EQ(AudioManager::findSound("PlayerWalk")->source.Get(), source) << "the entry is bound to the player's source";
  for (size_t i = 1; i < times.size(); ++i) {
    double gap = times[i] - times[i - 1];
    EXPECT_GT(gap, 0.4 - 1e-6) << i;
    EXPECT_LT(gap, 0.47) << i;  // continuous walking steps as soon as the time step allows
  }
}

TEST_F(FootSteps, StandingOrSwayingInPlaceIsSilent) {
  w.StepSeconds(2);  // arriving far from the origin is no step
  EXPECT_FLOAT_EQ(source->Pitch(), kUnset);
  for (int i = 0; i < 100; ++i) {  // ±0.05 around one spot
    body->GetTransform().SetPosition({30 + (i % 2 ? 0.05f : -0.05f), 1, 30});
    w.Step();
  }
  EXPECT_FLOAT_EQ(source->Pitch(), kUnset);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(FootSteps, NoStepsWhilePausedThenStepsAgain) {
  w.Step();
  Walk(2.0f, 1.0f);
  w->GetTime().timeScale = 0;
  w.Step();
  EXPECT_TRUE(Walk(2.0f, 2.0f).empty()) << "game time stands still";
  w->GetTime().timeScale = 1;
  EXPECT_FALSE(Walk(2.0f, 1.0f).empty());
}

TEST_F(FootSteps, BodyWithoutASourceWalksSilently) {
  wm::GameObject& ghost = w.Create("Ghost");
  ghost.AddComponent<FootStepsController>();
  w.Step();
  for (int i = 0; i < 50; ++i) {
    ghost.GetTransform().SetPosition({0.05f * i, 0, 0});
    w.Step();
  }
  EXPECT_FLOAT_EQ(source->Pitch(), kUnset);
}

}  // namespace
