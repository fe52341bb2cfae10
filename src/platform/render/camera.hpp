#pragma once
// Camera: a perspective view along its object's forward axis (local +Z), up along local +Y.
// Viewport points run from (0, 0) at the bottom left to (1, 1) at the top right; screen
// points are pixels of the screen size (1280 × 720 until the window or a test sets another).
// Projections return depth in z: metres along the view axis, negative behind the camera.
// The object's scale is ignored.
#include "platform/core/engine.hpp"
#include "platform/render/ray.hpp"

namespace wm {

class Camera : public Component {
  WM_COMPONENT(Camera, Component)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 1000.0f;
  float aspect = 0.0f;  // width / height; 0: the screen's

  // The ray from the near plane through `viewport` (0..1 on each axis).
  Ray ViewportPointToRay(Vec2 viewport) const;
  Ray ScreenPointToRay(Vec2 pixels) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec2 ViewportToScreen(Vec2 viewport) const;
  float Aspect() const;

  // The first enabled camera on an object tagged "MainCamera", else the first enabled one.
  static Camera* Main();
  // Size of the screen in pixels, shared by every camera.
  static Vec2 ScreenSize() { return s_screenSize; }
  static void SetScreenSize(Vec2 pixels);

 private:
  static inline Vec2 s_screenSize{1280, 720};
};

}  // namespace wm
