#pragma once
// The unit shapes ShapeRenderers are drawn from (box, sphere, capped cylinder, open tube), in
// one vertex array of position + normal, triangles wound so their geometric normal points out
// of the shape. Needs a current OpenGL 3.3 context.
#include <cstdint>

#include "platform/render/render_list.hpp"

namespace wm {

class GlShapeMeshes {
 public:
  struct Range {
    int first = 0, count = 0;
  };
  // One piece of a posed shape: a unit mesh and where it goes.
  struct Piece {
    Range mesh;
    Mat4 model;
  };

  GlShapeMeshes();
  ~GlShapeMeshes();
  GlShapeMeshes(const GlShapeMeshes&) = delete;
  GlShapeMeshes& operator=(const GlShapeMeshes&) = delete;

  uint32_t Vao() const { return m_vao; }
  // The pieces of `s` grown by `grow` metres on every side (capsules are three); returns how many.
  int Pieces(const ShapeDraw& s, float grow, Piece out[3]) const;

 private:
  uint32_t m_vao = 0, m_vbo = 0;
  Range m_box, m_sphere, m_cylinder, m_tube;
};

}  // namespace wm
