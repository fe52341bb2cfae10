// Jump-scare volumes: entry, exit and scene-event scares, the camera shake and the late sound.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/audio_manager_fixture.hpp"
#include "platform/anim/animator.hpp"
#include "platform/io/resources.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/physics/components/capsule_collider.hpp"
#include "platform/physics/components/character_controller.hpp"
#include "platform/physics/components/rigidbody.hpp"
#include "player/jump_scare_trigger.hpp"

namespace {

using StartWhen = JumpScareTrigger::StartWhen;

// A 2 m scare volume at x = 0, the scare's doll, a camera, and a body built like the
// player's: a collision capsule plus a slightly larger trigger capsule on a kinematic body.
class JumpScare : public AudioManagerTest {
 protected:
  // Every trigger field is set before the single step at the end, so the first frame already runs
  // with the chosen start mode. That step also happens with the body outside the volume, which
  // makes a later move to x = 0 a real entry.
  void Build(StartWhen start) {
    manager = &MakeManager();
    wm::GameObject& doll = w.Create("Doll");
    doll.GetTransform().SetPosition({0, 0, 3});
    doll.AddComponent<wm::Animator>().SetController(wm::Asset<wm::AnimatorController>(
        wm::Resources::Load<wm::AnimatorController>("Animation/JumpScareController"), "Animation/JumpScareController"));
    // The callback counts through the fixture and has to keep working after Build returns, because
    // the tests read the count much later.
    doll.GetComponent<wm::Animator>()->stateEntered.Subscribe([this](const std::string& s) {
      if (s == "Scare") ++scares;
    }).Release();
    wm::GameObject& cameraObject = w.Create("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0.9f, 0});
    camera = &cameraObject.AddComponent<CameraShake>();

    wm::GameObject& volume = w.Create("ScareVolume");
    volume.GetTransform().SetPosition({10, 1, 0});
    auto& box = volume.AddComponent<wm::BoxCollider>();
    box.size = {2, 2, 2};
    box.isTrigger = true;
    trigger = &volume.AddComponent<JumpScareTrigger>();
    trigger->start = start;
    trigger->AnimationObject = doll.GetComponent<wm::Animator>();
    trigger->camShake = camera;
    trigger->camShakeDuration = 0.5f;
    trigger->camShakeMagnitude = 0.1f;
    trigger->jumpscareSoundName = "JumpScare";
    trigger->jumpScareAfterTime = 1;
    // From here the 2 m box spans x from -1 to 1. The body's wider capsule, radius 0.5, reaches
    // only to -4.5 from its start at -5, so nothing overlaps yet.
    volume.GetTransform().SetPosition({0, 1, 0});

    body = &w.Create("PLAYER");
    body->SetTag("Player");
    body->GetTransform().SetPosition({-5, 1, 0});
    body->AddComponent<wm::CharacterController>().radius = 0.4f;
    body->AddComponent<wm::Rigidbody>().isKinematic = true;
    auto& sensor = body->AddComponent<wm::CapsuleCollider>();
    sensor.isTrigger = true;
    sensor.radius = 0.5f;
    w.Step();
  }
  // Sets the position outright, then runs one step so the overlap change can be noticed. x = 0 is
  // the middle of the volume; -5 and 5 are clear of it on either side.
  void WalkTo(wm::GameObject& who, float x) {
    who.GetTransform().SetPosition({x, 1, 0});
    w.Step();
  }
  bool Collider() { return trigger->GetGameObject().GetComponent<wm::BoxCollider>()->Enabled(); }
  // Counts sources playing at this moment, not sounds started so far, so a finished sound drops
  // out and the moment of the call matters. The clip is read only for a source that is playing.
  int SoundsPlayed() {
    return int(std::count_if(manager->oneshotSources.begin(), manager->oneshotSources.end(),
                             [](auto& s) { return s->isPlaying() && s->Clip()->Name() == "JumpScare"; }));
  }

  AudioManager* manager = nullptr;
  CameraShake* camera = nullptr;
  JumpScareTrigger* trigger = nullptr;
  wm::GameObject* body = nullptr;
  int scares = 0;
};

TEST_F(JumpScare, EnterScaresOnceShakesAndSoundsLaterAtTheVolume) {
  Build(StartWhen::Enter);
  WalkTo(*body, 0);
  EXPECT_TRUE(trigger->isPlayerEntered);
  EXPECT_FALSE(Collider()) << "an entry scare switches its volume off";
  EXPECT_TRUE(camera->IsShaking());
  w.Step();
  EXPECT_EQ(scares, 1);
  EXPECT_EQ(SoundsPlayed(), 0) << "the sound waits jumpScareAfterTime";
  // The shake lasts 0.5 s and has already run for a step, so it is over here, while the sound's 1
  // s delay is only about half gone.
  w.StepSeconds(0.5f);
  EXPECT_FALSE(camera->IsShaking());
  EXPECT_EQ(camera->GetTransform().LocalPosition(), (wm::Vec3{0, 0.9f, 0}));
  w.StepSeconds(0.5f);
  ASSERT_EQ(SoundsPlayed(), 1) << "one sound although both of the body's colliders entered";
  EXPECT_EQ(System().Position(manager->oneshotSources[0]->Id()), (wm::Vec3{0, 1, 0}));

  WalkTo(*body, -5);
  WalkTo(*body, 0);
  w.StepSeconds(2.5f);
  EXPECT_EQ(scares, 1) << "entered twice, scared once";
}

TEST_F(JumpScare, OnlyThePlayerSetsItOff) {
  Build(StartWhen::Enter);
  wm::GameObject& boss = w.Create("Boss");
  boss.SetTag("Enemy");
  boss.AddComponent<wm::CharacterController>();
  boss.GetTransform().SetPosition({-5, 1, 0});
  w.Step();
  // The player's body stays at x = -5 throughout, so any reaction could only come from this
  // differently tagged one.
  WalkTo(boss, 0);
  w.Step();
  EXPECT_FALSE(trigger->isPlayerEntered);
  EXPECT_EQ(scares, 0);
  EXPECT_TRUE(Collider());
}

TEST_F(JumpScare, ExitScaresOnLeavingNotOnEntering) {
  Build(StartWhen::Exit);
  WalkTo(*body, 0);
  w.Step();
  EXPECT_TRUE(trigger->isPlayerEntered);
  EXPECT_EQ(scares, 0);
  EXPECT_TRUE(Collider());
  WalkTo(*body, 5);
  w.Step();
  EXPECT_EQ(scares, 1);
  EXPECT_FALSE(Collider());
  // The sound starts 1 s after the exit and lasts 2.1 s, so this check falls while it is still
  // playing.
  w.StepSeconds(1.1f);
  EXPECT_EQ(SoundsPlayed(), 1);
}

TEST_F(JumpScare, EventScareKeepsItsVolumeAndRunsAgain) {
  Build(StartWhen::Event);
  WalkTo(*body, 0);
  w.Step();
  EXPECT_EQ(scares, 0) << "walking in starts nothing";
  for (int call = 1; call <= 2; ++call) {
    trigger->callJumpScare();
    w.StepSeconds(3.5f);  // the scare (1.5 s) and its sound (2.1 s, a second late) are over
    EXPECT_EQ(scares, call);
    EXPECT_TRUE(Collider());
  }
  // The list holds sources, not plays: each call's sound ends after about 3.1 s, within the 3.5 s
  // wait, so the second call finds the first source free and the list stays at one.
  EXPECT_EQ(manager->oneshotSources.size(), 1u) << "one sound per call, the first over before the second";
}

TEST_F(JumpScare, WithoutANameTheClipPlaysAtTheVolumeAndWithNeitherNothingIsScheduled) {
  Build(StartWhen::Event);
  trigger->jumpscareSoundName.clear();
  trigger->JumpscareSound = "JumpScare";
  // Counted before the call, so the difference is just the source that the delayed clip adds.
  size_t before = System().SourceCount();
  trigger->callJumpScare();
  w.StepSeconds(1.05f);
  EXPECT_EQ(System().SourceCount(), before + 1) << "a temporary source at the volume";
  EXPECT_TRUE(manager->oneshotSources.empty());

  trigger->JumpscareSound.clear();
  trigger->callJumpScare();
  // The earlier call's delayed sound has already fired, so a pending invoke could only come from
  // this second call.
  EXPECT_FALSE(trigger->IsInvoking("PlayScareSound"));
}

}  // namespace
