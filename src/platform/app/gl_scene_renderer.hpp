#pragma once
// Draws a world: its models (MeshRenderer) textured, normal-mapped and lit by their baked
// lightmaps, or by the scene's lamps per vertex when they have none; its shapes
// (ShapeRenderer); all under the one lamp the camera carries, a spotlight with a shadow map,
// fogged and tone mapped as the scene's look says; then the outline of every shown Outline.
// Models the last frame found hidden behind what it drew are left out (see GlOcclusion).
// The scene is drawn at the quality's render scale and scaled up in one pass that lays the
// screen effects over it. Needs a current OpenGL 3.3 context with a stencil buffer; only the
// desktop front end uses it.
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/core/math.hpp"
#include "platform/render/render_list.hpp"
#include "platform/render/scene_look.hpp"

namespace wm {

class World;
class GlModelCache;
class GlOcclusion;
class GlShapeMeshes;
class GlProgram;

struct ViewCamera {
  Vec3 position{0, 1.6f, -5};
  Quat rotation;
  float fieldOfView = 60;  // vertical, degrees
  float nearPlane = 0.05f, farPlane = 60;
};

// What the renderer holds and drew in its last frame.
struct RenderStats {
  int64_t textureBytes = 0, bufferBytes = 0;  // uploaded to the GPU
  int meshDraws = 0, shapeDraws = 0, shadowDraws = 0;
  int triangles = 0;  // of the models drawn in view
  int hiddenModels = 0;  // renderers in view left out as hidden behind what was drawn
  int renderWidth = 0, renderHeight = 0;  // of the scene, before scaling up
};

class GlSceneRenderer {
 public:
  GlSceneRenderer();
  ~GlSceneRenderer();
  GlSceneRenderer(const GlSceneRenderer&) = delete;
  GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

  bool Ready() const { return m_ready; }
  void SetLook(const SceneLook& look) { m_look = look; }
  // Debug: draw plain boxes for level colliders nobody has dressed.
  void SetFallbackBoxes(bool on) { m_list.fallbackBoxes = on; }
  // Draws into the bound window framebuffer of `width` × `height` pixels.
  void Draw(const World& world, const ViewCamera& camera, int width, int height);
  RenderStats Stats() const;
  // The camera of the scene: the first active object with a component named
  // "Camera" (its fieldOfView field when it has one), else a view over the level.
  static ViewCamera FindCamera(const World& world);

 private:
  struct Lamp;
  GlProgram& Lit(bool lightmap, bool normalMap, bool alphaTest, bool shadow, bool skin = false);
  // Puts a skinned draw's palette in the bone block (once a frame for each palette).
  void BindBones(const MeshDraw& d);
  void UseLit(GlProgram& p);
  void DrawShadows(const Lamp& lamp, int size, int maxCasters);
  void DrawMeshes(bool shadow, bool normalMaps);
  void DrawShapes(bool shadow);
  void DrawOutlines(const ViewCamera& cam, int height);
  void DrawPost(int width, int height, bool scaled);
  void SizeTarget(int width, int height);

  RenderList m_list;  // kept between frames so an idle frame allocates nothing
  SceneLook m_look;
  std::unique_ptr<GlModelCache> m_cache;
  std::unique_ptr<GlShapeMeshes> m_shapes;
  std::unique_ptr<GlOcclusion> m_occlusion;
  std::map<int, std::unique_ptr<GlProgram>> m_lit;  // by variant bits
  std::unique_ptr<GlProgram> m_depth, m_flat, m_post, m_overlay;
  std::unique_ptr<GlProgram> m_depthSkin;
  uint32_t m_bones = 0;                         // the bone palette's uniform buffer
  const ModelMatrix* m_bonesUploaded = nullptr;  // the palette it holds this frame
  // Per frame: set on each lit program the first time it is used in the frame.
  std::map<uint32_t, uint64_t> m_programFrame;
  uint64_t m_frame = 0;
  std::array<float, 16> m_viewProj{}, m_shadowMatrix{};
  Vec3 m_eye, m_lampPos, m_lampDir, m_lampColor;
  float m_lampRange = 10, m_lampOuter = 0.8f, m_lampInner = 0.9f, m_fogDensity = 0.06f;
  uint32_t m_target = 0, m_targetColor = 0, m_targetDepth = 0;
  int m_targetWidth = 0, m_targetHeight = 0;
  uint32_t m_shadowFbo = 0, m_shadowMap = 0;
  int m_shadowSize = 0;
  uint32_t m_emptyVao = 0;
  RenderStats m_stats;
  bool m_ready = false;
};

}  // namespace wm
