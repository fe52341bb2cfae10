#pragma once
// RenderList: what one frame draws, gathered from a world without touching OpenGL, so the
// renderer stays a thin loop and tests and benchmarks can read what would be drawn.
//   shapes   every shown ShapeRenderer, posed in world space (capsules split by the renderer)
//   lights   the lit point and spot lights nearest the eye, at most kMaxLights
//   outlines the shapes below each shown Outline (its object and its children), by index
// Level colliders with no visual of their own anywhere in their object's tree are drawn as
// plain boxes (`fallback` set), so geometry nobody has dressed yet still shows where it blocks.
#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/shape_renderer.hpp"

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

struct LightDraw {
  Vec3 position;
  Vec3 color;  // colour times intensity
  float range = 10;
};

struct OutlineDraw {
  Color color;
  float width = 2;  // pixels
  uint32_t firstShape = 0, shapeCount = 0;  // a run of RenderList::outlineShapes
};

struct RenderList {
  // Point lights the shader takes per frame; the nearest to the eye win.
  static constexpr int kMaxLights = 8;

  std::vector<ShapeDraw> shapes;
  std::vector<LightDraw> lights;
  std::vector<OutlineDraw> outlines;
  std::vector<ShapeDraw> outlineShapes;

  // Refills the lists (keeping their storage) from the world's active objects.
  void Gather(const World& world, Vec3 eye);
};

}  // namespace wm
