#include "platform/app/gl_scene_renderer.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/quality_level.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/physics/components/capsule_collider.hpp"
#include "platform/physics/components/sphere_collider.hpp"

namespace wm {
namespace {

// Column-major 4x4, as OpenGL reads it.
using Mat4 = std::array<float, 16>;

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
  Vec3 x = q * Vec3{s.x, 0, 0}, y = q * Vec3{0, s.y, 0}, z = q * Vec3{0, 0, s.z};
  return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
}

// Left-handed view: the camera looks along its +Z. Clip z runs -1..1 over near..far.
Mat4 ViewProjection(const ViewCamera& cam, float aspect) {
  Quat inv = cam.rotation.Inverse();
  Vec3 x = inv * Vec3::Right(), y = inv * Vec3::Up(), z = inv * Vec3::Forward();
  Vec3 t = inv * (-cam.position);
  Mat4 view{x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
  float f = 1.0f / std::tan(cam.fieldOfView * kDegToRad * 0.5f);
  float n = cam.nearPlane, fa = cam.farPlane;
  Mat4 proj{f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (fa + n) / (fa - n), 1, 0, 0, -2 * fa * n / (fa - n), 0};
  return Multiply(proj, view);
}

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel, uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = normalize(mat3(uModel) * aNormal);
  gl_Position = uViewProj * w;
})";

// Moonlight from above, the lamp the player carries, and a fog that swallows the far rooms.
const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uColor, uEye, uLampDir;
uniform float uFog, uLampFalloff;
out vec4 outColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = uEye - vWorld;
  float dist = length(toEye);
  vec3 l = toEye / max(dist, 1e-4);
  float moon = 0.16 + 0.22 * max(dot(n, normalize(vec3(0.3, 1.0, 0.2))), 0.0);
  float cone = smoothstep(0.82, 0.97, dot(-l, uLampDir));
  float lamp = max(dot(n, l), 0.0) * (0.35 + 0.65 * cone) / (1.0 + uLampFalloff * dist * dist);
  vec3 lit = uColor * (moon + 1.4 * lamp);
  float fog = exp(-uFog * dist);
  outColor = vec4(mix(vec3(0.015, 0.02, 0.03), lit, fog), 1.0);
})";

GLuint Compile(GLenum kind, const char* text) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error("Shader does not compile: {}", log);
  }
  return s;
}

Vec3 TagColor(const GameObject& o) {
  const std::string& tag = o.Tag();
  if (tag == "Door") return {0.42f, 0.27f, 0.16f};
  if (tag == "Item") return {0.85f, 0.72f, 0.30f};
  if (tag == "Bed") return {0.45f, 0.12f, 0.12f};
  if (tag == "Closet") return {0.30f, 0.22f, 0.15f};
  if (tag == "Floor") return {0.30f, 0.29f, 0.27f};
  if (tag == "Player") return {0.2f, 0.3f, 0.5f};
  return {0.55f, 0.53f, 0.50f};
}

}  // namespace

GlSceneRenderer::GlSceneRenderer() {
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
  m_program = glCreateProgram();
  glAttachShader(m_program, vs);
  glAttachShader(m_program, fs);
  glLinkProgram(m_program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::Error("The scene shader does not link");
    glDeleteProgram(m_program);
    m_program = 0;
    return;
  }
  m_uModel = glGetUniformLocation(m_program, "uModel");
  m_uViewProj = glGetUniformLocation(m_program, "uViewProj");
  m_uColor = glGetUniformLocation(m_program, "uColor");
  m_uEye = glGetUniformLocation(m_program, "uEye");
  m_uLampDir = glGetUniformLocation(m_program, "uLampDir");
  m_uFog = glGetUniformLocation(m_program, "uFog");
  m_uLampFalloff = glGetUniformLocation(m_program, "uLampFalloff");

  // A unit cube centred on the origin: 6 faces, 2 triangles each, position + normal.
  std::vector<float> v;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vec3 n : normals) {
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 w = Cross(n, u);
    Vec3 c = n * 0.5f;
    Vec3 corners[4] = {c - u * 0.5f - w * 0.5f, c + u * 0.5f - w * 0.5f, c + u * 0.5f + w * 0.5f, c - u * 0.5f + w * 0.5f};
    for (int i : {0, 1, 2, 0, 2, 3}) {
      v.insert(v.end(), {corners[i].x, corners[i].y, corners[i].z, n.x, n.y, n.z});
    }
  }
  glGenVertexArrays(1, &m_vao);
  glGenBuffers(1, &m_vbo);
  glBindVertexArray(m_vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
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

void GlSceneRenderer::Draw(const World& world, const ViewCamera& cam, int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(0.015f, 0.02f, 0.03f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!Ready()) return;
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(m_program);
  // The quality level decides how far the night lets the player see.
  QualitySettings quality = QualityLevel::Current();
  ViewCamera view = cam;
  view.farPlane = std::min(view.farPlane, quality.drawDistance);
  glUniform1f(m_uFog, quality.fogDensity);
  glUniform1f(m_uLampFalloff, quality.lampReach);
  Mat4 vp = ViewProjection(view, height > 0 ? float(width) / float(height) : 1.0f);
  glUniformMatrix4fv(m_uViewProj, 1, GL_FALSE, vp.data());
  glUniform3f(m_uEye, cam.position.x, cam.position.y, cam.position.z);
  Vec3 look = cam.rotation * Vec3::Forward();
  glUniform3f(m_uLampDir, look.x, look.y, look.z);
  glBindVertexArray(m_vao);
  auto drawBox = [&](const GameObject& o, Vec3 center, Vec3 size) {
    const Transform& t = o.GetTransform();
    Vec3 scale = Scale(t.LossyScale(), size);
    Mat4 model = Compose(t.TransformPoint(center), t.Rotation(), scale);
    Vec3 c = TagColor(o);
    glUniformMatrix4fv(m_uModel, 1, GL_FALSE, model.data());
    glUniform3f(m_uColor, c.x, c.y, c.z);
    glDrawArrays(GL_TRIANGLES, 0, 36);
  };
  world.ForEachComponent(false, [&](Component& c) {
    auto* col = dynamic_cast<Collider*>(&c);
    if (!col || col->isTrigger || !col->IsActiveAndEnabled()) return true;
    const GameObject& o = c.GetGameObject();
    if (auto* box = dynamic_cast<BoxCollider*>(col)) drawBox(o, box->center, box->size);
    else if (auto* sphere = dynamic_cast<SphereCollider*>(col)) drawBox(o, sphere->center, Vec3::One() * (2 * sphere->radius));
    else if (auto* cap = dynamic_cast<CapsuleCollider*>(col))
      drawBox(o, cap->center, {2 * cap->radius, cap->height, 2 * cap->radius});
    return true;
  });
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace wm
