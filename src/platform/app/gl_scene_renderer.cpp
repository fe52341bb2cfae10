/*
 * Renders one world per Draw call: it gathers draw lists for the view, fills the lamp's shadow
 * map, then draws models, shapes, the occlusion test, outlines and the screen effects, in that
 * order. The passes share m_list, the view and lamp members and m_stats, which Draw sets up before
 * the first pass reads them. Shader variants are built on demand, and each receives the frame's
 * uniforms once, when it is first bound. Passes also lean on GL state left by earlier ones, such
 * as culling on and blending off, so reordering them needs care.
 */
#include "platform/app/gl_scene_renderer.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/app/gl_model_cache.hpp"
#include "platform/app/gl_occlusion.hpp"
#include "platform/app/gl_program.hpp"
#include "platform/app/gl_scene_shaders.hpp"
#include "platform/app/gl_shape_meshes.hpp"
#include "platform/anim/figure_animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/quality_level.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/display_mode.hpp"

namespace wm {
namespace {

// Bits of the key into m_lit, so each must be its own power of two: a lightmapped, shadowed
// program has the key 1 | 8 = 9.
enum Variant { kLightmap = 1, kNormalMap = 2, kAlphaTest = 4, kShadow = 8, kSkin = 16 };
constexpr int kBaseUnit = 0, kNormalUnit = 1, kLightmapUnit = 2, kShadowUnit = 3;
// The carried lamp is held a little right of and below the eye, so its shadows show.
constexpr float kLampRight = 0.2f, kLampDown = 0.25f, kLampAim = 6.0f;
constexpr float kGrain = 0.08f, kQualityVignette = 0.35f;

float ToLinear(float c) { return c * c; }  // the shader's gamma 2
Vec3 ToLinear(Color c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }

// The shader's tone curve and encoding, for the clear colour to meet the fog.
float Display(float x) {
  // At x = 1 this is 2.54 / 3.16 = 0.804, and the square root makes it 0.897. The root undoes the
  // squaring in ToLinear.
  float f = std::clamp((x * (2.51f * x + 0.03f)) / (x * (2.43f * x + 0.59f) + 0.14f), 0.0f, 1.0f);
  return std::sqrt(f);
}

// The inverse transpose of the upper 3×3, for normals.
std::array<float, 9> NormalMatrix(const Mat4& m) {
  float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
  float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
  float det = a * A + b * B + c * C;
  // A flattened model has a determinant near 0; a factor of 0 then gives a zero matrix instead of
  // infinities. With a uniform scale of 2 the determinant is 8, the diagonal cofactors are 4, and
  // the result is 4 / 8 = 0.5.
  float k = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
  // Cofactor matrix / det, stored column-major.
  return {A * k, B * k, C * k, D * k, E * k, F * k, G * k, H * k, I * k};
}

// A negative or out-of-range material index falls back to a shared grey. The result is a
// reference, either into the model or to that static, so the model must outlive its use.
const ModelMaterial& MaterialOf(const Model& model, const ModelPrimitive& p) {
  static const ModelMaterial kGrey{.baseColor = {0.6f, 0.6f, 0.6f, 1}};
  return p.material >= 0 && size_t(p.material) < model.materials.size() ? model.materials[size_t(p.material)] : kGrey;
}

// `world` scaled about the centre of its box so the box grows by `grow` metres on every side.
Mat4 Grown(const MeshDraw& d, float grow) {
  Vec3 c = (d.boundsMin + d.boundsMax) * 0.5f, e = d.boundsMax - d.boundsMin;
  // An extent of 2 with grow 0.1 gives 2.2 / 2 = 1.1. A flat axis keeps its scale, as dividing by
  // an extent near 0 would blow it up.
  auto f = [&](float extent) { return extent > 1e-4f ? (extent + 2 * grow) / extent : 1.0f; };
  Vec3 s{f(e.x), f(e.y), f(e.z)};
  // Scales about c rather than the origin: the translation c - s * c maps c to itself. It is
  // applied after d.world because the bounds it comes from are compared with world-space
  // positions.
  Mat4 about{s.x, 0, 0, 0, 0, s.y, 0, 0, 0, 0, s.z, 0, c.x - s.x * c.x, c.y - s.y * c.y, c.z - s.z * c.z, 1};
  return Multiply(about, d.world);
}

// A program of the SKIN variant: the skinning text before the vertex shader, the bone block bound.
std::unique_ptr<GlProgram> SkinnedProgram(const char* vertex, const char* fragment, std::string defines) {
  // GlProgram puts the version line and the defines before this text, so SKIN is already defined
  // when the skinning text is read.
  const std::string text = std::string(shaders::kSkinVertex) + vertex;
  auto p = std::make_unique<GlProgram>(text.c_str(), fragment, defines + "#define SKIN\n");
  // A failed program has id 0, which must not be queried. A linked one may still lack the block if
  // the linker dropped it as unused.
  if (p->Id()) {
    const GLuint block = glGetUniformBlockIndex(p->Id(), "Bones");
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(p->Id(), block, shaders::kBonesBinding);
  }
  return p;
}

void DrawPrimitive(const ModelPrimitive& p) {
  // With an element buffer bound, the last argument is a byte offset into it: firstIndex 300
  // becomes 1200. The caller must have bound the model's vertex array first.
  glDrawElements(GL_TRIANGLES, GLsizei(p.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(uintptr_t(p.firstIndex) * sizeof(uint32_t)));
}

}  // namespace

struct GlSceneRenderer::Lamp {
  Mat4 viewProj;
};

// Needs a current GL context, since it creates programs and buffers at once. The fixed programs
// are built here, and asking Lit for four variants builds and keeps those as well; the other
// variants wait for their first use.
GlSceneRenderer::GlSceneRenderer() {
  m_cache = std::make_unique<GlModelCache>();
  m_shapes = std::make_unique<GlShapeMeshes>();
  m_occlusion = std::make_unique<GlOcclusion>();
  m_depth = std::make_unique<GlProgram>(shaders::kDepthVertex, shaders::kDepthFragment);
  m_flat = std::make_unique<GlProgram>(shaders::kDepthVertex, shaders::kFlatFragment);
  m_depthSkin = SkinnedProgram(shaders::kDepthVertex, shaders::kDepthFragment, "");
  // One buffer, sized for kMaxJoints matrices, serves every skinned draw. It stays at
  // kBonesBinding, the point SkinnedProgram ties the "Bones" block to, so BindBones has only to
  // replace the contents.
  glGenBuffers(1, &m_bones);
  glBindBuffer(GL_UNIFORM_BUFFER, m_bones);
  glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(kMaxJoints * sizeof(ModelMatrix)), nullptr, GL_DYNAMIC_DRAW);
  glBindBufferBase(GL_UNIFORM_BUFFER, shaders::kBonesBinding, m_bones);
  // The same post shader twice: with SCENE it is used when the scene was drawn into the offscreen
  // target, without it when the effects are blended over the window.
  m_post = std::make_unique<GlProgram>(shaders::kPostVertex, shaders::kPostFragment, "#define SCENE\n");
  m_overlay = std::make_unique<GlProgram>(shaders::kPostVertex, shaders::kPostFragment);
  glGenVertexArrays(1, &m_emptyVao);
  // What a window draws, figures are posed for; a headless run has no renderer and skips it.
  FigureAnimator::SetSampling(true);
  // Covers the plain variants with and without shadow and the skinned shadowed one. A lightmap,
  // normal map or alpha test variant that fails later does not clear m_ready.
  m_ready = m_depth->Id() && m_flat->Id() && m_post->Id() && m_overlay->Id() && Lit(false, false, false, true).Id() &&
            Lit(false, false, false, false).Id() && m_depthSkin->Id() && Lit(false, false, false, true, true).Id();
  if (!m_ready) Log::Error("The scene shaders do not build: the scene is not drawn");
}

// The programs held by the members are deleted after this body runs, so the context must stay
// current until destruction has finished.
GlSceneRenderer::~GlSceneRenderer() {
  if (m_target) glDeleteFramebuffers(1, &m_target);
  if (m_targetColor) glDeleteTextures(1, &m_targetColor);
  if (m_targetDepth) glDeleteRenderbuffers(1, &m_targetDepth);
  if (m_shadowFbo) glDeleteFramebuffers(1, &m_shadowFbo);
  if (m_shadowMap) glDeleteTextures(1, &m_shadowMap);
  if (m_emptyVao) glDeleteVertexArrays(1, &m_emptyVao);
  if (m_bones) glDeleteBuffers(1, &m_bones);
}

void GlSceneRenderer::BindBones(const MeshDraw& d) {
  // Palettes are told apart by address alone. This lets consecutive primitives of one figure share
  // an upload, and it is why Draw must forget the address at the start of a frame.
  if (d.bones == m_bonesUploaded) return;
  glBindBuffer(GL_UNIFORM_BUFFER, m_bones);
  // The count is capped to what the buffer was allocated for; joints beyond kMaxJoints are not
  // uploaded.
  glBufferSubData(GL_UNIFORM_BUFFER, 0, GLsizeiptr(std::min(d.boneCount, int32_t(kMaxJoints)) * sizeof(ModelMatrix)), d.bones);
  m_bonesUploaded = d.bones;
}

// The counts are those of the last Draw, while the byte totals are read from the cache at the time
// of the call.
RenderStats GlSceneRenderer::Stats() const {
  RenderStats s = m_stats;
  s.textureBytes = m_cache->TextureBytes();
  s.bufferBytes = m_cache->BufferBytes();
  return s;
}

// Takes position and rotation from the first enabled "Camera" component and then stops the walk.
// The field of view is read only if that field is a Float, as its address is cast to float. The
// near and far planes keep the ViewCamera defaults.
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

// Returns the program for a set of features, building it on first request. A program that failed
// to build stays in its slot with id 0, so it is not compiled again each frame. The reference
// stays valid as the map grows, which DrawMeshes relies on when it compares addresses.
GlProgram& GlSceneRenderer::Lit(bool lightmap, bool normalMap, bool alphaTest, bool shadow, bool skin) {
  int bits = (lightmap ? kLightmap : 0) | (normalMap ? kNormalMap : 0) | (alphaTest ? kAlphaTest : 0) | (shadow ? kShadow : 0) |
             (skin ? kSkin : 0);
  auto& slot = m_lit[bits];
  if (!slot) {
    std::string defines;
    if (lightmap) defines += "#define LIGHTMAP\n";
    if (normalMap) defines += "#define NORMALMAP\n";
    if (alphaTest) defines += "#define ALPHATEST\n";
    if (shadow) defines += "#define SHADOW\n";
    slot = skin ? SkinnedProgram(shaders::kLitVertex, shaders::kLitFragment, defines)
                : std::make_unique<GlProgram>(shaders::kLitVertex, shaders::kLitFragment, defines);
  }
  return *slot;
}

// Binds a lit program; the frame's uniforms go in the first time it is bound in a frame.
void GlSceneRenderer::UseLit(GlProgram& p) {
  glUseProgram(p.Id());
  // A new entry starts at 0 and Draw raises m_frame before anything is bound, so a program's first
  // use never looks up to date. Uniform values stay with their program when another is bound,
  // hence one upload per frame is enough. Anything sent below must be final before the first
  // UseLit of the frame.
  uint64_t& stamp = m_programFrame[p.Id()];
  if (stamp == m_frame) return;
  stamp = m_frame;
  glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, m_viewProj.data());
  glUniformMatrix4fv(p.Uniform("uShadowMatrix"), 1, GL_FALSE, m_shadowMatrix.data());
  glUniform3f(p.Uniform("uEye"), m_eye.x, m_eye.y, m_eye.z);
  glUniform3f(p.Uniform("uLampPos"), m_lampPos.x, m_lampPos.y, m_lampPos.z);
  glUniform3f(p.Uniform("uLampDir"), m_lampDir.x, m_lampDir.y, m_lampDir.z);
  glUniform3f(p.Uniform("uLampColor"), m_lampColor.x, m_lampColor.y, m_lampColor.z);
  glUniform2f(p.Uniform("uLampCone"), m_lampOuter, m_lampInner);
  glUniform1f(p.Uniform("uLampRange"), m_lampRange);
  glUniform3f(p.Uniform("uFogColor"), m_look.fogColor.x, m_look.fogColor.y, m_look.fogColor.z);
  glUniform1f(p.Uniform("uFogDensity"), m_fogDensity);
  glUniform1f(p.Uniform("uExposure"), m_look.exposure * DisplayMode::Brightness());  // the player's brightness
  glUniform3f(p.Uniform("uAmbient"), m_look.ambient.x, m_look.ambient.y, m_look.ambient.z);
  glUniform3f(p.Uniform("uMoonDir"), m_look.moonDirection.x, m_look.moonDirection.y, m_look.moonDirection.z);
  glUniform3f(p.Uniform("uMoonColor"), m_look.moonColor.x, m_look.moonColor.y, m_look.moonColor.z);
  // Samplers are given texture unit numbers, not texture names; DrawMeshes, DrawShapes and Draw
  // bind their textures to these same units.
  glUniform1i(p.Uniform("uBase"), kBaseUnit);
  glUniform1i(p.Uniform("uNormalMap"), kNormalUnit);
  glUniform1i(p.Uniform("uLightmap"), kLightmapUnit);
  glUniform1i(p.Uniform("uShadowMap"), kShadowUnit);
  std::array<float, 3 * RenderList::kMaxLights> pos{}, color{};
  std::array<float, RenderList::kMaxLights> range{};
  // The arrays above hold kMaxLights entries, so this smaller count must not exceed that. Lights
  // past the quality's limit are dropped from the end of the list.
  int lights = std::min(int(m_list.lights.size()), QualityLevel::Current().maxLights);
  for (int i = 0; i < lights; ++i) {
    const LightDraw& l = m_list.lights[size_t(i)];
    // Copies x, y and z in one go, which needs the three floats to lie next to each other in the
    // struct. Light 2 fills entries 6 to 8.
    std::copy_n(&l.position.x, 3, &pos[size_t(3 * i)]);
    std::copy_n(&l.color.x, 3, &color[size_t(3 * i)]);
    range[size_t(i)] = l.range;
  }
  glUniform1i(p.Uniform("uLightCount"), lights);
  if (lights > 0) {
    glUniform3fv(p.Uniform("uLightPos"), lights, pos.data());
    glUniform3fv(p.Uniform("uLightColor"), lights, color.data());
    glUniform1fv(p.Uniform("uLightRange"), lights, range.data());
  }
}

// Makes the offscreen target match the render size, reusing the GL objects and replacing just
// their storage. It returns at once when the size is unchanged, and otherwise leaves m_target
// bound.
void GlSceneRenderer::SizeTarget(int width, int height) {
  if (m_target && width == m_targetWidth && height == m_targetHeight) return;
  if (!m_target) {
    glGenFramebuffers(1, &m_target);
    glGenTextures(1, &m_targetColor);
    glGenRenderbuffers(1, &m_targetDepth);
  }
  m_targetWidth = width;
  m_targetHeight = height;
  glBindTexture(GL_TEXTURE_2D, m_targetColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, m_targetDepth);
  // The stencil is needed along with the depth because DrawOutlines marks pixels in whichever
  // target the scene is drawn into.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, m_target);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_targetColor, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_targetDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("The scene's render target is incomplete ({}x{})", width, height);
}

void GlSceneRenderer::DrawShadows(const Lamp& lamp, int size, int maxCasters) {
  // m_shadowSize starts at 0, so the first call creates the map; later calls come here only when
  // the quality setting changes the size. Draw skips this method for sizes of 0 or less.
  if (size != m_shadowSize) {
    if (!m_shadowMap) {
      glGenTextures(1, &m_shadowMap);
      glGenFramebuffers(1, &m_shadowFbo);
    }
    m_shadowSize = size;
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // A compared, bilinear lookup: four taps of PCF in one fetch.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // The border holds the farthest depth, so with the LEQUAL comparison a lookup beside the map
    // passes and counts as lit.
    const float lit[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, lit);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowMap, 0);
    // There is no colour attachment; in OpenGL 3.3 the framebuffer would be incomplete if a colour
    // buffer were still selected for drawing or reading.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
  glViewport(0, 0, size, size);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  // The order matters: m_depth comes last and so remains current, matching `skinning = false` and
  // the uModel location fetched below.
  for (GlProgram* p : {m_depthSkin.get(), m_depth.get()}) {
    glUseProgram(p->Id());
    glUniformMatrix4fv(p->Uniform("uViewProj"), 1, GL_FALSE, lamp.viewProj.data());
  }
  int uModel = m_depth->Uniform("uModel");
  bool skinning = false;
  ViewVolume cone = ViewVolume::FromViewProjection(lamp.viewProj, m_lampPos);
  const Model* bound = nullptr;
  // Only what stands inside the lamp's cone and reach casts, and not the lightmapped rooms: the
  // lamp is held at the eye, so their shadow on themselves hardly shows, and they are most of
  // the triangles.
  // The draws come nearest first, so the cap keeps the shadows that show most.
  const bool skinnedShadows = QualityLevel::Current().skinnedShadows;
  for (const MeshDraw& d : m_list.meshes) {
    // The cap counts meshes and shapes together, through the counter that Draw reset for this
    // frame.
    if (m_stats.shadowDraws >= maxCasters) break;
    if ((d.bones && !skinnedShadows) || !d.castShadows || m_occlusion->Hidden(d.owner) || d.model->meshes[size_t(d.mesh)].lightmap >= 0 || !cone.Overlaps(d.boundsMin, d.boundsMax))
      continue;
    if (d.model != bound) {
      glBindVertexArray(m_cache->Buffers(*d.model).vao);
      bound = d.model;
    }
    if ((d.bones != nullptr) != skinning) {
      skinning = d.bones != nullptr;
      GlProgram& p = skinning ? *m_depthSkin : *m_depth;
      glUseProgram(p.Id());
      // Uniform locations differ between programs, so the location must be fetched again with each
      // switch.
      uModel = p.Uniform("uModel");
    }
    if (skinning) BindBones(d);
    glUniformMatrix4fv(uModel, 1, GL_FALSE, d.world.data());
    DrawPrimitive(d.model->meshes[size_t(d.mesh)].primitives[size_t(d.primitive)]);
    ++m_stats.shadowDraws;
  }
  // Shapes have no bones; if the last mesh was skinned, the plain program has to come back before
  // they are drawn.
  if (skinning) {
    glUseProgram(m_depth->Id());
    uModel = m_depth->Uniform("uModel");
  }
  glBindVertexArray(m_shapes->Vao());
  GlShapeMeshes::Piece pieces[3];
  for (const ShapeDraw& s : m_list.shapes) {
    if (m_stats.shadowDraws >= maxCasters) break;
    if (s.fallback || s.emissive.a > 0) continue;  // glows cast no shadow
    Vec3 half = Vec3::One() * (0.5f * s.size.Length());
    // The box reaches half the diagonal of the size along each axis, so it holds the shape's size
    // box however that is turned: a size of 2, 3, 6 has length 7 and reaches 3.5 each way.
    if (!cone.Overlaps(s.position - half, s.position + half)) continue;
    for (int i = 0, n = m_shapes->Pieces(s, 0, pieces); i < n; ++i) {
      glUniformMatrix4fv(uModel, 1, GL_FALSE, pieces[i].model.data());
      glDrawArrays(GL_TRIANGLES, pieces[i].mesh.first, pieces[i].mesh.count);
    }
    // Counts the shape once, even if it was drawn in several pieces.
    ++m_stats.shadowDraws;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws the gathered models that are not hidden, changing program, vertex array, textures,
// blending and culling only when the next draw differs. The local trackers assume blending off and
// culling on at entry, and the end of the method restores both for DrawShapes.
void GlSceneRenderer::DrawMeshes(bool shadow, bool normalMaps) {
  GlProgram* current = nullptr;
  const Model* bound = nullptr;
  // Indexed by texture unit, so it covers units 0 to 2. The shadow map on unit 3 is bound by Draw
  // and left alone here.
  uint32_t textures[3] = {0, 0, 0};
  auto bindTexture = [&](int unit, uint32_t id) {
    if (textures[unit] == id) return;
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id);
    textures[unit] = id;
  };
  bool blending = false, culling = true;
  for (const MeshDraw& d : m_list.meshes) {
    if (m_occlusion->Hidden(d.owner)) continue;
    const ModelMesh& mesh = d.model->meshes[size_t(d.mesh)];
    const ModelPrimitive& prim = mesh.primitives[size_t(d.primitive)];
    const ModelMaterial& mat = MaterialOf(*d.model, prim);
    // A lightmap needs the primitive's second set of texture coordinates; without them the
    // primitive is lit by the variant for models that have none.
    const bool lightmap = mesh.lightmap >= 0 && prim.hasUv1;
    const bool normal = normalMaps && mat.normalTexture >= 0;
    GlProgram& p = Lit(lightmap, normal, mat.alphaMode == AlphaMode::Mask, shadow, d.bones != nullptr);
    if (&p != current) {
      UseLit(p);
      current = &p;
    }
    if (d.bones) BindBones(d);
    if (d.model != bound) {
      glBindVertexArray(m_cache->Buffers(*d.model).vao);
      bound = d.model;
    }
    bindTexture(kBaseUnit, m_cache->Texture(mat.baseColorTexture, GlModelCache::Kind::Colour));
    if (normal) bindTexture(kNormalUnit, m_cache->Texture(mat.normalTexture, GlModelCache::Kind::Data));
    if (lightmap) bindTexture(kLightmapUnit, m_cache->Texture(mesh.lightmap, GlModelCache::Kind::Lightmap));
    if (bool blend = mat.alphaMode == AlphaMode::Blend; blend != blending) {
      blending = blend;
      if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      } else {
        glDisable(GL_BLEND);
      }
      // Blended surfaces are still depth tested but do not write depth, so they do not block what
      // is drawn after them.
      glDepthMask(blend ? GL_FALSE : GL_TRUE);
    }
    // The two flags should be opposites, so equality means a change is due: a double-sided
    // material met with culling on turns it off, and the next single-sided one turns it back on.
    if (mat.doubleSided == culling) {
      culling = !mat.doubleSided;
      culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    }
    glUniformMatrix4fv(p.Uniform("uModel"), 1, GL_FALSE, d.world.data());
    glUniformMatrix3fv(p.Uniform("uNormalMatrix"), 1, GL_FALSE, NormalMatrix(d.world).data());
    glUniform4f(p.Uniform("uBaseColor"), mat.baseColor.r * d.tint.r, mat.baseColor.g * d.tint.g,
                mat.baseColor.b * d.tint.b, mat.baseColor.a * d.tint.a);
    glUniform3f(p.Uniform("uEmissive"), mat.emissive.x, mat.emissive.y, mat.emissive.z);
    glUniform1f(p.Uniform("uAlphaCutoff"), mat.alphaCutoff);
    if (lightmap) {
      glUniform1f(p.Uniform("uLightmapScale"), mesh.lightmapScale);
      glUniform3f(p.Uniform("uSwitchLight"), d.switchLight.x, d.switchLight.y, d.switchLight.z);
    }
    DrawPrimitive(prim);
    ++m_stats.meshDraws;
    m_stats.triangles += int(prim.indexCount / 3);
  }
  // Depth writes must be back on before the frame ends, because glClear obeys the depth mask and
  // the next frame's depth would otherwise not be cleared.
  if (blending) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  if (!culling) glEnable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
}

// Draws every gathered shape with the plain variant, so one program and one vertex array serve the
// whole loop and the uniform locations can be fetched once ahead of it.
void GlSceneRenderer::DrawShapes(bool shadow) {
  GlProgram& p = Lit(false, false, false, shadow);
  UseLit(p);
  glBindVertexArray(m_shapes->Vao());
  glActiveTexture(GL_TEXTURE0 + kBaseUnit);
  glBindTexture(GL_TEXTURE_2D, m_cache->Texture(-1, GlModelCache::Kind::Colour));
  glVertexAttrib2f(3, 0, 0);  // shapes have no UVs: the white texel
  const int uModel = p.Uniform("uModel"), uNormal = p.Uniform("uNormalMatrix");
  const int uBase = p.Uniform("uBaseColor"), uEmissive = p.Uniform("uEmissive");
  GlShapeMeshes::Piece pieces[3];
  for (const ShapeDraw& s : m_list.shapes) {
    // Shape colours are authored as seen on screen: lit in linear light like the rest.
    Vec3 c = ToLinear(s.color), e = ToLinear(s.emissive) * s.emissive.a;
    // Alpha is fixed at 1 and blending is off, so the alpha of a shape's colour has no effect.
    glUniform4f(uBase, c.x, c.y, c.z, 1);
    // The alpha of the emissive colour acts as its strength: a channel of 0.5 with alpha 0.5 gives
    // 0.25 * 0.5 = 0.125.
    glUniform3f(uEmissive, e.x, e.y, e.z);
    for (int i = 0, n = m_shapes->Pieces(s, 0, pieces); i < n; ++i) {
      glUniformMatrix4fv(uModel, 1, GL_FALSE, pieces[i].model.data());
      glUniformMatrix3fv(uNormal, 1, GL_FALSE, NormalMatrix(pieces[i].model).data());
      glDrawArrays(GL_TRIANGLES, pieces[i].mesh.first, pieces[i].mesh.count);
    }
    ++m_stats.shapeDraws;
  }
}

// Outlines: mark the model's own pixels in the stencil, then draw it a few pixels larger in
// flat colour wherever it is not marked, so only a rim around it shows.
void GlSceneRenderer::DrawOutlines(const ViewCamera& cam, int height) {
  if (m_list.outlines.empty()) return;
  // Rims are as wide in window pixels whatever the render scale.
  float pixelAtOneMetre = 2 * std::tan(cam.fieldOfView * kDegToRad * 0.5f) / float(std::max(height, 1));
  glEnable(GL_STENCIL_TEST);
  glUseProgram(m_flat->Id());
  glUniformMatrix4fv(m_flat->Uniform("uViewProj"), 1, GL_FALSE, m_viewProj.data());
  const int uModel = m_flat->Uniform("uModel");
  GlShapeMeshes::Piece pieces[3];
  // Called twice per outline: at true size to mark the stencil, then grown to draw the rim. Both
  // calls must cover the same shapes and meshes, or the inside of an unmarked one would be filled
  // with flat colour.
  auto drawAll = [&](const OutlineDraw& o, bool rim) {
    glBindVertexArray(m_shapes->Vao());
    for (uint32_t i = 0; i < o.shapeCount; ++i) {
      const ShapeDraw& s = m_list.outlineShapes[o.firstShape + i];
      // Turns a width in pixels into metres at the shape's distance. At 60 degrees and 1080 pixels
      // one pixel spans 1.155 / 1080 = 0.00107 m at one metre, so a 3 pixel rim 10 m away grows by
      // 0.032 m. The near plane is the least distance, which keeps the rim from vanishing when the
      // camera sits at the centre.
      float grow = rim ? o.width * pixelAtOneMetre * std::max(Distance(s.position, cam.position), cam.nearPlane) : 0;
      for (int k = 0, n = m_shapes->Pieces(s, grow, pieces); k < n; ++k) {
        glUniformMatrix4fv(uModel, 1, GL_FALSE, pieces[k].model.data());
        glDrawArrays(GL_TRIANGLES, pieces[k].mesh.first, pieces[k].mesh.count);
      }
    }
    for (uint32_t i = 0; i < o.meshCount; ++i) {
      const MeshDraw& d = m_list.outlineMeshes[o.firstMesh + i];
      if (d.bones) continue;  // figures are not outlined: the rim would need their pose
      glBindVertexArray(m_cache->Buffers(*d.model).vao);
      Vec3 centre = (d.boundsMin + d.boundsMax) * 0.5f;
      float grow = rim ? o.width * pixelAtOneMetre * std::max(Distance(centre, cam.position), cam.nearPlane) : 0;
      Mat4 m = rim ? Grown(d, grow) : d.world;
      glUniformMatrix4fv(uModel, 1, GL_FALSE, m.data());
      DrawPrimitive(d.model->meshes[size_t(d.mesh)].primitives[size_t(d.primitive)]);
    }
  };
  glDisable(GL_CULL_FACE);  // grown meshes may turn inside out where they are thin
  // Each outline marks with its own stencil value: clearing the stencil (packed with depth)
  // for each would cost a full-screen pass apiece under software rendering.
  int mark = 0;
  for (const OutlineDraw& o : m_list.outlines) {
    // Marks run from 1 to 255, the range of an 8-bit stencil, with 0 left for unmarked pixels. The
    // 256th outline clears the stencil and starts again at 1, so old marks cannot be mistaken for
    // its own.
    if (++mark > 255) {
      glClear(GL_STENCIL_BUFFER_BIT);
      mark = 1;
    }
    glStencilFunc(GL_ALWAYS, mark, 0xFF);
    // The mark is written only where the depth test passes. The model is already in the depth
    // buffer at these same depths, which is why the test below is LEQUAL: LESS would reject its
    // own pixels.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    drawAll(o, false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Compares with this outline's mark alone, so a rim may be drawn over a model marked by an
    // earlier outline.
    glStencilFunc(GL_NOTEQUAL, mark, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glUniform3f(m_flat->Uniform("uColor"), o.color.r, o.color.g, o.color.b);
    drawAll(o, true);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
  }
  glEnable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
}

void GlSceneRenderer::DrawPost(int width, int height, bool scaled) {
  const QualitySettings quality = QualityLevel::Current();
  const ScreenEffect& e = m_list.effect;
  // Combines the two vignettes by multiplying what each lets through: 0.35 from the quality and
  // 0.5 from the effect give 1 - 0.65 * 0.5 = 0.675. The result stays within 0 to 1 if the
  // effect's own value does.
  float vignette = 1 - (1 - (quality.vignette ? kQualityVignette : 0.0f)) * (1 - e.vignette);
  float grain = quality.filmGrain ? kGrain : 0.0f;
  bool effects = e.tintStrength > 0 || vignette > 0 || grain > 0;
  // At full scale the scene is already in the window, so with no effects there is nothing left to
  // do.
  if (!scaled && !effects) return;
  if (!effects) {  // scaling up alone
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_target);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_targetWidth, m_targetHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  GlProgram& p = scaled ? *m_post : *m_overlay;
  glUseProgram(p.Id());
  glUniform4f(p.Uniform("uTint"), e.tint.x, e.tint.y, e.tint.z, e.tintStrength);
  glUniform1f(p.Uniform("uVignette"), vignette);
  glUniform1f(p.Uniform("uGrain"), grain);
  // The remainder keeps the seed below 7281, where a float still resolves small steps however long
  // the program runs; the sequence repeats every 997 frames.
  glUniform1f(p.Uniform("uSeed"), float(m_frame % 997) * 7.31f);
  if (scaled) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_targetColor);
    glUniform1i(p.Uniform("uScene"), 0);
  } else {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_SRC_ALPHA);  // effect + what is drawn × what it keeps
  }
  // The triangle reads no vertex attributes, but a core profile context still refuses to draw
  // without a bound vertex array.
  glBindVertexArray(m_emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDisable(GL_BLEND);
}

void GlSceneRenderer::Draw(const World& world, const ViewCamera& cam, int width, int height) {
  ++m_frame;
  m_stats = {};
  m_bonesUploaded = nullptr;  // palettes change between frames in place
  const QualitySettings quality = QualityLevel::Current();
  const float scale = std::clamp(quality.renderScale, 0.25f, 1.0f);
  // A scale this close to 1 is drawn straight into the window, which saves the extra target and
  // its copy.
  const bool scaled = scale < 0.999f;
  // Rounds to the nearest pixel: 1280 at 0.67 is 857.6 and becomes 858. The lower bound of 1 keeps
  // the target valid when the window has no area.
  const int rw = std::max(1, int(float(width) * scale + 0.5f)), rh = std::max(1, int(float(height) * scale + 0.5f));
  m_stats.renderWidth = rw;
  m_stats.renderHeight = rh;
  if (scaled) SizeTarget(rw, rh);
  glBindFramebuffer(GL_FRAMEBUFFER, scaled ? m_target : 0);
  glViewport(0, 0, rw, rh);
  const Vec3 sky = m_look.skyColor * m_look.exposure;
  glClearColor(Display(sky.x), Display(sky.y), Display(sky.z), 1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (!Ready()) return;
  // Set before any pass of this frame asks the cache for a texture.
  m_cache->SetLimits(quality.maxTextureSide, quality.anisotropy, quality.trilinear);

  // The view, as far as the night lets the player see.
  ViewCamera view = cam;
  view.farPlane = std::min(view.farPlane, quality.drawDistance);
  // The aspect ratio comes from the window, as the image is stretched to it in the end and the
  // rounding of rw and rh could distort it slightly. A height of 0 uses 1 instead of dividing by
  // it.
  Mat4 vp = Multiply(Perspective(view.fieldOfView, height > 0 ? float(width) / float(height) : 1.0f, view.nearPlane,
                                 view.farPlane),
                     ViewMatrix(view.position, view.rotation));
  std::copy(vp.begin(), vp.end(), m_viewProj.begin());
  m_eye = cam.position;
  // Under a pixel or two of what is drawn: not worth its draw.
  m_list.minApparentSize = 2 * std::tan(view.fieldOfView * kDegToRad * 0.5f) * 2.0f / float(rh);
  // Fills the lists that all later passes read, so it must follow the size limit set just above.
  // That limit is two render pixels seen at one metre: about 0.0032 at 60 degrees and 720 lines.
  m_list.Gather(world, ViewVolume::FromViewProjection(vp, cam.position));
  m_fogDensity = m_look.fogDensity * quality.fogScale;
  // Must follow Gather, whose list it takes, and precede the shadow and mesh passes, which ask it
  // what is hidden.
  m_occlusion->BeginFrame(m_list, cam.position, 2 * view.nearPlane + 0.05f);
  m_stats.hiddenModels = m_occlusion->HiddenCount();

  // The carried lamp, with what the eye carries lit (a lighter) warming it.
  Vec3 forward = cam.rotation * Vec3::Forward();
  m_lampPos = cam.position + cam.rotation * Vec3{kLampRight, -kLampDown, 0};
  // Aims at a point kLampAim ahead of the eye instead of straight forward, so the offset beam
  // crosses the centre of the view there.
  m_lampDir = (cam.position + forward * kLampAim - m_lampPos).Normalized();
  m_lampColor = m_look.lampColor + m_list.carried;
  m_lampRange = quality.lampReach;
  float half = 0.5f * m_look.lampAngle;
  // The cone is kept as cosines, so the outer value is the smaller one. A lamp angle of 50 degrees
  // gives cos 25 = 0.906 outside and cos 15 = 0.966 inside.
  m_lampOuter = std::cos(half * kDegToRad);
  m_lampInner = std::cos(0.6f * half * kDegToRad);
  const bool shadow = quality.shadowMapSize > 0;
  if (shadow) {
    // The shadow view is a tenth wider than the lamp, so the edge of the light cone falls inside
    // the map: 50 degrees becomes 55.
    Lamp lamp{Multiply(Perspective(m_look.lampAngle * 1.1f, 1, 0.05f, m_lampRange),
                       ViewMatrix(m_lampPos, Quat::LookRotation(m_lampDir)))};
    DrawShadows(lamp, quality.shadowMapSize, quality.maxShadowCasters);
    // Moves clip coordinates from -1..1 to the 0..1 used for texture lookups and stored depth: -1
    // becomes -0.5 + 0.5 = 0, and 1 becomes 1.
    const Mat4 bias{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    Mat4 s = Multiply(bias, lamp.viewProj);
    std::copy(s.begin(), s.end(), m_shadowMatrix.begin());
    // DrawShadows leaves its own framebuffer and viewport in place, so the scene's must be set
    // again before anything is drawn.
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? m_target : 0);
    glViewport(0, 0, rw, rh);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);
    glActiveTexture(GL_TEXTURE0);
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  // Our view is left-handed: outward-wound triangles come out clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // A constant for attribute 2, read by any vertex array that does not enable that attribute.
  glVertexAttrib4f(2, 1, 0, 0, 1);
  DrawMeshes(shadow, quality.normalMaps);
  DrawShapes(shadow);
  // The occlusion test is handed only the uModel location, so the flat program and its view matrix
  // have to be in place beforehand. It runs once models and shapes are drawn, and what it finds
  // hidden is left out of a later frame.
  glUseProgram(m_flat->Id());
  glUniformMatrix4fv(m_flat->Uniform("uViewProj"), 1, GL_FALSE, m_viewProj.data());
  m_occlusion->Test(*m_shapes, m_flat->Uniform("uModel"));
  // Takes the window's height, not rh, so that rims keep their width at any render scale.
  DrawOutlines(cam, height);
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  DrawPost(width, height, scaled);
  // Leaves the window framebuffer, a full viewport and no program or vertex array bound for
  // whatever draws next.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glUseProgram(0);
  glBindVertexArray(0);
}

}  // namespace wm
