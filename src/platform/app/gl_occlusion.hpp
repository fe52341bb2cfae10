#pragma once
// Which models the last frame found hidden: after the opaque draws, each MeshRenderer's box is
// drawn against the depth buffer inside an occlusion query, and a renderer whose box showed no
// pixel is left out of the next frame (the rooms behind a wall: under software rendering every
// triangle costs on the application's thread, drawn or not). Answers are read at the start of
// the next frame, so what comes into sight (a door opened) shows one frame late; a renderer with
// no answer yet is drawn, and one whose box the eye stands in is always drawn. Renderers of few triangles are not tested: a query costs more than
// drawing them. Needs a current OpenGL 3.3 context.
#include <cstdint>
#include <unordered_map>

#include "platform/render/render_list.hpp"

namespace wm {

class GlShapeMeshes;

class GlOcclusion {
 public:
  GlOcclusion() = default;
  ~GlOcclusion();
  GlOcclusion(const GlOcclusion&) = delete;
  GlOcclusion& operator=(const GlOcclusion&) = delete;

  // Takes this frame's renderers and their boxes, and the answers of the last frame's tests.
  // `margin`: metres round the eye that count as standing in a box (the near plane clips closer).
  void BeginFrame(const RenderList& list, Vec3 eye, float margin);
  bool Hidden(uint64_t owner) const {
    auto it = m_entries.find(owner);
    return it != m_entries.end() && it->second.hidden;
  }
  // Tests every renderer of this frame: its box drawn with the bound program (whose model
  // matrix is `uModel`), writing nothing. Leaves colour and depth writes switched back on.
  void Test(const GlShapeMeshes& shapes, int uModel);
  int HiddenCount() const { return m_hidden; }

 private:
  struct Entry {
    uint32_t query = 0;
    bool pending = false, hidden = false, inside = false;
    uint64_t frame = 0;  // last frame it was gathered
    Vec3 lo, hi;
    uint32_t triangles = 0;  // in view this frame
  };
  std::unordered_map<uint64_t, Entry> m_entries;
  uint64_t m_frame = 0;
  int m_hidden = 0;
};

}  // namespace wm
