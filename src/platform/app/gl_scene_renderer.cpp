/*
 * Draws a world's shapes, lights and outlines with one OpenGL program and one vertex buffer. The
 * constructor compiles the shaders and packs four unit meshes into the buffer, so an OpenGL
 * context must be current from then until the destructor has run. Draw clears the frame, gathers
 * the render list, uploads camera, fog and light values, then draws the shapes and lastly the
 * outline rims, which rely on the depth the shapes left behind. DrawShape turns a shape into one
 * or more DrawMesh calls, and these rely on the program and vertex array that Draw has bound.
 */
#include "platform/app/gl_scene_renderer.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/quality_level.hpp"
#include "platform/core/world.hpp"

namespace wm {
namespace {

// Column-major 4x4, as OpenGL reads it.
using Mat4 = std::array<float, 16>;

// Returns a * b, so the product applies b to a point first and a second. The element at (row, c)
// lives at index c * 4 + row.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  return r;
}

// Translation * rotation * scale.
Mat4 Compose(Vec3 t, Quat q, Vec3 s) {
  // The columns of the result are the images of the three axes, so scaling each axis before
  // rotating it gives rotation * scale without a matrix product.
  Vec3 x = q * Vec3{s.x, 0, 0}, y = q * Vec3{0, s.y, 0}, z = q * Vec3{0, 0, s.z};
  return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
}

// Left-handed view: the camera looks along its +Z. Clip z runs -1..1 over near..far.
Mat4 ViewProjection(const ViewCamera& cam, float aspect) {
  // The view matrix is the inverse of the camera's placement: rotate back, after moving the camera
  // to the origin. A camera at (0, 0, -5) without rotation thus sees the world's origin at view z
  // = 5, in front of it.
  Quat inv = cam.rotation.Inverse();
  Vec3 x = inv * Vec3::Right(), y = inv * Vec3::Up(), z = inv * Vec3::Forward();
  Vec3 t = inv * (-cam.position);
  Mat4 view{x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
  // Cotangent of half the vertical angle: 60 degrees gives about 1.73. Dividing by the aspect in x
  // keeps shapes undistorted in a wide window.
  float f = 1.0f / std::tan(cam.fieldOfView * kDegToRad * 0.5f);
  float n = cam.nearPlane, fa = cam.farPlane;
  // The lone 1 copies view z into clip w, so points in front of the camera have positive w. At z =
  // n the depth row yields -n, which is -1 after the divide; at z = fa it yields fa, which is 1.
  // This needs 0 < n < fa.
  Mat4 proj{f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (fa + n) / (fa - n), 1, 0, 0, -2 * fa * n / (fa - n), 0};
  return Multiply(proj, view);
}

// Attribute locations 0 and 1 must match the pointers set in the constructor. Normals go through
// the inverse transpose because a stretched shape would otherwise tilt them off its surface; the
// fragment shader restores their length.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel, uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = transpose(inverse(mat3(uModel))) * aNormal;
  gl_Position = uViewProj * w;
})";

// Moonlight from above, the lamp the camera carries, the scene's point lights, an own glow,
// and a fog that swallows the far rooms. Unlit draws (outlines) take the glow colour as it is.
const char* kFragment = R"(#version 330 core
const int kMaxLights = 8;
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uColor, uEmissive, uEye, uLampDir;
uniform int uUnlit;
uniform int uLightCount;
uniform float uFog, uLampFalloff;
uniform vec3 uLightPos[kMaxLights];
uniform vec3 uLightColor[kMaxLights];
uniform float uLightRange[kMaxLights];
out vec4 outColor;
void main() {
  if (uUnlit != 0) { outColor = vec4(uEmissive, 1.0); return; }
  vec3 n = normalize(vNormal);
  vec3 toEye = uEye - vWorld;
  float dist = length(toEye);
  vec3 l = toEye / max(dist, 1e-4);
  if (dot(n, l) < 0.0) n = -n;  // thin shapes seen from behind still catch the light
  float moon = 0.16 + 0.22 * max(dot(n, normalize(vec3(0.3, 1.0, 0.2))), 0.0);
  float cone = smoothstep(0.82, 0.97, dot(-l, uLampDir));
  float lamp = max(dot(n, l), 0.0) * (0.35 + 0.65 * cone) / (1.0 + uLampFalloff * dist * dist);
  vec3 light = vec3(moon + 1.4 * lamp);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 d = uLightPos[i] - vWorld;
    float len = length(d);
    float fall = clamp(1.0 - len / max(uLightRange[i], 1e-3), 0.0, 1.0);
    light += uLightColor[i] * (0.25 + 0.75 * max(dot(n, d / max(len, 1e-4)), 0.0)) * fall * fall;
  }
  vec3 lit = uColor * light + uEmissive;
  float fog = exp(-uFog * dist);
  outColor = vec4(mix(vec3(0.015, 0.02, 0.03), lit, fog), 1.0);
})";

GLuint Compile(GLenum kind, const char* text) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  // A failed shader is still returned. Linking then fails too, and the constructor's link check
  // turns that into a renderer that is not ready.
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error("Shader does not compile: {}", log);
  }
  return s;
}

// Unit meshes, position + normal per vertex, triangles wound so that their geometric normal
// points out of the shape (the renderer tells OpenGL which winding faces the camera).
struct MeshBuilder {
  // Six floats per vertex, position then normal; Count and the attribute stride both depend on
  // this layout.
  std::vector<float> v;
  int Count() const { return int(v.size() / 6); }
  void Vertex(Vec3 p, Vec3 n) { v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }
  void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 na, Vec3 nb, Vec3 nc, Vec3 outward) {
    // `outward` need only point to the outer side, not be of unit length. When the winding
    // disagrees with it, two corners swap along with their normals, so that each normal stays with
    // its corner. Callers can therefore pass corners in either direction.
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
    // The helper axis must not be parallel to n, or the cross product would be zero. The top and
    // bottom faces take X, the other four take Y.
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 w = Cross(n, u), c = n * 0.5f;
    m.Quad(c - u * 0.5f - w * 0.5f, c + u * 0.5f - w * 0.5f, c + u * 0.5f + w * 0.5f, c - u * 0.5f + w * 0.5f, n);
  }
}

Vec3 OnSphere(int ring, int segment) {
  // Ring 0 is the south pole, ring 6 the equator and ring 12 the north pole. Segment 20 lands on
  // segment 0 again, so callers may pass s + 1 without wrapping it.
  float lat = kPi * (float(ring) / kRings - 0.5f), lon = 2 * kPi * float(segment) / kSegments;
  return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
}

void AddSphere(MeshBuilder& m) {
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      // The points are unit vectors, so they serve as normals as they are and, halved, as
      // positions on a sphere of diameter 1.
      Vec3 a = OnSphere(r, s), b = OnSphere(r, s + 1), c = OnSphere(r + 1, s + 1), d = OnSphere(r + 1, s);
      Vec3 mid = (a + b + c + d).Normalized();
      // At each pole two corners of the patch coincide, so one of its two triangles has no area
      // and is left out. That makes 20 + 10 * 40 + 20 = 440 triangles.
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
    // The sides take radial normals at each edge, which shade the 20 flat facets as a round
    // surface. The sum n0 + n1 points out through the facet's middle and settles the winding.
    m.Triangle(p0 - up, p1 - up, p1 + up, n0, n1, n1, n0 + n1);
    m.Triangle(p0 - up, p1 + up, p0 + up, n0, n1, n0, n0 + n1);
    if (!caps) continue;
    // Caps have vertices of their own with vertical normals, so the light breaks sharply at the
    // rim.
    m.Triangle(up, p0 + up, p1 + up, Vec3::Up(), Vec3::Up(), Vec3::Up(), Vec3::Up());
    m.Triangle(-up, p1 - up, p0 - up, -Vec3::Up(), -Vec3::Up(), -Vec3::Up(), -Vec3::Up());
  }
}

}  // namespace

GlSceneRenderer::GlSceneRenderer() {
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
  m_program = glCreateProgram();
  glAttachShader(m_program, vs);
  glAttachShader(m_program, fs);
  glLinkProgram(m_program);
  // The shaders stay attached, so OpenGL only marks them here and frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::Error("The scene shader does not link");
    glDeleteProgram(m_program);
    // Zero is what Ready tests. The buffer and vertex array are still zero at this point, and the
    // destructor skips them.
    m_program = 0;
    return;
  }
  auto uniform = [&](const char* name) { return glGetUniformLocation(m_program, name); };
  m_uModel = uniform("uModel");
  m_uViewProj = uniform("uViewProj");
  m_uColor = uniform("uColor");
  m_uEmissive = uniform("uEmissive");
  m_uUnlit = uniform("uUnlit");
  m_uEye = uniform("uEye");
  m_uLampDir = uniform("uLampDir");
  m_uLightCount = uniform("uLightCount");
  m_uFog = uniform("uFog");
  m_uLampFalloff = uniform("uLampFalloff");
  m_uLightPos = uniform("uLightPos");
  m_uLightColor = uniform("uLightColor");
  m_uLightRange = uniform("uLightRange");

  // All meshes share one buffer, and each range is the vertex count before and after its Add call.
  // The box takes vertices 0 to 35, so the sphere starts at 36.
  MeshBuilder m;
  m_box.first = m.Count();
  AddBox(m);
  m_box.count = m.Count() - m_box.first;
  m_sphere.first = m.Count();
  AddSphere(m);
  m_sphere.count = m.Count() - m_sphere.first;
  m_cylinder.first = m.Count();
  AddCylinder(m, true);
  m_cylinder.count = m.Count() - m_cylinder.first;
  m_tube.first = m.Count();
  AddCylinder(m, false);
  m_tube.count = m.Count() - m_tube.first;

  glGenVertexArrays(1, &m_vao);
  glGenBuffers(1, &m_vbo);
  // The vertex array records the buffer and layout set below, so Draw only has to bind the array.
  glBindVertexArray(m_vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.v.size() * sizeof(float)), m.v.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
}

GlSceneRenderer::~GlSceneRenderer() {
  if (m_vbo) glDeleteBuffers(1, &m_vbo);
  if (m_vao) glDeleteVertexArrays(1, &m_vao);
  if (m_program) glDeleteProgram(m_program);
}

ViewCamera GlSceneRenderer::FindCamera(const World& world) {
  ViewCamera cam;
  bool found = false;
  world.ForEachComponent(false, [&](Component& c) {
    if (c.GetType().name != "Camera" || !c.IsActiveAndEnabled()) return true;
    const Transform& t = c.GetGameObject().GetTransform();
    cam.position = t.Position();
    cam.rotation = t.Rotation();
    // The kind is checked before the cast, since the field is found by name alone. Without a float
    // field of that name the default of 60 degrees stays.
    if (const FieldDesc* fov = c.GetType().FindField("fieldOfView"); fov && fov->type.kind == FieldKind::Float)
      cam.fieldOfView = *static_cast<float*>(fov->address(&c));
    found = true;
    return false;
  });
  if (!found) {  // no camera in the scene: look over it from above and behind
    cam.position = {0, 9, -16};
    cam.rotation = Quat::Euler(30, 0, 0);
  }
  return cam;
}

void GlSceneRenderer::DrawMesh(MeshRange mesh, Vec3 position, Quat rotation, Vec3 size) {
  Mat4 model = Compose(position, rotation, size);
  glUniformMatrix4fv(m_uModel, 1, GL_FALSE, model.data());
  glDrawArrays(GL_TRIANGLES, mesh.first, mesh.count);
}

// `grow`: metres added on every side (an outline's rim).
void GlSceneRenderer::DrawShape(const ShapeDraw& s, float grow) {
  // Growing by metres and not by a factor gives thin and thick sides the same rim: 0.05 turns a
  // side of 1 into 1.1.
  Vec3 size = s.size + Vec3::One() * (2 * grow);
  switch (s.shape) {
    case ShapeKind::Box: DrawMesh(m_box, s.position, s.rotation, size); break;
    case ShapeKind::Sphere: DrawMesh(m_sphere, s.position, s.rotation, size); break;
    case ShapeKind::Cylinder: DrawMesh(m_cylinder, s.position, s.rotation, size); break;
    case ShapeKind::Capsule: {  // a cylinder between two half-buried spheres
      // size.y is the whole height, ends included. For a size of (1, 2, 1) the radius is 0.5 and
      // the body 1, so the spheres sit at +0.5 and -0.5 and reach +1 and -1. The clamp keeps the
      // body from going negative when the shape is shorter than its ends.
      float radius = 0.5f * std::min(size.x, size.z);
      float body = std::max(size.y - 2 * radius, 0.0f);
      Vec3 axis = s.rotation * Vec3{0, body * 0.5f, 0};
      DrawMesh(m_tube, s.position, s.rotation, {size.x, body, size.z});
      DrawMesh(m_sphere, s.position + axis, s.rotation, {size.x, 2 * radius, size.z});
      DrawMesh(m_sphere, s.position - axis, s.rotation, {size.x, 2 * radius, size.z});
      break;
    }
  }
}

void GlSceneRenderer::Draw(const World& world, const ViewCamera& cam, int width, int height) {
  glViewport(0, 0, width, height);
  // The same colour as the shader's fog, so distant shapes fade into the background without an
  // edge.
  glClearColor(0.015f, 0.02f, 0.03f, 1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (!Ready()) return;
  m_list.Gather(world, cam.position);

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  // Our view is left-handed: outward-wound triangles come out clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glUseProgram(m_program);
  // The quality level: how far the night lets the player see, and how many lights shine.
  QualitySettings quality = QualityLevel::Current();
  ViewCamera view = cam;
  // Works on a copy: the quality level can only bring the far plane nearer, never push it past the
  // camera's own.
  view.farPlane = std::min(view.farPlane, quality.drawDistance);
  glUniform1f(m_uFog, quality.fogDensity);
  // The shader multiplies this by the squared distance in a divisor, so a larger value dims the
  // lamp sooner.
  glUniform1f(m_uLampFalloff, quality.lampReach);
  Mat4 vp = ViewProjection(view, height > 0 ? float(width) / float(height) : 1.0f);
  glUniformMatrix4fv(m_uViewProj, 1, GL_FALSE, vp.data());
  glUniform3f(m_uEye, cam.position.x, cam.position.y, cam.position.z);
  // The shader compares this direction with the ray from the eye. The lamp's cone is at full
  // strength within about 14 degrees of it and fades out by about 35.
  Vec3 look = cam.rotation * Vec3::Forward();
  glUniform3f(m_uLampDir, look.x, look.y, look.z);
  glUniform1i(m_uUnlit, 0);

  std::array<float, 3 * RenderList::kMaxLights> pos{}, color{};
  std::array<float, RenderList::kMaxLights> range{};
  // The count must stay within the arrays below and within the shader's own arrays of 8.
  int lights = std::min(int(m_list.lights.size()), quality.maxLights);
  for (int i = 0; i < lights; ++i) {
    const LightDraw& l = m_list.lights[size_t(i)];
    pos[size_t(3 * i)] = l.position.x, pos[size_t(3 * i + 1)] = l.position.y, pos[size_t(3 * i + 2)] = l.position.z;
    color[size_t(3 * i)] = l.color.x, color[size_t(3 * i + 1)] = l.color.y, color[size_t(3 * i + 2)] = l.color.z;
    range[size_t(i)] = l.range;
  }
  glUniform1i(m_uLightCount, lights);
  if (lights > 0) {
    glUniform3fv(m_uLightPos, lights, pos.data());
    glUniform3fv(m_uLightColor, lights, color.data());
    glUniform1fv(m_uLightRange, lights, range.data());
  }

  glBindVertexArray(m_vao);
  for (const ShapeDraw& s : m_list.shapes) {
    glUniform3f(m_uColor, s.color.r, s.color.g, s.color.b);
    // Alpha acts as the strength of the glow: red 0.8 at alpha 0.5 adds 0.4.
    glUniform3f(m_uEmissive, s.emissive.r * s.emissive.a, s.emissive.g * s.emissive.a, s.emissive.b * s.emissive.a);
    DrawShape(s, 0);
  }

  // Outlines: mark the model's own pixels in the stencil, then draw it a few pixels larger
  // in flat colour wherever it is not marked, so only a rim around it shows.
  if (!m_list.outlines.empty()) {
    // Height in metres that one pixel covers at a distance of 1 m. With 60 degrees and 720 rows it
    // is about 0.0016, so a rim 3 pixels wide at 10 m grows the shape by about 0.048 m.
    float pixelAtOneMetre = 2 * std::tan(cam.fieldOfView * kDegToRad * 0.5f) / float(std::max(height, 1));
    glEnable(GL_STENCIL_TEST);
    glUniform1i(m_uUnlit, 1);
    for (const OutlineDraw& o : m_list.outlines) {
      // Cleared for each outline, or the marks of an earlier one would cut gaps into this rim.
      glClear(GL_STENCIL_BUFFER_BIT);
      glStencilFunc(GL_ALWAYS, 1, 0xFF);
      // Marks only pixels that pass the depth test, so parts hidden behind other shapes stay
      // unmarked.
      glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glDepthMask(GL_FALSE);
      // The model's surface is already in the depth buffer at equal depth, which GL_LESS would
      // reject.
      glDepthFunc(GL_LEQUAL);
      // All shapes are marked before any rim is drawn, so no rim shows where shapes of one model
      // overlap.
      for (uint32_t i = 0; i < o.shapeCount; ++i) DrawShape(m_list.outlineShapes[o.firstShape + i], 0);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      glUniform3f(m_uEmissive, o.color.r, o.color.g, o.color.b);
      for (uint32_t i = 0; i < o.shapeCount; ++i) {
        const ShapeDraw& s = m_list.outlineShapes[o.firstShape + i];
        // The rim grows with distance to keep its width in pixels; the near plane as a lower limit
        // keeps it above zero when the camera is at the shape's centre.
        float grow = o.width * pixelAtOneMetre * std::max(Distance(s.position, cam.position), cam.nearPlane);
        DrawShape(s, grow);
      }
      // glClear obeys the depth mask, so leaving it off would keep the next frame from clearing
      // its depth.
      glDepthMask(GL_TRUE);
      glDepthFunc(GL_LESS);
    }
    glDisable(GL_STENCIL_TEST);
    glUniform1i(m_uUnlit, 0);
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace wm
