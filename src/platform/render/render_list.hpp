#pragma once
// RenderList: what one frame draws, gathered from a world without touching OpenGL, so the
// renderer stays a thin loop and tests and benchmarks can read what would be drawn.
//   meshes   every primitive of every shown MeshRenderer inside the view volume, posed in world
//            space; opaque ones front to back in coarse steps, grouped by material within a
//            step (depth then rejects what lies behind), blended ones after them, back to front
//   shapes   every shown ShapeRenderer inside the view volume, posed in world space
//   lights   the lit point and spot lights nearest the eye, at most kMaxLights, except those
//            the eye carries (within kCarriedReach), which are summed into `carried`
//   outlines the shapes and meshes below each shown Outline (its object and its children)
//   effect   the screen effect volumes, blended
// With `fallbackBoxes` set (a debug switch), level colliders with no visual of their own
// anywhere in their object's tree are drawn as plain boxes, to see where undressed geometry
// blocks.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/model.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/render/view_math.hpp"

namespace wm {

class World;

struct ShapeDraw {
  ShapeKind shape = ShapeKind::Box;
  Vec3 position;       // world centre
  Quat rotation;       // world orientation
  Vec3 size{1, 1, 1};  // world extents along the shape's own axes
  Color color;
  Color emissive{0, 0, 0, 0};
  bool fallback = false;
};

// One primitive of one mesh node of a model.
struct MeshDraw {
  const Model* model = nullptr;  // kept alive by the list's cache and the model library
  int32_t mesh = -1, primitive = -1;
  Mat4 world = kIdentity4;  // object × MeshRenderer placement × node
  Vec3 boundsMin, boundsMax;  // world box
  Color tint{1, 1, 1, 1};
  Vec3 switchLight;  // the switch lamp's colour × intensity now; 0 when off or absent
  bool castShadows = true;
  float distance = 0;  // eye to the box's centre
  uint64_t owner = 0;  // the MeshRenderer's handle: its draws share one occlusion test
  // A skinned mesh: its bone palette (boneCount matrices, model space) and `world` places the
  // model, not the node. Valid until the world next steps.
  const ModelMatrix* bones = nullptr;
  int32_t boneCount = 0;
};

struct LightDraw {
  Vec3 position;
  Vec3 color;  // colour times intensity
  float range = 10;
};

struct OutlineDraw {
  Color color;
  float width = 2;  // pixels
  uint32_t firstShape = 0, shapeCount = 0;  // a run of RenderList::outlineShapes
  uint32_t firstMesh = 0, meshCount = 0;    // a run of RenderList::outlineMeshes
};

// The screen effect of the frame: the shown EffectVolumes blended by priority and weight.
struct ScreenEffect {
  Vec3 tint;
  float tintStrength = 0;  // 0..1
  float vignette = 0;      // 0..1
};

struct RenderList {
  // Point lights the shader takes per frame; the nearest to the eye win.
  static constexpr int kMaxLights = 8;
  // A light this close to the eye is carried (a lighter in the hand): it joins the carried lamp.
  static constexpr float kCarriedReach = 1.0f;
  // How far a skinned figure's limbs may reach out of its rest pose's box, every way.
  static constexpr float kPoseReach = 1.0f;

  bool fallbackBoxes = false;
  // Models whose box spans less than this fraction of its distance from the eye are left out
  // (a few pixels at most: each draw costs more than they show); 0 keeps all.
  float minApparentSize = 0;

  std::vector<MeshDraw> meshes;
  std::vector<ShapeDraw> shapes;
  std::vector<LightDraw> lights;
  Vec3 carried;  // colour × intensity of the lit lights the eye carries
  std::vector<OutlineDraw> outlines;
  std::vector<ShapeDraw> outlineShapes;
  std::vector<MeshDraw> outlineMeshes;
  ScreenEffect effect;

  // Refills the lists (keeping their storage) from the world's active objects inside `view`.
  void Gather(const World& world, const ViewVolume& view);
  // The same without culling.
  void Gather(const World& world, Vec3 eye);

 private:
  const Model* FindModel(const std::string& path);
  void AddMeshes(const class MeshRenderer& r, const ViewVolume& view, std::vector<MeshDraw>& out, bool cull);
  std::unordered_map<std::string, std::shared_ptr<const Model>> m_models;
  std::unordered_set<std::string> m_broken;  // reported once, then drawn as nothing
};

}  // namespace wm
