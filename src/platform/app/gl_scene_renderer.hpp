#pragma once
// Draws a world's shapes (ShapeRenderer, and plain boxes for level colliders nobody has
// dressed) lit by a faint moon, the lamp the camera carries and the scene's point lights,
// fogged as the house looks at night; then the outline of every shown Outline. Needs a
// current OpenGL 3.3 context with a stencil buffer; only the desktop front end uses it.
#include <cstdint>

#include "platform/core/math.hpp"
#include "platform/render/render_list.hpp"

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
  struct MeshRange {
    int first = 0, count = 0;
  };
  void DrawShape(const ShapeDraw& s, float grow);
  void DrawMesh(MeshRange mesh, Vec3 position, Quat rotation, Vec3 size);

  RenderList m_list;  // kept between frames so an idle frame allocates nothing
  uint32_t m_program = 0, m_vao = 0, m_vbo = 0;
  MeshRange m_box, m_sphere, m_cylinder, m_tube;
  int m_uModel = -1, m_uViewProj = -1, m_uColor = -1, m_uEmissive = -1, m_uUnlit = -1, m_uEye = -1, m_uLampDir = -1;
  int m_uLightCount = -1, m_uLightPos = -1, m_uLightColor = -1, m_uLightRange = -1, m_uFog = -1, m_uLampFalloff = -1;
};

}  // namespace wm
