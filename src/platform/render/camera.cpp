/*
 * Registers the camera's fields and converts between world, viewport and screen points. Rays and
 * projections share one pinhole model built from TanHalfFov and Aspect, so a change to
 * ViewportPointToRay needs its inverse in WorldToViewportPoint. The screen variants only scale by
 * the shared screen size, which SetScreenSize keeps at one pixel or more on each axis.
 */
#include "platform/render/camera.hpp"

#include <cmath>

namespace wm {

WM_REGISTER_COMPONENT(Camera) {
  r.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("aspect", &Camera::aspect);
}

namespace {

float TanHalfFov(float fieldOfView) {
  // Keeps the tangent positive and finite: 0 degrees would make the projection divide by zero, and
  // 180 has no finite tangent.
  float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
  return std::tan(fov * 0.5f * kDegToRad);
}

}  // namespace

float Camera::Aspect() const {
  if (aspect > 0) return aspect;
  return s_screenSize.y > 0 ? s_screenSize.x / s_screenSize.y : 1.0f;
}

void Camera::SetScreenSize(Vec2 pixels) {
  // A minimised window reports 0 × 0; keep projections finite.
  s_screenSize = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
  const Transform& t = GetTransform();
  float tanHalf = TanHalfFov(fieldOfView);
  // The point on the plane one metre ahead, in the camera's own axes.
  Vec3 local{(viewport.x * 2 - 1) * tanHalf * Aspect(), (viewport.y * 2 - 1) * tanHalf, 1};
  Quat rotation = t.Rotation();
  // local.z is 1, so scaling by nearClipPlane puts the ray's origin on the near plane.
  return {t.Position() + rotation * (local * nearClipPlane), (rotation * local).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec2 pixels) const {
  return ViewportPointToRay({pixels.x / s_screenSize.x, pixels.y / s_screenSize.y});
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Transform& t = GetTransform();
  Vec3 local = t.Rotation().Inverse() * (world - t.Position());
  float tanHalf = TanHalfFov(fieldOfView);
  // A point in the camera's own plane projects to infinity; keep it finite and on its side.
  float depth = std::fabs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
  // With a 90 degree view and aspect 1, the local point (1, 0, 2) gives ndcX 0.5 and so viewport x
  // 0.75.
  float ndcX = local.x / (depth * tanHalf * Aspect());
  float ndcY = local.y / (depth * tanHalf);
  return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, local.z};
}

Vec2 Camera::ViewportToScreen(Vec2 viewport) const {
  return {viewport.x * s_screenSize.x, viewport.y * s_screenSize.y};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  Vec2 s = ViewportToScreen({v.x, v.y});
  return {s.x, s.y, v.z};
}

Camera* Camera::Main() {
  if (!World::HasCurrent()) return nullptr;
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  World::Current().ForEachOfType<Camera>(false, [&](Camera& c) {
    Camera* cam = &c;
    if (!cam->IsActiveAndEnabled()) return true;
    if (!first) first = cam;
    if (cam->GetGameObject().CompareTag("MainCamera")) tagged = cam;
    // False once a tagged camera is found; until then `first` stays as the fallback.
    return tagged == nullptr;
  });
  return tagged ? tagged : first;
}

}  // namespace wm
