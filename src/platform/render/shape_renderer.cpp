/*
 * Binds ShapeRenderer's public data to the key names that scene and prefab files use for a shape's
 * look.
 */
#include "platform/render/shape_renderer.hpp"

namespace wm {

WM_REGISTER_COMPONENT(ShapeRenderer) {
  r.Field("shape", &ShapeRenderer::shape)
      .Field("center", &ShapeRenderer::center)
      .Field("size", &ShapeRenderer::size)
      .Field("rotation", &ShapeRenderer::rotation)
      .Field("color", &ShapeRenderer::color)
      .Field("emissive", &ShapeRenderer::emissive);
}

}  // namespace wm
