#include "platform/render/model.hpp"

#include <algorithm>
#include <cstddef>

namespace wm {
namespace {

Vec3 Transform(const ModelMatrix& m, Vec3 p) {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Whether `node` is `ancestor` or below it. The walk is bounded so that a hand-built model with
// a broken parent chain cannot loop.
bool IsUnder(const std::vector<ModelNode>& nodes, int32_t node, int32_t ancestor) {
  for (size_t steps = 0; node >= 0 && static_cast<size_t>(node) < nodes.size() && steps <= nodes.size(); ++steps) {
    if (node == ancestor) return true;
    node = nodes[static_cast<size_t>(node)].parent;
  }
  return false;
}

}  // namespace

int32_t Model::FindNode(const std::string& name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

const ModelClip* Model::FindClip(std::string_view name) const {
  for (const ModelClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

ModelBounds Model::NodeBounds(int32_t node) const {
  ModelBounds out;
  bool any = false;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const ModelNode& n = nodes[i];
    if (n.mesh < 0 || static_cast<size_t>(n.mesh) >= meshes.size()) continue;
    if (node != -1 && !IsUnder(nodes, static_cast<int32_t>(i), node)) continue;
    for (const ModelPrimitive& p : meshes[static_cast<size_t>(n.mesh)].primitives) {
      // The box's corners placed in model space: exact for the quarter turns models are
      // usually placed with, a little loose for others.
      for (int corner = 0; corner < 8; ++corner) {
        Vec3 local{corner & 1 ? p.bounds.max.x : p.bounds.min.x, corner & 2 ? p.bounds.max.y : p.bounds.min.y,
                   corner & 4 ? p.bounds.max.z : p.bounds.min.z};
        Vec3 v = Transform(n.world, local);
        if (!any) {
          out.min = out.max = v;
          any = true;
        }
        for (int a = 0; a < 3; ++a) {
          out.min[a] = std::min(out.min[a], v[a]);
          out.max[a] = std::max(out.max[a], v[a]);
        }
      }
    }
  }
  return out;
}

}  // namespace wm
