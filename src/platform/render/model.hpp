#pragma once
// Model: one glTF 2.0 file as the renderer needs it, read on the CPU (no OpenGL here), in the
// engine's axes. glTF is right-handed (+Y up, +Z forward, -X right); the engine is left-handed
// (+X right), so the reader negates X of every position, normal and tangent and every node's
// placement, and turns each triangle round so front faces stay front.
//
// Lightmaps: glTF has no slot for them, so ours is
//   - the second UV set (TEXCOORD_1) of a primitive, and
//   - the mesh's `extras`: {"lightmap": "<uri of a PNG, relative to the model file>",
//                           "lightmapScale": <float, default 4>}
//   A texel decodes as light = rgb² × lightmapScale (stored as the square root, for precision
//   in the dark); its alpha, squared and scaled the same way, is the contribution of the one
//   switchable lamp of that mesh, which the renderer multiplies by that lamp's colour and
//   intensity of the moment (MeshRenderer::switchLight), so switching it off darkens what it lit.
// A mesh without a lightmap is lit at run time (the scene's lamps and the carried lamp).
//
// Skinned figures: one skin a model (at most kMaxJoints joints, up to 4 weights a vertex) and
// its clips (glTF animations: translation, rotation and scale channels, LINEAR or STEP), seen
// through the same mirror: matrices M' = S·M·S with S = diag(-1, 1, 1), translations (-x, y, z),
// rotations (x, y, z, w) -> (x, -y, -z, w). A clip's `extras` may say {"loop": bool,
// "groundSpeed": metres a second at rate 1}. A skinned mesh is placed by its joints alone (its
// own node's placement is ignored, as glTF says).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace wm {

// Column-major 4×4 (glTF's and OpenGL's order).
using ModelMatrix = std::array<float, 16>;

struct ModelBounds {
  Vec3 min{0, 0, 0}, max{0, 0, 0};
};

struct ModelVertex {
  Vec3 position;
  Vec3 normal{0, 1, 0};
  float tangent[4] = {1, 0, 0, 1};  // xyz and the bitangent's sign, as glTF stores it
  Vec2 uv0, uv1;
};

// A decoded image, shared by every model that names the same file (ImageId into the library's
// table). Pixels are RGBA8, rows top first.
struct ModelImage {
  std::string path;  // relative to the assets folder; empty for an image inside the file
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};
using ImageId = int32_t;  // -1: none

enum class AlphaMode : int32_t { Opaque = 0, Mask = 1, Blend = 2 };

struct ModelMaterial {
  std::string name;
  Color baseColor{1, 1, 1, 1};
  float metallic = 0, roughness = 1;
  Vec3 emissive{0, 0, 0};
  ImageId baseColorTexture = -1;          // sRGB
  ImageId normalTexture = -1;             // tangent space, +Y up (OpenGL convention)
  ImageId metallicRoughnessTexture = -1;  // G roughness, B metal
  ImageId emissiveTexture = -1;           // sRGB
  AlphaMode alphaMode = AlphaMode::Opaque;
  float alphaCutoff = 0.5f;
  bool doubleSided = false;
};

// A run of triangles of one material: indices [firstIndex, firstIndex + indexCount) of the
// model's index array, which refer to the model's vertex array.
struct ModelPrimitive {
  uint32_t firstIndex = 0, indexCount = 0;
  int32_t material = -1;  // -1: a plain grey
  bool hasUv1 = false;
  ModelBounds bounds;  // in the mesh's own space
};

struct ModelMesh {
  std::string name;
  std::vector<ModelPrimitive> primitives;
  bool skinned = false;  // drawn by the model's skin (its vertices have weights)
  ImageId lightmap = -1;
  float lightmapScale = 4;
};

struct ModelNode {
  std::string name;
  int32_t parent = -1;
  int32_t mesh = -1;
  // The placement relative to the parent as translation, rotation and scale: what clips key.
  Vec3 translation;
  Quat rotation;
  Vec3 scale{1, 1, 1};
  ModelMatrix local{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ModelMatrix world{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // relative to the model's root
};

// Joints a skin may have: the size of the renderer's bone palette.
inline constexpr int kMaxJoints = 64;

// Up to four joints (indices into ModelSkin::joints) and weights summing to 1.
struct ModelSkinWeights {
  uint16_t joints[4] = {0, 0, 0, 0};
  float weights[4] = {1, 0, 0, 0};
};

struct ModelSkin {
  std::vector<int32_t> joints;           // model node of each joint
  std::vector<ModelMatrix> inverseBind;  // per joint: model space to the joint's space at bind time
  std::vector<ModelMatrix> restPalette;  // per joint: the bone matrices of the rest pose
};

enum class ClipPath : uint8_t { Translation, Rotation, Scale };
enum class ClipInterpolation : uint8_t { Linear, Step };

// One animated property of one node: its key times (an entry of its clip's keyTimes) and values,
// 3 floats a key (translation, scale) or 4 (rotation x, y, z, w).
struct ModelChannel {
  int32_t node = -1;
  ClipPath path = ClipPath::Translation;
  ClipInterpolation interpolation = ClipInterpolation::Linear;
  uint32_t times = 0;
  std::vector<float> values;
};

struct ModelClip {
  std::string name;
  float duration = 0;  // the last key's time
  bool loop = true;
  float groundSpeed = 0;  // metres a second at rate 1; 0: not a locomotion clip
  // Each distinct run of key times (seconds, ascending) once: an exporter keys every bone at the
  // same frames, so a pose finds its place among the keys once a clip, not once a channel.
  std::vector<std::vector<float>> keyTimes;
  std::vector<ModelChannel> channels;
  const std::vector<float>& Times(const ModelChannel& c) const { return keyTimes[c.times]; }
};

struct Model {
  std::string path;  // relative to the assets folder
  std::vector<ModelVertex> vertices;
  std::vector<ModelSkinWeights> skinWeights;  // parallel to vertices when the model has a skin, else empty
  ModelSkin skin;                             // no joints: no skin
  std::vector<ModelClip> clips;
  std::vector<uint32_t> indices;
  std::vector<ModelMaterial> materials;
  std::vector<ModelMesh> meshes;
  std::vector<ModelNode> nodes;  // parents before children
  ModelBounds bounds;            // of every mesh node, in the model's space

  // The node named `name`, or -1.
  int32_t FindNode(const std::string& name) const;
  // The clip named `name`, or null.
  const ModelClip* FindClip(std::string_view name) const;
  bool HasSkin() const { return !skin.joints.empty(); }
  // Bounds of the meshes of node `node` and the nodes below it (all when -1), in model space.
  ModelBounds NodeBounds(int32_t node) const;
};

}  // namespace wm
