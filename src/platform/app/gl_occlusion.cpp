/*
 * Decides per owner whether its draws can be skipped, one frame behind. BeginFrame comes first: it
 * merges an owner's draws into one box, reads the previous answers and sets the hidden flags.
 * Hidden is then asked while drawing, and Test runs after the opaque draws, when the depth buffer
 * holds what can cover a box. Hidden owners must stay in the list, or their answer is cleared.
 */
#include "platform/app/gl_occlusion.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>

#include "platform/app/gl_shape_meshes.hpp"

namespace wm {
namespace {
constexpr uint64_t kForgetAfter = 300;  // frames unseen before a renderer's query goes
constexpr uint32_t kMinTriangles = 400;  // fewer: drawn without asking
}  // namespace

GlOcclusion::~GlOcclusion() {
  for (auto& [owner, e] : m_entries)
    if (e.query) glDeleteQueries(1, &e.query);
}

void GlOcclusion::BeginFrame(const RenderList& list, Vec3 eye, float margin) {
  ++m_frame;
  for (const MeshDraw& d : list.meshes) {
    Entry& e = m_entries[d.owner];
    const uint32_t triangles = d.model->meshes[size_t(d.mesh)].primitives[size_t(d.primitive)].indexCount / 3;
    // The first draw of an owner in this frame replaces the old box and count, later ones extend
    // them: three primitives of 150 triangles make 450 and pass the limit of 400 together.
    if (e.frame != m_frame) {
      e.frame = m_frame;
      e.lo = d.boundsMin;
      e.hi = d.boundsMax;
      e.triangles = triangles;
    } else {
      e.triangles += triangles;
      e.lo = {std::min(e.lo.x, d.boundsMin.x), std::min(e.lo.y, d.boundsMin.y), std::min(e.lo.z, d.boundsMin.z)};
      e.hi = {std::max(e.hi.x, d.boundsMax.x), std::max(e.hi.y, d.boundsMax.y), std::max(e.hi.z, d.boundsMax.z)};
    }
  }
  m_hidden = 0;
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    Entry& e = it->second;
    if (m_frame - e.frame > kForgetAfter) {
      if (e.query) glDeleteQueries(1, &e.query);
      it = m_entries.erase(it);
      continue;
    }
    if (e.pending) {  // asked last frame: waits, if at all, for the rest of that frame's drawing
      GLuint any = 0;
      glGetQueryObjectuiv(e.query, GL_QUERY_RESULT, &any);
      e.hidden = any == 0;
      e.pending = false;
    }
    if (e.frame != m_frame) e.hidden = false;  // out of view: no answer to keep
    e.inside = eye.x > e.lo.x - margin && eye.y > e.lo.y - margin && eye.z > e.lo.z - margin &&
               eye.x < e.hi.x + margin && eye.y < e.hi.y + margin && eye.z < e.hi.z + margin;
    if (e.inside || e.triangles < kMinTriangles) e.hidden = false;
    m_hidden += e.hidden ? 1 : 0;
    ++it;
  }
}

void GlOcclusion::Test(const GlShapeMeshes& shapes, int uModel) {
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // Depth stays as the opaque draws left it, so one box cannot cover another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // from inside a box only its far faces remain
  glBindVertexArray(shapes.Vao());
  GlShapeMeshes::Piece piece[3];
  for (auto& [owner, e] : m_entries) {
    // Owners now hidden are tested as well, otherwise no answer could bring them back while they
    // stay in view.
    if (e.frame != m_frame || e.pending || e.inside || e.triangles < kMinTriangles) continue;
    if (!e.query) glGenQueries(1, &e.query);
    ShapeDraw box{ShapeKind::Box, (e.lo + e.hi) * 0.5f, Quat::Identity(), e.hi - e.lo};
    shapes.Pieces(box, 0.01f, piece);
    glUniformMatrix4fv(uModel, 1, GL_FALSE, piece[0].model.data());
    glBeginQuery(GL_ANY_SAMPLES_PASSED, e.query);
    glDrawArrays(GL_TRIANGLES, piece[0].mesh.first, piece[0].mesh.count);
    glEndQuery(GL_ANY_SAMPLES_PASSED);
    e.pending = true;
  }
  // Culling is switched on whatever it was before, and the shapes' vertex array stays bound.
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

}  // namespace wm
