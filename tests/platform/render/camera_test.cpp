// Rays through the view and projections back onto it, for cameras placed in a world.
#include <gtest/gtest.h>

#include "platform/render/camera.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class CameraView : public ::testing::Test {
 protected:
  // The screen size is static and shared by all cameras. It is set again on teardown because one
  // test leaves it at 0 by 0, which would otherwise carry over to later tests in the same process.
  void SetUp() override { Camera::SetScreenSize({1280, 720}); }
  void TearDown() override { Camera::SetScreenSize({1280, 720}); }

  // A 90° camera at `position` turned by `euler`, with a 2:1 view.
  Camera& Make(Vec3 position, Vec3 euler, const std::string& name = "Cam") {
    GameObject& o = w.Create(name);
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetEulerAngles(euler);
    Camera& c = o.AddComponent<Camera>();
    c.fieldOfView = 90;
    // A non-zero aspect overrides the screen's, so these tests do not depend on 1280 by 720 until
    // one sets it to 0.
    c.aspect = 2;
    c.nearClipPlane = 0.5f;
    return c;
  }
  TestWorld w;
};

TEST_F(CameraView, CentreRayStartsOnTheNearPlaneAndRunsAlongTheViewAxis) {
  struct Case { Vec3 euler; Vec3 forward; };
  // The table fixes the sign conventions: yaw 90 turns the view from +Z to +X, and a positive
  // pitch looks down.
  for (Case c : {Case{{0, 0, 0}, {0, 0, 1}}, Case{{0, 90, 0}, {1, 0, 0}}, Case{{90, 0, 0}, {0, -1, 0}},
                 Case{{0, 180, 0}, {0, 0, -1}}}) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.euler.y << " pitch " << c.euler.x);
    Camera& cam = Make({1, 2, 3}, c.euler);
    Ray ray = cam.ViewportPointToRay({0.5f, 0.5f});
    ExpectNear(ray.direction, c.forward);
    // The ray begins at the near plane, 0.5 ahead of the camera, not at the camera itself: with
    // yaw 90 it starts at (1.5, 2, 3).
    ExpectNear(ray.origin, Vec3{1, 2, 3} + c.forward * 0.5f);
  }
}

TEST_F(CameraView, CornerRaysSpanTheFieldOfViewAndTheAspect) {
  Camera& cam = Make({}, {});
  // tan(45°) = 1 up and down, twice that sideways.
  struct Case { Vec2 viewport; Vec3 along; };
  // Viewport (0, 0) is the lower left corner and (1, 1) the upper right. At depth 1 the half
  // height is 1 and the half width 2, hence (2, 1, 1) before normalising.
  for (Case c : {Case{{1, 1}, {2, 1, 1}}, Case{{0, 0}, {-2, -1, 1}}, Case{{1, 0.5f}, {2, 0, 1}},
                 Case{{0.5f, 0}, {0, -1, 1}}}) {
    SCOPED_TRACE(testing::Message() << c.viewport.x << "," << c.viewport.y);
    ExpectNear(cam.ViewportPointToRay(c.viewport).direction, c.along.Normalized());
  }
}

TEST_F(CameraView, ProjectionInvertsTheRayAtAnyDepth) {
  Camera& cam = Make({-3, 1.5f, 7}, {20, 130, 0});
  for (Vec2 vp : {Vec2{0.5f, 0.5f}, Vec2{0.1f, 0.9f}, Vec2{0.75f, 0.2f}}) {
    for (float distance : {1.0f, 12.0f}) {
      Ray ray = cam.ViewportPointToRay(vp);
      Vec3 v = cam.WorldToViewportPoint(ray.GetPoint(distance));
      EXPECT_NEAR(v.x, vp.x, 1e-4f);
      EXPECT_NEAR(v.y, vp.y, 1e-4f);
      // At viewport (0.1, 0.9) the ray leans by (-1.6, 0.8, 1), so each unit along it adds only
      // about 0.49 of depth. Twelve units give about 5.86, plus the near plane's 0.5, which clears
      // the bound of 6.
      EXPECT_GT(v.z, distance * 0.5f);  // depth along the axis, not along the ray
    }
  }
}

TEST_F(CameraView, PointsBehindTheCameraHaveNegativeDepthAndStayFinite) {
  Camera& cam = Make({}, {});
  Vec3 behind = cam.WorldToViewportPoint({0.3f, 0, -4});
  EXPECT_NEAR(behind.z, -4.0f, 1e-5f);
  // This point has depth 0, where a plain perspective divide would give infinity; the projection
  // has to stay finite even there.
  Vec3 inPlane = cam.WorldToViewportPoint({1, 0, 0});
  EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y));
}

TEST_F(CameraView, ScreenPointsArePixelsOfTheScreenSize) {
  Camera& cam = Make({}, {});
  cam.aspect = 0;  // from the screen
  EXPECT_FLOAT_EQ(cam.Aspect(), 1280.0f / 720.0f);
  Vec3 centre = cam.WorldToScreenPoint({0, 0, 5});
  EXPECT_NEAR(centre.x, 640, 1e-3f);
  EXPECT_NEAR(centre.y, 360, 1e-3f);
  ExpectNear(cam.ScreenPointToRay({640, 360}).direction, {0, 0, 1});

  Camera::SetScreenSize({800, 800});
  EXPECT_FLOAT_EQ(cam.Aspect(), 1.0f);
  // With a square screen and a 90° view, the half width and half height at depth 5 are both 5, so
  // the point lands on the corner pixel (800, 800). Screen y therefore grows upwards.
  Vec3 corner = cam.WorldToScreenPoint({5, 5, 5});  // 45° up and right
  EXPECT_NEAR(corner.x, 800, 1e-2f);
  EXPECT_NEAR(corner.y, 800, 1e-2f);

  Camera::SetScreenSize({0, 0});  // a minimised window
  // Both sides are 0, so the aspect cannot be taken as a plain quotient: 0 / 0 would spread NaN
  // into the projected point.
  EXPECT_TRUE(std::isfinite(cam.WorldToScreenPoint({1, 1, 5}).x));
}

TEST_F(CameraView, MainIsTheTaggedEnabledCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& a = Make({}, {}, "A");
  Camera& b = Make({}, {}, "B");
  EXPECT_EQ(Camera::Main(), &a);
  // B was created second, so it can only win through its tag; once disabled, the tag no longer
  // counts and the choice falls back to A.
  b.GetGameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), &b);
  b.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &a);
}

}  // namespace
}  // namespace wm::test
