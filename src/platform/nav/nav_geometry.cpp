#include "platform/nav/nav_geometry.hpp"

namespace wm {

void NavGeometry::AddTriangle(Vec3 a, Vec3 b, Vec3 c) {
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavGeometry::AddBox(Vec3 centre, Vec3 halfExtents, Quat rotation) {
  const int base = static_cast<int>(vertices.size());
  // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z.
  for (int i = 0; i < 8; ++i) {
    const Vec3 local{(i & 1) ? halfExtents.x : -halfExtents.x, (i & 2) ? halfExtents.y : -halfExtents.y,
                     (i & 4) ? halfExtents.z : -halfExtents.z};
    vertices.push_back(centre + rotation * local);
  }
  // Each face as a quad a b c d around its outward axis; the winding is checked against the
  // outward direction so a mirrored (negative) scale cannot flip it.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (const auto& f : kFaces) {
    const Vec3 a = vertices[base + f[0]], b = vertices[base + f[1]], c = vertices[base + f[2]];
    const Vec3 faceCentre = (a + c) * 0.5f;
    const bool outward = Dot(Cross(b - a, c - a), faceCentre - centre) > 0;
    const int q[4] = {base + f[0], base + f[1], base + f[2], base + f[3]};
    if (outward) {
      indices.insert(indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    } else {
      indices.insert(indices.end(), {q[0], q[2], q[1], q[0], q[3], q[2]});
    }
  }
}

void NavGeometry::AddMesh(const std::vector<Vec3>& localVertices, const std::vector<int>& localIndices,
                          Vec3 position, Quat rotation, Vec3 scale) {
  const int base = static_cast<int>(vertices.size());
  for (const Vec3& v : localVertices) vertices.push_back(position + rotation * Scale(v, scale));
  // A mirroring scale turns the winding inside out; swap two corners to keep faces pointing out.
  const bool mirrored = scale.x * scale.y * scale.z < 0;
  for (size_t i = 0; i + 2 < localIndices.size(); i += 3) {
    const int a = localIndices[i], b = localIndices[i + 1], c = localIndices[i + 2];
    if (mirrored) {
      indices.insert(indices.end(), {base + a, base + c, base + b});
    } else {
      indices.insert(indices.end(), {base + a, base + b, base + c});
    }
  }
}

}  // namespace wm
