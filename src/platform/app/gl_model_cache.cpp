/*
 * Uploads models and images to OpenGL the first time they are asked for and hands out the same
 * objects afterwards. Buffers keys its map by the model's address, so a model must stay in place
 * and unchanged while the cache is in use; its buffers last until the cache is destroyed. Texture
 * looks up image and kind together, and SetLimits empties that map when a limit changes, so
 * textures come back one by one on demand.
 */
#include "platform/app/gl_model_cache.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/render/model_library.hpp"

#ifndef GL_TEXTURE_MAX_ANISOTROPY
#define GL_TEXTURE_MAX_ANISOTROPY 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY 0x84FF
#endif

namespace wm {
namespace {

bool HasExtension(const char* name) {
  GLint n = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; ++i)
    if (std::strcmp(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i))), name) == 0) return true;
  return false;
}

// Halves an RGBA8 image (a 2×2 box; odd edges repeat).
std::vector<uint8_t> Halve(const std::vector<uint8_t>& src, int w, int h, int& ow, int& oh) {
  // A side of 5 becomes 2 and reads columns 0 to 3; a side of 1 stays 1 and reads its only column
  // twice. The + 2 below rounds to nearest: 0, 0, 1, 1 gives 4 / 4 = 1.
  ow = std::max(1, w / 2);
  oh = std::max(1, h / 2);
  std::vector<uint8_t> out(size_t(ow) * size_t(oh) * 4);
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x)
      for (int c = 0; c < 4; ++c) {
        int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        auto at = [&](int xx, int yy) { return int(src[(size_t(yy) * size_t(w) + size_t(xx)) * 4 + size_t(c)]); };
        out[(size_t(y) * size_t(ow) + size_t(x)) * 4 + size_t(c)] =
            uint8_t((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
      }
  return out;
}

}  // namespace

GlModelCache::GlModelCache() {
  // Mesa's software rasteriser (llvmpipe 22.3) offers anisotropic filtering, but a triangle seen
  // edge on (a door frame's side a centimetre from the eye) makes its sampler run for minutes,
  // freezing the frame: there it stays off.
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const bool software = renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
  // Where this is skipped the driver limit stays 1, which makes SetLimits clamp every request to
  // no anisotropy.
  if (!software && (HasExtension("GL_EXT_texture_filter_anisotropic") || HasExtension("GL_ARB_texture_filter_anisotropic")))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &m_driverAnisotropy);
}

GlModelCache::~GlModelCache() {
  DropTextures();
  if (m_white) glDeleteTextures(1, &m_white);
  for (auto& [model, b] : m_models) {
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vbo);
    glDeleteBuffers(1, &b.ibo);
    if (b.skin) glDeleteBuffers(1, &b.skin);
  }
}

const GlModelBuffers& GlModelCache::Buffers(const Model& model) {
  auto it = m_models.find(&model);
  if (it != m_models.end()) return it->second;
  GlModelBuffers b;
  glGenVertexArrays(1, &b.vao);
  glGenBuffers(1, &b.vbo);
  glGenBuffers(1, &b.ibo);
  // Bound first, because the vertex array records the index buffer and each attribute pointer set
  // from here on, and a pointer takes the array buffer bound at that moment.
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  const auto vbytes = GLsizeiptr(model.vertices.size() * sizeof(ModelVertex));
  const auto ibytes = GLsizeiptr(model.indices.size() * sizeof(uint32_t));
  glBufferData(GL_ARRAY_BUFFER, vbytes, model.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, ibytes, model.indices.data(), GL_STATIC_DRAW);
  auto attrib = [](GLuint at, int n, size_t offset) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, n, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), reinterpret_cast<void*>(offset));
  };
  attrib(0, 3, offsetof(ModelVertex, position));
  attrib(1, 3, offsetof(ModelVertex, normal));
  attrib(2, 4, offsetof(ModelVertex, tangent));
  attrib(3, 2, offsetof(ModelVertex, uv0));
  attrib(4, 2, offsetof(ModelVertex, uv1));
  GLsizeiptr sbytes = 0;
  if (!model.skinWeights.empty()) {
    glGenBuffers(1, &b.skin);
    glBindBuffer(GL_ARRAY_BUFFER, b.skin);
    sbytes = GLsizeiptr(model.skinWeights.size() * sizeof(ModelSkinWeights));
    glBufferData(GL_ARRAY_BUFFER, sbytes, model.skinWeights.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(5);
    glVertexAttribIPointer(5, 4, GL_UNSIGNED_SHORT, sizeof(ModelSkinWeights), reinterpret_cast<void*>(offsetof(ModelSkinWeights, joints)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(ModelSkinWeights), reinterpret_cast<void*>(offsetof(ModelSkinWeights, weights)));
  }
  // Unbound so that a later index buffer binding does not change this vertex array.
  glBindVertexArray(0);
  m_bufferBytes += vbytes + ibytes + sbytes;
  return m_models.emplace(&model, b).first->second;
}

void GlModelCache::SetLimits(int maxSide, float anisotropy, bool trilinear) {
  // Clamped before the comparison: asking for 16 where the driver gives 1 equals the stored value,
  // so repeated calls do not drop the textures.
  anisotropy = std::clamp(anisotropy, 1.0f, m_driverAnisotropy);
  if (maxSide == m_maxSide && anisotropy == m_anisotropy && trilinear == m_trilinear) return;
  m_maxSide = maxSide;
  m_anisotropy = anisotropy;
  m_trilinear = trilinear;
  // Texture names handed out before are dead from here on; callers have to ask Texture again.
  DropTextures();
}

void GlModelCache::DropTextures() {
  for (auto& [key, id] : m_textures) glDeleteTextures(1, &id);
  m_textures.clear();
  m_textureBytes = 0;
}

// A new texture is left bound to the active unit, a cached one is not bound at all, so callers
// bind the result themselves.
uint32_t GlModelCache::Texture(ImageId image, Kind kind) {
  if (image < 0 || image >= ModelLibrary::ImageCount()) {
    if (!m_white) {
      const uint8_t white[4] = {255, 255, 255, 255};
      glGenTextures(1, &m_white);
      glBindTexture(GL_TEXTURE_2D, m_white);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
      // The default minifying filter needs mip levels; with its single level the texture would be
      // incomplete and not sample as white.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return m_white;
  }
  auto key = std::make_pair(image, kind);
  if (auto it = m_textures.find(key); it != m_textures.end()) return it->second;
  const ModelImage& img = ModelLibrary::Image(image);
  int w = img.width, h = img.height;
  std::vector<uint8_t> pixels;
  const std::vector<uint8_t>* level = &img.rgba;
  if (w <= 0 || h <= 0 || img.rgba.size() < size_t(w) * size_t(h) * 4) return Texture(-1, kind);
  // With a limit of 1024, 4096×1024 goes to 2048×512 and then 1024×256. The limit must be at least
  // 1, since a side never shrinks below 1 and the loop would not end.
  while (std::max(w, h) > m_maxSide) {  // the top levels a lower quality does without
    int nw, nh;
    // Halve builds its result apart from `pixels`, so `level` may point at `pixels` from the
    // second round on.
    pixels = Halve(*level, w, h, nw, nh);
    level = &pixels;
    w = nw;
    h = nh;
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows come top first; UVs are glTF's (v down from the top), so the rows go in as they are.
  glTexImage2D(GL_TEXTURE_2D, 0, kind == Kind::Colour ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, level->data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (kind == Kind::Lightmap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_textureBytes += int64_t(w) * h * 4;
  } else {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (m_anisotropy > 1) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, m_anisotropy);
    // Each level has a quarter of the one above, which adds up to a third more: 1024×1024 takes
    // 4194304 bytes and counts as 5592405.
    m_textureBytes += int64_t(w) * h * 4 * 4 / 3;  // with its mip chain
  }
  m_textures.emplace(key, id);
  return id;
}

}  // namespace wm
