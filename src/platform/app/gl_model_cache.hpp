#pragma once
// The GPU copies of models and images: each model's vertices and indices uploaded once (one
// vertex and one index buffer, one vertex array), each image once per colour space as a
// mipmapped texture, filtered anisotropically where the driver can. Textures larger than the
// quality's side lose their top mip levels; a change of that side uploads them again.
// Needs a current OpenGL 3.3 context.
#include <cstdint>
#include <map>
#include <unordered_map>

#include "platform/render/model.hpp"

namespace wm {

struct GlModelBuffers {
  uint32_t vao = 0, vbo = 0, ibo = 0;
  uint32_t skin = 0;  // joints and weights of a skinned model (attributes 5 and 6)
};

class GlModelCache {
 public:
  GlModelCache();
  ~GlModelCache();
  GlModelCache(const GlModelCache&) = delete;
  GlModelCache& operator=(const GlModelCache&) = delete;

  const GlModelBuffers& Buffers(const Model& model);
  // Colour images are sRGB; data (normals, roughness) linear; lightmaps linear, without mip
  // levels (they are seen near their own size) and clamped at their edges.
  enum class Kind { Colour, Data, Lightmap };
  // The texture of an image of the model library; a 1×1 white one for -1.
  uint32_t Texture(ImageId image, Kind kind);
  // `trilinear`: blend between mip levels (twice the texel reads of the nearest level).
  void SetLimits(int maxSide, float anisotropy, bool trilinear);

  int64_t BufferBytes() const { return m_bufferBytes; }
  int64_t TextureBytes() const { return m_textureBytes; }

 private:
  void DropTextures();
  std::unordered_map<const Model*, GlModelBuffers> m_models;
  std::map<std::pair<ImageId, Kind>, uint32_t> m_textures;
  uint32_t m_white = 0;
  int m_maxSide = 1 << 14;
  float m_anisotropy = 1, m_driverAnisotropy = 1;
  bool m_trilinear = true;
  int64_t m_bufferBytes = 0, m_textureBytes = 0;
};

}  // namespace wm
