#pragma once
// Draws a world's solid level geometry (its box, sphere and capsule colliders)
// lit by the camera's lamp and fogged, as the house looks at night. Needs a
// current OpenGL 3.3 context; only the desktop front end uses it.
#include <cstdint>

#include "platform/core/math.hpp"

namespace wm {

class World;

struct ViewCamera {
  Vec3 position{0, 1.6f, -5};
  Quat rotation;
  float fieldOfView = 60;  // vertical, degrees
  float nearPlane = 0.05f, farPlane = 60;
};

class GlSceneRenderer {
 public:
  GlSceneRenderer();
  ~GlSceneRenderer();
  GlSceneRenderer(const GlSceneRenderer&) = delete;
  GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

  bool Ready() const { return m_program != 0; }
  void Draw(const World& world, const ViewCamera& camera, int width, int height);
  // The camera of the scene: the first active object with a component named
  // "Camera" (its fieldOfView field when it has one), else a view over the level.
  static ViewCamera FindCamera(const World& world);

 private:
  uint32_t m_program = 0, m_vao = 0, m_vbo = 0;
  int m_uModel = -1, m_uViewProj = -1, m_uColor = -1, m_uEye = -1, m_uLampDir = -1, m_uFog = -1, m_uLampFalloff = -1;
};

}  // namespace wm
