/*
 * Builds a box, a sphere, a capped cylinder and an open tube, each one unit across and centred on
 * the origin, and uploads them once into a single static buffer. The constructor appends the
 * meshes one after another to a MeshBuilder and notes the vertex range of each; the CPU copy is
 * dropped after the upload. Pieces touches no GL state: it pairs those ranges with model matrices
 * that stretch the unit meshes to the shape's size.
 */
#include "platform/app/gl_shape_meshes.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <vector>

namespace wm {
namespace {

struct MeshBuilder {
  std::vector<float> v;
  int Count() const { return int(v.size() / 6); }
  void Vertex(Vec3 p, Vec3 n) { v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }
  // Corners may come in either order: if the geometric normal points against outward, two corners
  // are swapped along with their normals. Only the sign of the dot product counts, so outward
  // needs no unit length.
  void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 na, Vec3 nb, Vec3 nc, Vec3 outward) {
    if (Dot(Cross(b - a, c - a), outward) < 0) {
      std::swap(b, c);
      std::swap(nb, nc);
    }
    Vertex(a, na);
    Vertex(b, nb);
    Vertex(c, nc);
  }
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {  // flat, corners in order around
    Triangle(a, b, c, n, n, n, n);
    Triangle(a, c, d, n, n, n, n);
  }
};

constexpr int kRings = 12, kSegments = 20;

void AddBox(MeshBuilder& m) {
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vec3 n : normals) {
    // The ±Y faces take X as their first edge and the others take Y, so u is never parallel to n
    // and the cross product never vanishes.
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 w = Cross(n, u), c = n * 0.5f;
    m.Quad(c - u * 0.5f - w * 0.5f, c + u * 0.5f - w * 0.5f, c + u * 0.5f + w * 0.5f, c - u * 0.5f + w * 0.5f, n);
  }
}

// A point of the unit sphere, so it serves as the normal too and is halved for the position. Ring
// 0 is the south pole, 6 the equator and 12 the north pole.
Vec3 OnSphere(int ring, int segment) {
  float lat = kPi * (float(ring) / kRings - 0.5f), lon = 2 * kPi * float(segment) / kSegments;
  return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
}

void AddSphere(MeshBuilder& m) {
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      Vec3 a = OnSphere(r, s), b = OnSphere(r, s + 1), c = OnSphere(r + 1, s + 1), d = OnSphere(r + 1, s);
      Vec3 mid = (a + b + c + d).Normalized();
      // At the poles two corners of the patch meet, so the triangle that would have no area is
      // left out there.
      if (r > 0) m.Triangle(a * 0.5f, b * 0.5f, c * 0.5f, a, b, c, mid);
      if (r < kRings - 1) m.Triangle(a * 0.5f, c * 0.5f, d * 0.5f, a, c, d, mid);
    }
}

// `caps`: closed ends; a capsule's body has none (its spheres close it, and a cap would show
// from a camera inside the capsule's top).
void AddCylinder(MeshBuilder& m, bool caps) {
  Vec3 up{0, 0.5f, 0};
  for (int s = 0; s < kSegments; ++s) {
    float a0 = 2 * kPi * float(s) / kSegments, a1 = 2 * kPi * float(s + 1) / kSegments;
    Vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
    Vec3 p0 = n0 * 0.5f, p1 = n1 * 0.5f;
    m.Triangle(p0 - up, p1 - up, p1 + up, n0, n1, n1, n0 + n1);
    m.Triangle(p0 - up, p1 + up, p0 + up, n0, n1, n0, n0 + n1);
    if (!caps) continue;
    m.Triangle(up, p0 + up, p1 + up, Vec3::Up(), Vec3::Up(), Vec3::Up(), Vec3::Up());
    m.Triangle(-up, p1 - up, p0 - up, -Vec3::Up(), -Vec3::Up(), -Vec3::Up(), -Vec3::Up());
  }
}

}  // namespace

GlShapeMeshes::GlShapeMeshes() {
  MeshBuilder m;
  // Ranges count vertices, not floats: the box is first 0, count 36, and the sphere starts at 36.
  auto add = [&](Range& r, auto build) {
    r.first = m.Count();
    build();
    r.count = m.Count() - r.first;
  };
  add(m_box, [&] { AddBox(m); });
  add(m_sphere, [&] { AddSphere(m); });
  add(m_cylinder, [&] { AddCylinder(m, true); });
  add(m_tube, [&] { AddCylinder(m, false); });
  glGenVertexArrays(1, &m_vao);
  glGenBuffers(1, &m_vbo);
  glBindVertexArray(m_vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.v.size() * sizeof(float)), m.v.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The vertex array remembers the buffer bound at this call, so m_vbo must be bound before it.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
}

GlShapeMeshes::~GlShapeMeshes() {
  if (m_vbo) glDeleteBuffers(1, &m_vbo);
  if (m_vao) glDeleteVertexArrays(1, &m_vao);
}

int GlShapeMeshes::Pieces(const ShapeDraw& s, float grow, Piece out[3]) const {
  // Growing moves both sides, hence twice: a size of 1 grown by 0.05 becomes 1.1.
  Vec3 size = s.size + Vec3::One() * (2 * grow);
  switch (s.shape) {
    case ShapeKind::Box: out[0] = {m_box, Compose(s.position, s.rotation, size)}; return 1;
    case ShapeKind::Sphere: out[0] = {m_sphere, Compose(s.position, s.rotation, size)}; return 1;
    case ShapeKind::Cylinder: out[0] = {m_cylinder, Compose(s.position, s.rotation, size)}; return 1;
    case ShapeKind::Capsule: {  // a cylinder between two half-buried spheres
      float radius = 0.5f * std::min(size.x, size.z);
      // Size (1, 2, 1) gives radius 0.5 and body 1, so the sphere centres sit 0.5 from the middle
      // and the ends reach 1. When the height is below the diameter, the body is 0 and both
      // spheres share the centre.
      float body = std::max(size.y - 2 * radius, 0.0f);
      Vec3 axis = s.rotation * Vec3{0, body * 0.5f, 0};
      out[0] = {m_tube, Compose(s.position, s.rotation, {size.x, body, size.z})};
      out[1] = {m_sphere, Compose(s.position + axis, s.rotation, {size.x, 2 * radius, size.z})};
      out[2] = {m_sphere, Compose(s.position - axis, s.rotation, {size.x, 2 * radius, size.z})};
      return 3;
    }
  }
  return 0;
}

}  // namespace wm
