// The camera shake routine, run by another component, always brings the camera back.
#include <gtest/gtest.h>

#include "player/input/camera_shake.hpp"
#include "support/test_world.hpp"

namespace {

// An empty component that only owns the routine. It sits on a different object from the camera, so
// either one can be removed while the other lives on.
class ShakeRunner : public wm::Component {
  WM_COMPONENT(ShakeRunner, wm::Component)
};
WM_REGISTER_COMPONENT(ShakeRunner) {}

class CameraShakeTest : public ::testing::Test {
 protected:
  CameraShakeTest() {
    wm::GameObject& pivot = w.Create("Pivot");
    // The pivot is away from the origin, so mixing up local and world positions would show in the
    // results.
    pivot.GetTransform().SetPosition({5, 1, 5});
    wm::GameObject& camera = w.Create("MainCamera", &pivot);
    camera.GetTransform().SetLocalPosition(kRest);
    shake = &camera.AddComponent<CameraShake>();
    runner = &w.Create("Trigger").AddComponent<ShakeRunner>();
  }
  wm::Vec3 Local() const { return shake->GetTransform().LocalPosition(); }

  static constexpr wm::Vec3 kRest{0.1f, 0.9f, 0.3f};
  wm::test::TestWorld w;
  CameraShake* shake = nullptr;
  ShakeRunner* runner = nullptr;
};

TEST_F(CameraShakeTest, ShakesAroundTheOriginKeepingDepthThenReturnsToRest) {
  runner->StartRoutine(shake->Shake(0.5f, 0.2f));
  int moved = 0;
  for (int frame = 0; frame < 20; ++frame) {  // 0.4 s
    wm::Vec3 p = Local();
    EXPECT_LE(std::abs(p.x), 0.2f);
    EXPECT_LE(std::abs(p.y), 0.2f) << "vertical replaced, not offset from 0.9";
    EXPECT_FLOAT_EQ(p.z, kRest.z);
    moved += p != kRest;
    w.Step();
  }
  EXPECT_GT(moved, 15);
  // 0.4 s have passed and the shake lasts 0.5 s, so these 0.2 s carry it past its end.
  w.StepSeconds(0.2f);
  EXPECT_EQ(Local(), kRest);
  EXPECT_FALSE(shake->IsShaking());
}

TEST_F(CameraShakeTest, ZeroDurationShakesNoFrame) {
  runner->StartRoutine(shake->Shake(0, 0.5f));
  // Checked before any step: a shake of no length must finish inside StartRoutine without moving
  // the camera.
  EXPECT_EQ(Local(), kRest);
  EXPECT_FALSE(shake->IsShaking());
  w.Step();
  EXPECT_EQ(Local(), kRest);
}

TEST_F(CameraShakeTest, CutShortByItsOwnerStillReturnsToRest) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "owner destroyed" : "owner switched off");
    runner->StartRoutine(shake->Shake(5, 0.3f));
    w.Step(3);
    ASSERT_NE(Local(), kRest);
    if (destroy) {
      wm::Destroy(&runner->GetGameObject());
    } else {
      runner->GetGameObject().SetActive(false);
    }
    w.Step();
    EXPECT_EQ(Local(), kRest);
    // The old owner is switched off or destroyed by now, so the next pass needs a new one.
    runner = &w.Create("Trigger2").AddComponent<ShakeRunner>();
  }
}

TEST_F(CameraShakeTest, OverlappingShakesReturnToTheFirstRest) {
  runner->StartRoutine(shake->Shake(0.3f, 0.2f));
  w.Step(5);
  runner->StartRoutine(shake->Shake(0.3f, 0.2f));  // starts from a shaken position
  w.StepSeconds(0.2f);
  // The second shake began at about 0.1 s and lasts until about 0.4 s. At 0.3 s the first is over,
  // but the camera must not count as resting yet.
  EXPECT_TRUE(shake->IsShaking());
  w.StepSeconds(0.3f);
  EXPECT_EQ(Local(), kRest);
}

TEST_F(CameraShakeTest, CameraDestroyedMidShakeEndsTheRoutineQuietly) {
  runner->StartRoutine(shake->Shake(1, 0.2f));
  w.Step();
  wm::Destroy(&shake->GetGameObject());
  w.Step(3);
  // The runner is still alive, so the routine has to notice by itself that its camera is gone and
  // end.
  EXPECT_EQ(w->RoutineCount(), 0u);
}

}  // namespace
