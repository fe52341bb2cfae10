/*
 * Turns a glTF document, text or binary, into a Model in the engine's mirrored axes, and refuses
 * malformed input with a ContentError that names the model. Reader::Read runs its steps in a fixed
 * order, because later ones use what earlier ones left in the members: materials need the image
 * ids, the skin needs the placed nodes and the joints the vertices weight, and clips need the
 * placed nodes. While the document is parsed, callbacks confine file access to the assets folder
 * and decode the images. Those images reach the shared table only when every step has succeeded.
 */
#include "platform/render/gltf_reader.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>
#include <tiny_gltf.h>

#include "platform/core/content_error.hpp"
#include "platform/core/log.hpp"
#include "platform/render/asset_file.hpp"
#include "platform/render/image_decoder.hpp"

namespace wm {
namespace fs = std::filesystem;
namespace {

// Vertices of one model, after flat shading has split them. Two million is many times the
// densest prop; the limit bounds the arrays before they are filled (56 bytes each).
constexpr size_t kMaxVertices = size_t{1} << 21;
// Indices of one model: four million triangles.
constexpr size_t kMaxIndices = size_t{3} << 22;
// Nodes of one model: a furnished house as one file has a few thousand.
constexpr size_t kMaxNodes = size_t{1} << 16;
// Clips of one model: a figure has a dozen.
constexpr size_t kMaxClips = 256;
// Channels of one clip: three for each of kMaxJoints joints, and room for rigid parts.
constexpr size_t kMaxChannels = 1024;
// Keys of all the clips of one model together (up to 20 bytes each): a figure's dozen clips at
// 30 keys a second over 64 joints need about 300 thousand.
constexpr size_t kMaxKeys = size_t{1} << 21;

// Both tags are compared with the result of LittleEndian32, so the first character sits in the
// lowest byte: 'g' is the 0x67 at the end.
constexpr uint32_t kGlbMagic = 0x46546C67;      // "glTF"
constexpr uint32_t kGlbJsonChunk = 0x4E4F534A;  // "JSON"

// Builds the number by shifts, so neither the host's byte order nor the alignment of `p` matters:
// the bytes 02 00 00 00 give 2. The caller must have made sure that four bytes are there.
uint32_t LittleEndian32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The glTF reader's answer as one line.
std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  // Trailing breaks are gone by now, so only those between messages turn into semicolons: "a\nb\n"
  // becomes "a;b".
  std::replace(text.begin(), text.end(), '\n', ';');
  return text;
}

// A number of the file as a float: beyond a float's range is infinity (never undefined).
float Narrow(double d) {
  // NaN fails both comparisons and comes out of the cast still NaN, so callers that need a finite
  // number have to test for it themselves.
  if (d > FLT_MAX) return INFINITY;
  if (d < -FLT_MAX) return -INFINITY;
  return static_cast<float>(d);
}

// Column-major product a·b, with element (r, c) at c * 4 + r; applied to a point, b acts first.
// That is why ReadNodes passes the parent's world matrix as `a`. Two pure translations by 1 and 2
// along x give out[12] = 1 · 2 + 1 · 1 = 3.
ModelMatrix Multiply(const ModelMatrix& a, const ModelMatrix& b) {
  ModelMatrix out{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + r] * b[c * 4 + k];
      out[c * 4 + r] = sum;
    }
  return out;
}

// S·M·S with S = diag(-1, 1, 1): the same placement seen in the engine's mirrored axes.
// Column-major element (r, c) changes sign when exactly one of r and c is the x axis.
ModelMatrix Mirrored(ModelMatrix m) {
  // m[0] lies in both the x row and the x column, so its two sign changes cancel and the loop
  // starts at 1. A translation of 2 along x, held in m[12], becomes -2. Mirroring twice gives the
  // first matrix back.
  for (int i = 1; i < 4; ++i) {
    m[i] = -m[i];      // column 0, rows 1..3
    m[i * 4] = -m[i * 4];  // row 0, columns 1..3
  }
  return m;
}

// A checked window onto an accessor's data. It owns nothing: `first` points into the buffers of
// gltf_ and lasts as long as they stay unchanged. A count of 0 also stands for an attribute the
// primitive does not have, and `first` is then null.
struct Elements {
  const uint8_t* first = nullptr;
  size_t count = 0, stride = 0;
  int componentType = 0, components = 0;
  bool normalized = false;
};

// Reads one number of any component type a vertex attribute may have. Normalized integers are
// scaled by their largest value, so an unsigned byte 255 becomes 1; others keep their value as a
// float.
float Component(const uint8_t* p, int type, bool normalized) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float f;
      // Copied instead of dereferenced through a cast, since nothing makes `p` aligned for a
      // float; the 16-bit cases below do the same.
      std::memcpy(&f, p, 4);
      return f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? p[0] / 255.0f : p[0];
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
      const auto v = static_cast<int8_t>(p[0]);
      // -128 / 127 is about -1.008, so the lowest value has to be clamped to stay within -1..1.
      return normalized ? std::max(v / 127.0f, -1.0f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return normalized ? v / 65535.0f : v;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      int16_t v;
      std::memcpy(&v, p, 2);
      return normalized ? std::max(v / 32767.0f, -1.0f) : v;
    }
    default: return 0;  // refused when the accessor was checked
  }
}

// Writes e.components floats to `out`, which must have room for them, and expects i < e.count.
// With VEC3 shorts and a stride of 8, the third number of element 2 is read at byte 2 · 8 + 2 · 2
// = 20.
void ReadFloats(const Elements& e, size_t i, float* out) {
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(e.componentType));
  const uint8_t* p = e.first + i * e.stride;
  for (int c = 0; c < e.components; ++c) out[c] = Component(p + c * size, e.componentType, e.normalized);
}

// One model being read: the glTF document, where its files are, and the images it has decoded.
class Reader {
 public:
  // `path` must already be in normal form, because it is joined to the root and starts every error
  // message. `images` is kept by reference and has to outlive the reader.
  Reader(std::string path, ImageTable& images) : path_(std::move(path)), images_(images), root_(AssetRoot()) {}

  // Meant to be called once per Reader: the members gather state during a read and are not reset
  // for another.
  Model Read(std::span<const uint8_t> bytes) {
    Parse(bytes);
    Model model;
    model.path = path_;
    // Has to come before ReadMaterials, which looks images up in imageIds_ through Texture.
    ConvertImageIds();
    ReadMaterials(model);
    ReadMeshes(model);
    ReadNodes(model);
    // Needs both steps before it: ReadMeshes leaves maxJoint_ and weightedMeshes_, and ReadNodes
    // leaves placed_ and the world matrices.
    ReadSkin(model);
    ReadClips(model);
    model.bounds = model.NodeBounds(-1);
    if (!warnings_.empty()) Log::Warn("{}: {}", path_, warnings_);
    // Only a model read to the end leaves its images behind.
    for (ModelImage& image : added_) images_.Add(std::move(image));
    return model;
  }

 private:
  // Throws with the model's path in front, so callers write only what is wrong. Being noreturn, it
  // lets functions such as Resolve end in it without returning a value.
  template <typename... A>
  [[noreturn]] void Fail(fmt::format_string<A...> f, A&&... a) const {
    throw ContentError(path_ + ": " + fmt::format(f, std::forward<A>(a)...));
  }

  // ---- the glTF document, through our own file access and image decoding ----

  void Parse(std::span<const uint8_t> bytes) {
    tinygltf::TinyGLTF loader;
    // The callbacks are static functions; the `this` at the end comes back to them as their `user`
    // argument.
    tinygltf::FsCallbacks callbacks{&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, this};
    loader.SetFsCallbacks(callbacks);
    loader.SetImageLoader(&LoadImage, this);
    // Absolute, so that the names the loader joins to it can be judged by IsInsideFolder, which
    // refuses any relative path. For the model "props/chair.gltf" it is the "props" folder under
    // the root.
    const std::string baseDir = (root_ / fs::path(path_).parent_path()).lexically_normal().string();
    std::string err, warn;
    bool ok = false;
    if (bytes.size() > kMaxAssetFileBytes)
      Fail("{} bytes, larger than the {} MiB a model's file may be", bytes.size(), kMaxAssetFileBytes >> 20);
    // The first bytes decide the format, not the extension: a binary file named .gltf is read as
    // binary. Only the reverse, a .glb without the magic, is refused by name on the next line.
    const bool binary = bytes.size() >= 4 && LittleEndian32(bytes.data()) == kGlbMagic;
    if (!binary && fs::path(path_).extension() == ".glb") Fail("not a binary glTF file (bad magic)");
    try {
      if (binary) {
        // The loader is given the header's length, not the size of the span, so both work with the
        // bounds that were checked here.
        const uint32_t length = CheckGlbLayout(bytes);
        ok = loader.LoadBinaryFromMemory(&gltf_, &err, &warn, bytes.data(), length, baseDir);
      } else {
        ok = loader.LoadASCIIFromString(&gltf_, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<unsigned int>(bytes.size()), baseDir);
      }
    } catch (const ContentError&) {
      // Already carries the model's path; sending it through Fail would put the path in front a
      // second time.
      throw;
    } catch (const std::exception& e) {
      // Other exceptions become a ContentError too, so a caller has one type to handle for bad
      // content.
      Fail("{}", e.what());
    }
    // Looked at before `ok`, because the text kept from the image callback names the exact cause
    // and starts with the model's path, so it is thrown without Fail.
    if (!callbackError_.empty()) throw ContentError(callbackError_);
    if (!ok) Fail("{}{}", OneLine(err.empty() ? "not a glTF file" : err), outsideFile_.empty() ? "" : " (" + outsideFile_ + ")");
    warnings_ = OneLine(warn);
    // The buffers are loaded by now, but their uris must also pass the rules of ResolveModelUri,
    // which are stricter than the file callbacks: a backslash or a scheme is refused even where
    // the file was found. A data: uri names no file and is skipped; rfind from position 0 tests
    // only the start of the string.
    for (const tinygltf::Buffer& buffer : gltf_.buffers)
      if (!buffer.uri.empty() && buffer.uri.rfind("data:", 0) != 0) Resolve(buffer.uri, "buffer");
  }

  // The binary container's chunks must lie inside the file before the glTF reader walks them.
  // Returns the length the header gives (trailing bytes are ignored).
  uint32_t CheckGlbLayout(std::span<const uint8_t> bytes) const {
    // Twelve bytes of file header and eight of the first chunk's header are read below, so
    // anything shorter cannot be looked at.
    if (bytes.size() < 20) Fail("truncated: {} bytes, less than a binary glTF header", bytes.size());
    const uint32_t version = LittleEndian32(bytes.data() + 4);
    const uint32_t length = LittleEndian32(bytes.data() + 8);
    const uint32_t jsonLength = LittleEndian32(bytes.data() + 12);
    if (version != 2) Fail("binary glTF version {}; only 2 is read", version);
    if (length > bytes.size()) Fail("truncated: the header says {} bytes, the file has {}", length, bytes.size());
    if (LittleEndian32(bytes.data() + 16) != kGlbJsonChunk) Fail("the first chunk is not JSON");
    // Summed in 64 bits: a chunk length of 0xFFFFFFFF plus 20 would wrap to 19 in 32 bits and pass
    // the test below.
    const uint64_t jsonEnd = 20ull + jsonLength;
    if (jsonEnd > length) Fail("truncated: the JSON chunk runs past the end of the file");
    // When the JSON chunk ends exactly at the length there is no BIN chunk to check. With a length
    // of 100 and 60 bytes of JSON, jsonEnd is 80, the next chunk's header ends at 88 and its data
    // may have at most 12 bytes.
    if (jsonEnd < length) {
      if (jsonEnd + 8 > length) Fail("truncated: a chunk header past the JSON chunk is cut off");
      const uint64_t binLength = LittleEndian32(bytes.data() + jsonEnd);
      if (jsonEnd + 8 + binLength > length) Fail("truncated: the BIN chunk runs past the end of the file");
    }
    return length;
  }

  // Hands the name back untouched, so nothing like "~" or a variable is expanded and the other
  // callbacks judge the very path the loader formed.
  static std::string ExpandFilePath(const std::string& path, void*) { return path; }

  // A path outside the assets folder is answered as if it did not exist. The first such absolute
  // path is kept, and Parse adds it to the error if the load fails.
  static bool FileExists(const std::string& path, void* user) {
    auto& self = *static_cast<Reader*>(user);
    if (!IsInsideFolder(self.root_, path)) {
      // The glTF reader also looks relative to the working folder; only a name it joined to the
      // model's folder says something about the file.
      if (fs::path(path).is_absolute() && self.outsideFile_.empty())
        self.outsideFile_ = fmt::format("{} is outside the assets folder", path);
      return false;
    }
    // The same lexical path that was checked is the one opened.
    std::error_code ec;
    // The error_code form answers false when the file cannot be examined, where the other form
    // would throw through the loader.
    return fs::is_regular_file(fs::path(path).lexically_normal(), ec);
  }

  // Tests the folder again and does not count on FileExists having been asked first. Failures go
  // back as text and false, so no exception crosses the loader.
  static bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    auto& self = *static_cast<Reader*>(user);
    const fs::path normal = fs::path(path).lexically_normal();
    // Relative to the root, so messages show the path within the assets folder and not where that
    // folder lies on this machine.
    const std::string label = normal.lexically_relative(self.root_).generic_string();
    try {
      if (!IsInsideFolder(self.root_, normal)) throw ContentError(label + ": leaves the assets folder");
      *out = ReadLimitedFile(normal, label);
      return true;
    } catch (const std::exception& e) {
      if (err) *err += e.what();
      return false;
    }
  }

  static bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "a model is never written";
    return false;
  }

  // Called for each glTF image: one in a buffer view, one the reader has read from its uri, or a
  // data: uri it has decoded. An image file another model has named is not decoded again.
  static bool LoadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                        const unsigned char* bytes, int size, void* user) {
    auto& self = *static_cast<Reader*>(user);
    try {
      if (index < 0) self.Fail("image {} is out of order", index);
      // Grows to reach `index` and fills any gap with -1: if index 2 came first, entries 0 and 1
      // would hold -1. ConvertImageIds treats an entry still at -1 as an image that failed.
      if (self.imageIds_.size() <= static_cast<size_t>(index)) self.imageIds_.resize(static_cast<size_t>(index) + 1, -1);
      ImageId id;
      if (image->bufferView >= 0) {
        // Takes the bytes through our own bounds check of the buffer view instead of the pointer
        // handed in. The empty path keeps such an image out of the sharing by file.
        id = self.Decode("", self.BufferViewBytes(image->bufferView, fmt::format("image {}", index)));
      } else if (!image->uri.empty()) {
        // The resolved path is the key for sharing, so "a.png" and "./a.png" in the same model
        // lead to one image.
        const std::string file = self.Resolve(image->uri, "image");
        // Passed as a function so that the bytes are looked at only when the file is not known
        // yet. A negative size is taken as empty, since converting it to size_t would give an
        // enormous length.
        id = self.SharedImage(file, [&] { return std::span<const uint8_t>(bytes, size > 0 ? size_t(size) : 0); });
      } else {
        id = self.Decode("", std::span<const uint8_t>(bytes, size > 0 ? size_t(size) : 0));
      }
      self.imageIds_[static_cast<size_t>(index)] = id;
      return true;
    } catch (const std::exception& e) {
      // Only the first failure is kept; later ones would otherwise overwrite the one Parse
      // reports.
      if (self.callbackError_.empty()) self.callbackError_ = e.what();
      if (err) *err += e.what();
      return false;
    }
  }

  // ---- files and images ----

  std::string Resolve(const std::string& uri, const char* what) const {
    // The error from ResolveModelUri names only the uri, so the model and the kind of file are
    // added: "props/a.gltf: image ../../x.png: leaves the assets folder".
    try {
      return ResolveModelUri(path_, uri);
    } catch (const ContentError& e) {
      Fail("{} {}", what, e.what());
    }
  }

  // The image file `file` (relative to the assets folder): from the table, from what this model
  // has decoded already, or decoded from `bytes()`.
  template <typename Bytes>
  ImageId SharedImage(const std::string& file, Bytes bytes) {
    // The table holds images of models read before; addedByPath_ holds those of this model, which
    // the table does not know until Read ends. Both are asked before `bytes` is called, so a known
    // file costs no decoding.
    if (ImageId id = images_.Find(file); id >= 0) return id;
    if (auto it = addedByPath_.find(file); it != addedByPath_.end()) return it->second;
    const ImageId id = Decode(file, bytes());
    addedByPath_.emplace(file, id);
    return id;
  }

  // Decodes into added_ and returns the id the image will have in the table. An empty `file` marks
  // an image without a file of its own, and the error text then says so.
  ImageId Decode(const std::string& file, std::span<const uint8_t> bytes) {
    ModelImage image;
    try {
      image = DecodeImage(bytes);
    } catch (const ContentError& e) {
      if (file.empty()) Fail("an image inside the file: {}", e.what());
      Fail("image {}: {}", file, e.what());
    }
    image.path = file;
    added_.push_back(std::move(image));
    // Read appends added_ to the table in order, so the id can be given out early: with 5 images
    // in the table, the third one decoded here gets 5 + 3 - 1 = 7. This holds only as long as
    // nothing else adds to the table during the read.
    return static_cast<ImageId>(images_.Count() + added_.size() - 1);
  }

  // The span points into the buffers of gltf_ and copies nothing. `user` names in the error
  // whatever referred to the view.
  std::span<const uint8_t> BufferViewBytes(int index, const std::string& user) const {
    if (index < 0 || static_cast<size_t>(index) >= gltf_.bufferViews.size())
      Fail("{} refers to buffer view {}, which does not exist", user, index);
    const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<size_t>(index)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf_.buffers.size())
      Fail("buffer view {} refers to buffer {}, which does not exist", index, view.buffer);
    const std::vector<unsigned char>& data = gltf_.buffers[static_cast<size_t>(view.buffer)].data;
    // The length is tested first, so the subtraction after it cannot wrap. In a buffer of 100
    // bytes, a view of 40 may start at 60 at the latest.
    if (view.byteLength > data.size() || view.byteOffset > data.size() - view.byteLength)
      Fail("buffer view {} reaches past the end of buffer {}", index, view.buffer);
    return {data.data() + view.byteOffset, view.byteLength};
  }

  // Every glTF image has been decoded, or the reason it was not is an error.
  void ConvertImageIds() {
    // Adds -1 entries for images the callback was not called for, so that the loop below sees them
    // as failed too.
    imageIds_.resize(gltf_.images.size(), -1);
    for (size_t i = 0; i < gltf_.images.size(); ++i) {
      if (imageIds_[i] >= 0) continue;
      const std::string& uri = gltf_.images[i].uri;
      if (uri.empty()) Fail("image {} could not be read", i);
      const std::string file = Resolve(uri, "image");
      try {
        // Called for its exception, not its bytes: a missing or oversized file is named as such.
        // If the file does read, the general message below is thrown instead.
        ReadAssetFile(file);  // the glTF reader only warned: say why
      } catch (const ContentError& e) {
        Fail("image {}", e.what());
      }
      Fail("image {}: could not be read", file);
    }
  }

  // Goes from a texture to the id of its image. -1 means no texture, both when the material names
  // none and when the texture has no source.
  ImageId Texture(int textureIndex, const std::string& user) const {
    if (textureIndex < 0) return -1;
    if (static_cast<size_t>(textureIndex) >= gltf_.textures.size())
      Fail("{} refers to texture {}, which does not exist", user, textureIndex);
    const int source = gltf_.textures[static_cast<size_t>(textureIndex)].source;
    if (source < 0) return -1;
    if (static_cast<size_t>(source) >= imageIds_.size())
      Fail("texture {} refers to image {}, which does not exist", textureIndex, source);
    return imageIds_[static_cast<size_t>(source)];
  }

  // ---- materials ----

  void ReadMaterials(Model& model) const {
    // Each glTF material gives one entry in the same order, because ReadPrimitive copies the
    // material index unchanged. Skipping one here would shift all after it.
    for (size_t i = 0; i < gltf_.materials.size(); ++i) {
      const tinygltf::Material& m = gltf_.materials[i];
      const std::string user = fmt::format("material {}", i);
      ModelMaterial out;
      out.name = m.name;
      const auto& pbr = m.pbrMetallicRoughness;
      if (pbr.baseColorFactor.size() != 4) Fail("{} has a base colour of {} numbers, not 4", user, pbr.baseColorFactor.size());
      out.baseColor = {Narrow(pbr.baseColorFactor[0]), Narrow(pbr.baseColorFactor[1]), Narrow(pbr.baseColorFactor[2]),
                       Narrow(pbr.baseColorFactor[3])};
      out.metallic = Narrow(pbr.metallicFactor);
      out.roughness = Narrow(pbr.roughnessFactor);
      // An empty factor leaves the emission at ModelMaterial's default; any other size than 3 is
      // refused before the elements are read.
      if (!m.emissiveFactor.empty()) {
        if (m.emissiveFactor.size() != 3) Fail("{} has an emissive colour of {} numbers, not 3", user, m.emissiveFactor.size());
        out.emissive = {Narrow(m.emissiveFactor[0]), Narrow(m.emissiveFactor[1]), Narrow(m.emissiveFactor[2])};
      }
      // Emission brighter than 1 is stored as a strength beside the factor.
      if (auto it = m.extensions.find("KHR_materials_emissive_strength"); it != m.extensions.end()) {
        const tinygltf::Value& strength = it->second.Get("emissiveStrength");
        // A factor of 0.5 with a strength of 4 gives an emission of 2. A strength that is missing
        // or not a number leaves the factor as it is.
        if (strength.IsNumber()) out.emissive *= Narrow(strength.GetNumberAsDouble());
      }
      out.baseColorTexture = Texture(pbr.baseColorTexture.index, user);
      out.metallicRoughnessTexture = Texture(pbr.metallicRoughnessTexture.index, user);
      out.normalTexture = Texture(m.normalTexture.index, user);
      out.emissiveTexture = Texture(m.emissiveTexture.index, user);
      if (m.alphaMode == "OPAQUE") out.alphaMode = AlphaMode::Opaque;
      else if (m.alphaMode == "MASK") out.alphaMode = AlphaMode::Mask;
      else if (m.alphaMode == "BLEND") out.alphaMode = AlphaMode::Blend;
      else Fail("{} has the alpha mode \"{}\" (OPAQUE, MASK or BLEND)", user, m.alphaMode);
      out.alphaCutoff = Narrow(m.alphaCutoff);
      out.doubleSided = m.doubleSided;
      model.materials.push_back(std::move(out));
    }
  }

  // ---- meshes ----

  // Accessor `index`, checked to be `type` (TINYGLTF_TYPE_*) and to lie inside its buffer view
  // and that inside its buffer, with at most `maxCount` elements.
  Elements Accessor(int index, int type, size_t maxCount, const std::string& user) const {
    // All accessor reads go through here, so ReadFloats and the index loop can work without bounds
    // checks. Which component types make sense is left to the caller, apart from those nobody
    // reads.
    if (index < 0 || static_cast<size_t>(index) >= gltf_.accessors.size())
      Fail("{} refers to accessor {}, which does not exist", user, index);
    const tinygltf::Accessor& a = gltf_.accessors[static_cast<size_t>(index)];
    // Elements describes one evenly spaced run of bytes, which cannot express the replaced values
    // of a sparse accessor.
    if (a.sparse.isSparse) Fail("accessor {} is sparse, which models may not be", index);
    if (a.type != type)
      Fail("accessor {} ({}) holds {} numbers an element, not {}", index, user,
           tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)),
           tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type)));
    Elements e;
    e.componentType = a.componentType;
    e.components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    e.normalized = a.normalized;
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    // Leaves floats, bytes, shorts and unsigned ints. Unsigned ints are for indices only:
    // Component does not read them, so callers reading numbers must refuse them.
    if (componentSize <= 0 || componentSize > 4 || a.componentType == TINYGLTF_COMPONENT_TYPE_INT)
      Fail("accessor {} has the unknown component type {}", index, a.componentType);
    if (a.count > maxCount) Fail("accessor {} has {} elements, more than the {} a model may have", index, a.count, maxCount);
    if (a.bufferView < 0) Fail("accessor {} has no buffer view", index);
    const std::span<const uint8_t> view = BufferViewBytes(a.bufferView, fmt::format("accessor {}", index));
    const size_t elementSize = size_t(componentSize) * size_t(e.components);
    const size_t byteStride = gltf_.bufferViews[size_t(a.bufferView)].byteStride;
    // A stride of 0 means tightly packed: VEC3 floats then follow each other every 12 bytes.
    e.stride = byteStride ? byteStride : elementSize;
    if (e.stride < elementSize)
      Fail("buffer view {} has a stride of {} bytes, less than accessor {}'s {}-byte elements", a.bufferView, e.stride,
           index, elementSize);
    e.count = a.count;
    // An empty accessor has no last element, and count - 1 below would wrap. It is returned with
    // `first` still null.
    if (e.count == 0) return e;
    // offset + stride × (count - 1) + element size ≤ view size, without overflowing
    if (a.byteOffset > view.size() || view.size() - a.byteOffset < elementSize ||
        (view.size() - a.byteOffset - elementSize) / e.stride < e.count - 1)
      Fail("accessor {} reads past the end of buffer view {}", index, a.bufferView);
    // Every element now lies inside the view. With a view of 100 bytes, offset 4, 12-byte elements
    // and a stride of 16, (100 - 4 - 12) / 16 is 5, so up to 6 elements fit and the last one ends
    // at byte 96.
    e.first = view.data() + a.byteOffset;
    return e;
  }

  // The accessor of `attribute` in `p`, or -1.
  static int Attribute(const tinygltf::Primitive& p, const char* attribute) {
    auto it = p.attributes.find(attribute);
    return it == p.attributes.end() ? -1 : it->second;
  }

  // Floats, or bytes and shorts (normalised or not); never ints.
  Elements AttributeAccessor(int index, int type, const std::string& user) const {
    const Elements e = Accessor(index, type, kMaxVertices, user);
    if (e.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
      Fail("accessor {} ({}) holds unsigned ints, which no vertex attribute may", index, user);
    return e;
  }

  // An attribute the primitive lacks comes back as empty Elements, which ReadPrimitive recognises
  // by a count of 0.
  Elements VertexAttribute(const tinygltf::Primitive& p, const char* attribute, int type, size_t vertexCount,
                           const std::string& user) const {
    const int index = Attribute(p, attribute);
    if (index < 0) return {};
    const Elements e = AttributeAccessor(index, type, user + " " + attribute);
    // ReadPrimitive reads all attributes with the same vertex index, so a shorter one would be
    // read past its end.
    if (e.count != vertexCount)
      Fail("{} has {} {} values for {} positions", user, e.count, attribute, vertexCount);
    return e;
  }

  void ReadMeshes(Model& model) {
    for (size_t m = 0; m < gltf_.meshes.size(); ++m) {
      const tinygltf::Mesh& mesh = gltf_.meshes[m];
      ModelMesh out;
      out.name = mesh.name;
      for (size_t p = 0; p < mesh.primitives.size(); ++p) ReadPrimitive(model, mesh.primitives[p], fmt::format("mesh {} primitive {}", m, p), out);
      // The set is keyed by the address of the local `out`, so the entry must be erased before
      // `out` is moved away and the next mesh perhaps takes the same address. A mesh is pushed
      // even when all its primitives were left out, so `m` is also its index in model.meshes.
      if (meshWeighted_.erase(&out)) weightedMeshes_.push_back(m);
      ReadLightmap(mesh, m, out);
      model.meshes.push_back(std::move(out));
    }
  }

  // Checks a primitive completely, builds its vertices and triangles in local arrays and appends
  // them to the model's shared arrays only at the end. Until the conversion near the end,
  // positions, normals and winding are in glTF's axes. A primitive that is not made of triangles,
  // or has none, adds nothing.
  void ReadPrimitive(Model& model, const tinygltf::Primitive& p, const std::string& user, ModelMesh& mesh) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES) {
      Log::Warn("{}: {} is drawn in mode {}, not triangles: left out", path_, user, p.mode);
      return;
    }
    // -1 means that the primitive names no material and is passed on as it is.
    if (p.material < -1 || p.material >= static_cast<int>(gltf_.materials.size()))
      Fail("{} refers to material {}, which does not exist", user, p.material);
    const int positionAccessor = Attribute(p, "POSITION");
    if (positionAccessor < 0) Fail("{} has no positions", user);
    const Elements positions = AttributeAccessor(positionAccessor, TINYGLTF_TYPE_VEC3, user + " POSITION");
    // The positions set the number of vertices; the other attributes have to match it.
    const size_t vertexCount = positions.count;
    const Elements normals = VertexAttribute(p, "NORMAL", TINYGLTF_TYPE_VEC3, vertexCount, user);
    const Elements tangents = VertexAttribute(p, "TANGENT", TINYGLTF_TYPE_VEC4, vertexCount, user);
    const Elements uv0 = VertexAttribute(p, "TEXCOORD_0", TINYGLTF_TYPE_VEC2, vertexCount, user);
    const Elements uv1 = VertexAttribute(p, "TEXCOORD_1", TINYGLTF_TYPE_VEC2, vertexCount, user);
    const Elements joints = VertexAttribute(p, "JOINTS_0", TINYGLTF_TYPE_VEC4, vertexCount, user);
    const Elements weights = VertexAttribute(p, "WEIGHTS_0", TINYGLTF_TYPE_VEC4, vertexCount, user);
    if ((joints.count > 0) != (weights.count > 0)) Fail("{} has JOINTS_0 or WEIGHTS_0 without the other", user);
    if (joints.count && joints.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        joints.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
      Fail("{} JOINTS_0 is not of unsigned bytes or shorts", user);
    if (weights.count && weights.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT &&
        !(weights.normalized && (weights.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                 weights.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)))
      Fail("{} WEIGHTS_0 is neither floats nor normalized unsigned bytes or shorts", user);

    // Triangles as glTF gives them, in its own winding.
    std::vector<uint32_t> triangles;
    if (p.indices >= 0) {
      const Elements indices = Accessor(p.indices, TINYGLTF_TYPE_SCALAR, kMaxIndices, user + " indices");
      if (indices.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
          indices.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
          indices.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        Fail("accessor {} ({} indices) is not of unsigned bytes, shorts or ints", p.indices, user);
      if (indices.count % 3) Fail("{} has {} indices, not whole triangles", user, indices.count);
      // Neither number exceeds kMaxIndices here, so the sum cannot wrap. The limit covers all
      // primitives of the model together, and it is tested before `triangles` is sized.
      if (model.indices.size() + indices.count > kMaxIndices)
        Fail("more than {} indices in the model", kMaxIndices);
      triangles.resize(indices.count);
      for (size_t i = 0; i < indices.count; ++i) {
        const uint8_t* at = indices.first + i * indices.stride;
        // The unsigned byte case; the two wider types replace the value below.
        uint32_t v = at[0];
        if (indices.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
          uint16_t s;
          std::memcpy(&s, at, 2);
          v = s;
        } else if (indices.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
          std::memcpy(&v, at, 4);
        }
        // From here on the indices are used as subscripts into `vertices` and `skin` without
        // another check.
        if (v >= vertexCount) Fail("{}: index {} is {}, but there are {} vertices", user, i, v, vertexCount);
        triangles[i] = v;
      }
    } else {
      if (vertexCount % 3) Fail("{} has {} vertices and no indices, not whole triangles", user, vertexCount);
      if (model.indices.size() + vertexCount > kMaxIndices) Fail("more than {} indices in the model", kMaxIndices);
      triangles.resize(vertexCount);
      // Without an index list the vertices are used in order, three to a triangle, so the rest of
      // the method sees one form only.
      for (size_t i = 0; i < vertexCount; ++i) triangles[i] = static_cast<uint32_t>(i);
    }
    // Past this line there is at least one vertex, because each index was below vertexCount; the
    // bounds below start from vertices[0].
    if (triangles.empty()) return;

    // Without normals each triangle gets its own three vertices, facing where it faces.
    const bool flat = normals.count == 0;
    // A cube with 8 shared vertices and 36 indices grows to 36 vertices when it has no normals.
    // The limit has to be tested on this number, not on the one in the file.
    const size_t newVertices = flat ? triangles.size() : vertexCount;
    if (model.vertices.size() + newVertices > kMaxVertices) Fail("more than {} vertices in the model", kMaxVertices);

    std::vector<ModelVertex> vertices(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
      ModelVertex& v = vertices[i];
      // ReadFloats writes as many floats as the element has, so the fields have to lie side by
      // side: x, y and z from position.x on.
      ReadFloats(positions, i, &v.position.x);
      if (normals.count) ReadFloats(normals, i, &v.normal.x);
      if (tangents.count) ReadFloats(tangents, i, v.tangent);
      if (uv0.count) ReadFloats(uv0, i, &v.uv0.x);
      if (uv1.count) ReadFloats(uv1, i, &v.uv1.x);
    }
    std::vector<ModelSkinWeights> skin;
    if (joints.count) {
      skin.resize(vertexCount);
      for (size_t i = 0; i < vertexCount; ++i) {
        float j[4], w[4];
        ReadFloats(joints, i, j);
        ReadFloats(weights, i, w);
        float sum = 0;
        for (int k = 0; k < 4; ++k) {
          // Written as !(w >= 0) so that NaN is refused along with negative numbers; isfinite
          // catches infinity. Zero is allowed.
          if (!(w[k] >= 0) || !std::isfinite(w[k])) Fail("{}: vertex {} has a weight that is not a positive number", user, i);
          sum += w[k];
        }
        ModelSkinWeights& out = skin[i];
        for (int k = 0; k < 4; ++k) {
          // Weights 2, 1, 1, 0 become 0.5, 0.25, 0.25, 0. When all four are zero there is nothing
          // to divide by, and the first slot gets the full weight.
          out.weights[k] = sum > 0 ? w[k] / sum : (k == 0 ? 1.0f : 0.0f);  // weights are made to sum to 1
          // A joint with no weight still indexes the palette in the shader (0 × garbage can be NaN):
          // it is read as joint 0, so only weighted joints are checked against the skin.
          out.joints[k] = out.weights[k] > 0 ? static_cast<uint16_t>(j[k]) : 0;
          // The skin has not been read yet, so the highest joint in use is kept and ReadSkin
          // compares it with the number of joints.
          if (out.weights[k] > 0) maxJoint_ = std::max(maxJoint_, int(out.joints[k]));
        }
      }
      meshWeighted_.insert(&mesh);
    }
    if (flat) {
      if (!skin.empty()) {
        std::vector<ModelSkinWeights> split(triangles.size());
        // Has to run before the loop below, which overwrites `triangles` with 0, 1, 2 and so on;
        // this still needs the old indices.
        for (size_t t = 0; t < triangles.size(); ++t) split[t] = skin[triangles[t]];
        skin = std::move(split);
      }
      std::vector<ModelVertex> split(triangles.size());
      for (size_t t = 0; t < triangles.size(); t += 3) {
        const Vec3 a = vertices[triangles[t]].position, b = vertices[triangles[t + 1]].position,
                   c = vertices[triangles[t + 2]].position;
        // Faces the side from which the corners run counter-clockwise: (0,0,0), (1,0,0), (0,1,0)
        // gives (0,0,1). The triangle is still in glTF's axes, and the normal is mirrored with the
        // others later.
        const Vec3 n = Cross(b - a, c - a);
        const float length = n.Length();
        for (size_t k = 0; k < 3; ++k) {
          split[t + k] = vertices[triangles[t + k]];
          // A triangle without area has no direction, and dividing by its length would give NaN;
          // its vertices keep the default normal.
          if (length > 0 && std::isfinite(length)) split[t + k].normal = n / length;
          triangles[t + k] = static_cast<uint32_t>(t + k);
        }
      }
      vertices = std::move(split);
    }

    // Into the engine's axes: x negated; the mirror flips the bitangent (tangent w) and turns
    // every triangle round.
    ModelPrimitive out;
    out.material = p.material;
    out.hasUv1 = uv1.count > 0;
    // Starts from a real vertex so that the box does not take in the origin by accident. x is
    // negated here because the loop below has not mirrored the vertices yet.
    out.bounds.min = out.bounds.max = Vec3{-vertices[0].position.x, vertices[0].position.y, vertices[0].position.z};
    for (ModelVertex& v : vertices) {
      v.position.x = -v.position.x;
      v.normal.x = -v.normal.x;
      if (tangents.count) {
        v.tangent[0] = -v.tangent[0];
        v.tangent[3] = -v.tangent[3];
      }
      // Runs after the mirroring above, so the box is in the engine's axes.
      for (int a = 0; a < 3; ++a) {
        out.bounds.min[a] = std::min(out.bounds.min[a], v.position[a]);
        out.bounds.max[a] = std::max(out.bounds.max[a], v.position[a]);
      }
    }
    // Taken before this primitive's vertices are appended, so it is the index its first vertex
    // will get.
    const auto base = static_cast<uint32_t>(model.vertices.size());
    out.firstIndex = static_cast<uint32_t>(model.indices.size());
    out.indexCount = static_cast<uint32_t>(triangles.size());
    // The last two corners are swapped to turn the triangle round: with base 100, the triangle 0,
    // 1, 2 is stored as 100, 102, 101.
    for (size_t t = 0; t < triangles.size(); t += 3) {
      model.indices.push_back(base + triangles[t]);
      model.indices.push_back(base + triangles[t + 2]);
      model.indices.push_back(base + triangles[t + 1]);
    }
    // Weights run beside the vertices from the first weighted primitive on; those before it and
    // unweighted ones hang on joint 0.
    if (!skin.empty() && !weighted_) {
      weighted_ = true;
      // This primitive's vertices are not in the model yet, so the resize covers just the earlier
      // ones. With 300 unweighted vertices before a weighted primitive of 100, it makes 300
      // default entries, and the insert below brings the array to 400.
      model.skinWeights.resize(model.vertices.size());
    }
    if (weighted_) {
      // Both branches end at the vertex count the model has after the insert below, so
      // skinWeights[i] keeps belonging to vertices[i].
      if (skin.empty()) model.skinWeights.resize(model.vertices.size() + vertices.size());
      else model.skinWeights.insert(model.skinWeights.end(), skin.begin(), skin.end());
    }
    // Must stay after the index and weight steps above, which rely on the old size of
    // model.vertices.
    model.vertices.insert(model.vertices.end(), vertices.begin(), vertices.end());
    mesh.primitives.push_back(out);
  }

  // Our lightmap convention (model.hpp): the mesh's extras name a PNG beside the model.
  void ReadLightmap(const tinygltf::Mesh& mesh, size_t index, ModelMesh& out) {
    if (!mesh.extras.IsObject()) return;
    if (mesh.extras.Has("lightmap")) {
      const tinygltf::Value& uri = mesh.extras.Get("lightmap");
      if (!uri.IsString()) Fail("mesh {}'s lightmap is not a uri", index);
      const std::string file = Resolve(uri.Get<std::string>(), "lightmap");
      // Declared outside the function below, because the span it returns points into this vector
      // and is still read while the image is decoded.
      std::vector<uint8_t> bytes;
      // The file is read only when neither the table nor this model has the image already, so
      // meshes that share a lightmap share one id.
      out.lightmap = SharedImage(file, [&] {
        try {
          bytes = ReadAssetFile(file);
        } catch (const ContentError& e) {
          Fail("lightmap {}", e.what());
        }
        return std::span<const uint8_t>(bytes);
      });
    }
    // Read on its own: a scale without a lightmap is checked and stored as well.
    if (mesh.extras.Has("lightmapScale")) {
      const tinygltf::Value& scale = mesh.extras.Get("lightmapScale");
      if (!scale.IsNumber()) Fail("mesh {}'s lightmapScale is not a number", index);
      out.lightmapScale = Narrow(scale.GetNumberAsDouble());
    }
  }

  // ---- nodes ----

  // The node's placement in the engine's axes, as a matrix and as translation, rotation and
  // scale (a matrix is taken apart into them, shear lost).
  ModelMatrix LocalMatrix(const tinygltf::Node& n, size_t index, ModelNode& out) const {
    // A matrix takes precedence: when there is one, the node's translation, rotation and scale are
    // not looked at.
    if (!n.matrix.empty()) {
      if (n.matrix.size() != 16) Fail("node {} has a matrix of {} numbers, not 16", index, n.matrix.size());
      ModelMatrix m;
      for (size_t i = 0; i < 16; ++i) m[i] = Narrow(n.matrix[i]);
      // Mirrored before it is taken apart, so the translation, rotation and scale in `out` are in
      // the engine's axes like the matrix returned.
      m = Mirrored(m);
      Decompose(m, out);
      return m;
    }
    if (!n.translation.empty() && n.translation.size() != 3) Fail("node {} has a translation of {} numbers, not 3", index, n.translation.size());
    if (!n.rotation.empty() && n.rotation.size() != 4) Fail("node {} has a rotation of {} numbers, not 4", index, n.rotation.size());
    if (!n.scale.empty() && n.scale.size() != 3) Fail("node {} has a scale of {} numbers, not 3", index, n.scale.size());
    // What a node leaves out keeps these identity values. The sizes were checked above, so the
    // copies below cannot run past the arrays.
    double t[3] = {0, 0, 0}, q[4] = {0, 0, 0, 1}, s[3] = {1, 1, 1};
    std::copy(n.translation.begin(), n.translation.end(), t);
    std::copy(n.rotation.begin(), n.rotation.end(), q);
    std::copy(n.scale.begin(), n.scale.end(), s);
    const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    // Written so that NaN fails as well. A zero quaternion has no direction and would be divided
    // by zero below; any other length is normalised, so (0, 0, 0, 2) is read as (0, 0, 0, 1).
    if (!(length > 1e-12) || !std::isfinite(length)) Fail("node {} has a rotation that is no rotation", index);
    const double x = q[0] / length, y = q[1] / length, z = q[2] / length, w = q[3] / length;
    out.translation = {-Narrow(t[0]), Narrow(t[1]), Narrow(t[2])};
    // Mirroring x keeps the x part of the rotation axis and flips y and z: a quarter turn about
    // +y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707). Scale has no side and stays as it
    // is. ReadClips applies the same signs to its keys, and the two must stay alike.
    out.rotation = {float(x), float(-y), float(-z), float(w)};
    out.scale = {Narrow(s[0]), Narrow(s[1]), Narrow(s[2])};
    // Columns of T·R·S in glTF's axes, then seen through the mirror.
    const ModelMatrix m{Narrow((1 - 2 * (y * y + z * z)) * s[0]), Narrow(2 * (x * y + z * w) * s[0]), Narrow(2 * (x * z - y * w) * s[0]), 0,
                        Narrow(2 * (x * y - z * w) * s[1]), Narrow((1 - 2 * (x * x + z * z)) * s[1]), Narrow(2 * (y * z + x * w) * s[1]), 0,
                        Narrow(2 * (x * z + y * w) * s[2]), Narrow(2 * (y * z - x * w) * s[2]), Narrow((1 - 2 * (x * x + y * y)) * s[2]), 0,
                        Narrow(t[0]), Narrow(t[1]), Narrow(t[2]), 1};
    return Mirrored(m);
  }

  // The node tree, parents before children, checked to be a tree.
  // Translation, rotation and scale of an affine matrix.
  static void Decompose(const ModelMatrix& m, ModelNode& out) {
    out.translation = {m[12], m[13], m[14]};
    Vec3 axis[3];
    for (int c = 0; c < 3; ++c) {
      axis[c] = {m[c * 4], m[c * 4 + 1], m[c * 4 + 2]};
      out.scale[c] = axis[c].Length();
      // An axis scaled to nothing is left undivided, since a division by zero would turn the
      // rotation into NaN.
      if (out.scale[c] > 1e-12f) axis[c] = axis[c] / out.scale[c];
    }
    // Putting the negative sign on x is enough, as the rotation takes up the rest: a flip of y,
    // diag(1, -1, 1), comes out as scale (-1, 1, 1) with a half turn about z.
    if (Dot(Cross(axis[0], axis[1]), axis[2]) < 0) {  // a mirroring matrix: one negative scale
      out.scale.x = -out.scale.x;
      axis[0] = axis[0] * -1.0f;
    }
    // The rotation matrix's quaternion (Shepperd's method), columns axis[0..2].
    const float r00 = axis[0].x, r11 = axis[1].y, r22 = axis[2].z, trace = r00 + r11 + r22;
    Quat q;
    // The branches choose the largest of the four quaternion parts to divide by, which keeps the
    // divisor away from zero. The identity has trace 3, so k is 0.25 and w is 1. A half turn about
    // x has trace -1 and takes the next branch, where k is 4 and x is 1.
    if (trace > 0) {
      const float k = 0.5f / std::sqrt(trace + 1);
      q = {(axis[1].z - axis[2].y) * k, (axis[2].x - axis[0].z) * k, (axis[0].y - axis[1].x) * k, 0.25f / k};
    } else if (r00 > r11 && r00 > r22) {
      const float k = 2 * std::sqrt(std::max(1 + r00 - r11 - r22, 1e-12f));
      q = {0.25f * k, (axis[1].x + axis[0].y) / k, (axis[2].x + axis[0].z) / k, (axis[1].z - axis[2].y) / k};
    } else if (r11 > r22) {
      const float k = 2 * std::sqrt(std::max(1 + r11 - r00 - r22, 1e-12f));
      q = {(axis[1].x + axis[0].y) / k, 0.25f * k, (axis[2].y + axis[1].z) / k, (axis[2].x - axis[0].z) / k};
    } else {
      const float k = 2 * std::sqrt(std::max(1 + r22 - r00 - r11, 1e-12f));
      q = {(axis[2].x + axis[0].z) / k, (axis[2].y + axis[1].z) / k, 0.25f * k, (axis[0].y - axis[1].x) / k};
    }
    // Matrices with infinite or NaN entries end up here as a non-finite sum and get the default
    // rotation.
    out.rotation = std::isfinite(q.x + q.y + q.z + q.w) ? q.Normalized() : Quat{};
  }

  // Builds model.nodes from the chosen scene, parents before their children, and records in
  // placed_ where each glTF node went. The links are checked over all nodes first, also those
  // outside the scene, so the placing loop cannot run for ever.
  void ReadNodes(Model& model) {
    const size_t count = gltf_.nodes.size();
    if (count > kMaxNodes) Fail("{} nodes, more than the {} a model may have", count, kMaxNodes);
    std::vector<int> parent(count, -1);
    for (size_t i = 0; i < count; ++i)
      for (int child : gltf_.nodes[i].children) {
        if (child < 0 || static_cast<size_t>(child) >= count) Fail("node {} has child {}, which does not exist", i, child);
        if (static_cast<size_t>(child) == i) Fail("node {} is its own child: a cycle", i);
        // Also catches a node that lists the same child twice.
        if (parent[size_t(child)] >= 0) Fail("node {} is a child of both node {} and node {}", child, parent[size_t(child)], i);
        parent[size_t(child)] = static_cast<int>(i);
      }
    // With one parent each, a node whose chain of parents never ends sits on a cycle.
    std::vector<uint8_t> state(count, 0);  // 0 unseen, 1 on this walk, 2 ends at a root
    for (size_t start = 0; start < count; ++start) {
      int n = static_cast<int>(start);
      // Walks up until it passes a root, meets a node known to end at one, or returns to a node of
      // this same walk.
      while (n >= 0 && state[size_t(n)] == 0) {
        state[size_t(n)] = 1;
        n = parent[size_t(n)];
      }
      if (n >= 0 && state[size_t(n)] == 1) Fail("node {} is its own ancestor: a cycle", n);
      // Turns this walk's marks from 1 to 2, so a 1 met later can only come from the later walk
      // itself. It also means each node is walked over once, however many starting nodes lie below
      // it.
      for (n = static_cast<int>(start); n >= 0 && state[size_t(n)] == 1; n = parent[size_t(n)]) state[size_t(n)] = 2;
    }

    std::vector<int> roots;
    if (gltf_.scenes.empty()) {
      for (size_t i = 0; i < count; ++i)
        if (parent[i] < 0) roots.push_back(static_cast<int>(i));
    } else {
      // A file that has scenes but names no default gets its first one.
      const int scene = gltf_.defaultScene >= 0 ? gltf_.defaultScene : 0;
      if (static_cast<size_t>(scene) >= gltf_.scenes.size()) Fail("the default scene {} does not exist", scene);
      roots = gltf_.scenes[size_t(scene)].nodes;
      for (int r : roots) {
        if (r < 0 || static_cast<size_t>(r) >= count) Fail("scene {} has node {}, which does not exist", scene, r);
        // Such a node would be placed both as a root and under its parent.
        if (parent[size_t(r)] >= 0) Fail("node {} is in scene {} and a child of node {}", r, scene, parent[size_t(r)]);
      }
    }

    // Kept in a member because ReadSkin and ReadClips translate their node numbers through it.
    // Nodes that are not reached from the scene stay at -1.
    std::vector<int>& placed = placed_;
    placed.assign(count, -1);
    std::vector<std::pair<int, int>> stack;  // glTF node, its parent in model.nodes
    // Pushed in reverse so that they are popped in the file's order. An explicit stack also keeps
    // a long chain of nodes from using up the call stack.
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) stack.emplace_back(*r, -1);
    while (!stack.empty()) {
      const auto [index, parentIndex] = stack.back();
      stack.pop_back();
      // Each node has one parent at most and roots have none, so this happens only when the scene
      // lists the same root twice.
      if (placed[size_t(index)] >= 0) Fail("node {} is in the scene twice", index);
      const tinygltf::Node& n = gltf_.nodes[size_t(index)];
      if (n.mesh < -1 || n.mesh >= static_cast<int>(gltf_.meshes.size()))
        Fail("node {} refers to mesh {}, which does not exist", index, n.mesh);
      ModelNode out;
      out.name = n.name;
      out.parent = parentIndex;
      out.mesh = n.mesh;
      out.local = LocalMatrix(n, size_t(index), out);
      // The parent was pushed to model.nodes before its children went onto the stack, so its world
      // matrix is final and its index is lower than the child's.
      out.world = parentIndex < 0 ? out.local : Multiply(model.nodes[size_t(parentIndex)].world, out.local);
      placed[size_t(index)] = static_cast<int>(model.nodes.size());
      model.nodes.push_back(std::move(out));
      for (auto c = n.children.rbegin(); c != n.children.rend(); ++c) stack.emplace_back(*c, placed[size_t(index)]);
    }
  }

  // ---- the skin ----

  void ReadSkin(Model& model) {
    if (gltf_.skins.empty()) {
      model.skinWeights.clear();  // weights without a skin move nothing
      return;
    }
    if (gltf_.skins.size() > 1) Fail("{} skins; a model may have one", gltf_.skins.size());
    const tinygltf::Skin& skin = gltf_.skins[0];
    if (skin.joints.empty()) Fail("skin 0 has no joints");
    if (skin.joints.size() > size_t(kMaxJoints))
      Fail("skin 0 has {} joints, more than the {} a skin may have", skin.joints.size(), kMaxJoints);
    // The file's order is kept: a vertex's joint number indexes skin.joints, inverseBind and
    // restPalette alike.
    for (int j : skin.joints) {
      if (j < 0 || size_t(j) >= placed_.size()) Fail("skin 0 has joint node {}, which does not exist", j);
      if (placed_[size_t(j)] < 0) Fail("skin 0 has joint node {}, which is not in the scene", j);
      model.skin.joints.push_back(placed_[size_t(j)]);
    }
    const size_t joints = skin.joints.size();
    // Identity matrices stand in when the file gives no inverse bind matrices.
    model.skin.inverseBind.assign(joints, ModelMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    if (skin.inverseBindMatrices >= 0) {
      // With `joints` as the largest count, surplus matrices are refused inside Accessor and
      // missing ones by the comparison below.
      const Elements m = Accessor(skin.inverseBindMatrices, TINYGLTF_TYPE_MAT4, joints, "skin 0 inverse bind matrices");
      if (m.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) Fail("skin 0's inverse bind matrices are not floats");
      if (m.count != joints) Fail("skin 0 has {} inverse bind matrices for {} joints", m.count, joints);
      for (size_t j = 0; j < joints; ++j) {
        ModelMatrix& out = model.skin.inverseBind[j];
        ReadFloats(m, j, out.data());
        for (float f : out)
          if (!std::isfinite(f)) Fail("skin 0's inverse bind matrix {} is not finite", j);
        // The node matrices are mirrored too. In a product of two mirrored matrices the inner
        // mirrors cancel, so each palette entry is the mirrored form of the glTF one.
        out = Mirrored(out);
      }
    }
    // Takes a vertex from bind space to where the joint stands in the file's node pose. Where the
    // inverse bind matrix is the exact inverse of the joint's world matrix, the entry is the
    // identity and the vertex does not move.
    for (size_t j = 0; j < joints; ++j)
      model.skin.restPalette.push_back(Multiply(model.nodes[size_t(model.skin.joints[j])].world, model.skin.inverseBind[j]));
    // Joint numbers start at 0, so a highest joint of 63 needs 64 joints. Without weighted
    // vertices maxJoint_ is -1 and passes.
    if (maxJoint_ >= int(joints)) Fail("a vertex weights joint {}, but skin 0 has {} joints", maxJoint_, joints);
    // A weighted mesh is skinned where a node draws it with the skin.
    for (const tinygltf::Node& n : gltf_.nodes) {
      if (n.skin < -1 || n.skin >= int(gltf_.skins.size())) Fail("node '{}' refers to skin {}, which does not exist", n.name, n.skin);
      // The flag belongs to the mesh, not the node: one node drawing it with the skin marks it for
      // all nodes that use it.
      if (n.skin >= 0 && n.mesh >= 0 && std::find(weightedMeshes_.begin(), weightedMeshes_.end(), size_t(n.mesh)) != weightedMeshes_.end())
        model.meshes[size_t(n.mesh)].skinned = true;
    }
    if (!model.skinWeights.empty()) model.skinWeights.resize(model.vertices.size());
  }

  // ---- clips ----

  void ReadClips(Model& model) {
    // Gives each animation one clip in the file's order, with key values turned into the engine's
    // axes. Channels with identical key times share one array, and channels whose value does not
    // change shrink to a single key.
    if (gltf_.animations.size() > kMaxClips)
      Fail("{} animations, more than the {} a model may have", gltf_.animations.size(), kMaxClips);
    size_t keys = 0;
    for (size_t a = 0; a < gltf_.animations.size(); ++a) {
      const tinygltf::Animation& anim = gltf_.animations[a];
      const std::string name = anim.name.empty() ? fmt::format("animation {}", a) : "animation '" + anim.name + "'";
      if (anim.channels.size() > kMaxChannels)
        Fail("{} has {} channels, more than the {} a clip may have", name, anim.channels.size(), kMaxChannels);
      ModelClip clip;
      clip.name = anim.name;
      for (size_t c = 0; c < anim.channels.size(); ++c) {
        const tinygltf::AnimationChannel& ch = anim.channels[c];
        const std::string user = fmt::format("{} channel {}", name, c);
        ModelChannel out;
        if (ch.target_path == "translation") out.path = ClipPath::Translation;
        else if (ch.target_path == "rotation") out.path = ClipPath::Rotation;
        else if (ch.target_path == "scale") out.path = ClipPath::Scale;
        else if (ch.target_path == "weights") continue;  // morph targets are not drawn
        else Fail("{} animates '{}', which is not a node property", user, ch.target_path);
        // A channel needs a node that the model has, so one aimed at a node outside the scene is
        // refused, not dropped.
        if (ch.target_node < 0 || size_t(ch.target_node) >= placed_.size() || placed_[size_t(ch.target_node)] < 0)
          Fail("{} animates node {}, which is not in the scene", user, ch.target_node);
        out.node = placed_[size_t(ch.target_node)];
        if (ch.sampler < 0 || size_t(ch.sampler) >= anim.samplers.size()) Fail("{} has sampler {}, which does not exist", user, ch.sampler);
        const tinygltf::AnimationSampler& sampler = anim.samplers[size_t(ch.sampler)];
        if (sampler.interpolation.empty() || sampler.interpolation == "LINEAR") out.interpolation = ClipInterpolation::Linear;
        else if (sampler.interpolation == "STEP") out.interpolation = ClipInterpolation::Step;
        else if (sampler.interpolation == "CUBICSPLINE") Fail("{} is CUBICSPLINE, which is not read: export it as LINEAR", user);
        else Fail("{} has the unknown interpolation '{}'", user, sampler.interpolation);

        const Elements times = Accessor(sampler.input, TINYGLTF_TYPE_SCALAR, kMaxKeys, user + " times");
        if (times.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) Fail("{}: its key times are not floats", user);
        const bool rotation = out.path == ClipPath::Rotation;
        const int width = rotation ? 4 : 3;
        const Elements values = Accessor(sampler.output, rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, kMaxKeys, user + " values");
        // Rotation parts lie within -1..1, which normalized integers can hold; translations and
        // scales have no such range and must be floats.
        if (values.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !(rotation && values.normalized))
          Fail("{}: its values are neither floats nor normalized rotations", user);
        if (times.count == 0) Fail("{} has no keys", user);
        if (values.count != times.count) Fail("{} has {} key times and {} values", user, times.count, values.count);
        // Counted per channel, before the sharing and shortening below: ten channels using the
        // same 100 key times count as 1000 keys.
        keys += times.count;
        if (keys > kMaxKeys) Fail("more than {} animation keys in the model", kMaxKeys);
        std::vector<float> keyTimes(times.count);
        out.values.resize(times.count * size_t(width));
        for (size_t k = 0; k < times.count; ++k) {
          ReadFloats(times, k, &keyTimes[k]);
          // Times may repeat but not fall, so the last key is the latest one. NaN and infinity are
          // refused by the first test.
          if (!std::isfinite(keyTimes[k]) || keyTimes[k] < 0 || (k > 0 && keyTimes[k] < keyTimes[k - 1]))
            Fail("{}: key {} is at time {}, not a time after the key before", user, k, keyTimes[k]);
          float* v = &out.values[k * size_t(width)];
          ReadFloats(values, k, v);
          for (int i = 0; i < width; ++i)
            if (!std::isfinite(v[i])) Fail("{}: key {} is not a number", user, k);
          // The same mirroring as in LocalMatrix: y and z of a rotation, x of a translation.
          // Scales pass unchanged.
          if (rotation) {
            v[1] = -v[1];
            v[2] = -v[2];
          } else if (out.path == ClipPath::Translation) {
            v[0] = -v[0];
          }
        }
        // Has to be taken before the keys are cut to one below, or a clip in which nothing moves
        // would lose its length.
        clip.duration = std::max(clip.duration, keyTimes.back());
        // A bone the clip holds still (most fingers, most clips) keeps one key: nothing to blend.
        bool still = true;
        // Compares each key with the first one exactly, so even the smallest change keeps the
        // whole channel.
        for (size_t k = 1; k < times.count && still; ++k)
          still = std::equal(out.values.begin(), out.values.begin() + width, out.values.begin() + long(k) * width);
        if (still) {
          keyTimes.resize(1);
          out.values.resize(size_t(width));
        }
        // Looks for an array with exactly the same times in this clip. Channels exported together
        // often match, and then store only an index.
        auto same = std::find(clip.keyTimes.begin(), clip.keyTimes.end(), keyTimes);
        // When nothing was found, `same` is the end, so this is already the index that the
        // push_back below fills.
        out.times = uint32_t(same - clip.keyTimes.begin());
        if (same == clip.keyTimes.end()) clip.keyTimes.push_back(std::move(keyTimes));
        clip.channels.push_back(std::move(out));
      }
      // Both extras are optional; one that is absent leaves the clip's default in place.
      if (anim.extras.IsObject()) {
        if (anim.extras.Has("loop")) {
          const tinygltf::Value& loop = anim.extras.Get("loop");
          if (!loop.IsBool()) Fail("{}: extras loop is not true or false", name);
          clip.loop = loop.Get<bool>();
        }
        if (anim.extras.Has("groundSpeed")) {
          const tinygltf::Value& speed = anim.extras.Get("groundSpeed");
          // The comparison is negated so that NaN is refused together with negative speeds.
          if (!speed.IsNumber() || !(speed.GetNumberAsDouble() >= 0) || !std::isfinite(speed.GetNumberAsDouble()))
            Fail("{}: extras groundSpeed is not a speed", name);
          clip.groundSpeed = Narrow(speed.GetNumberAsDouble());
        }
      }
      model.clips.push_back(std::move(clip));
    }
  }

  std::string path_;
  // Only looked up during the read; Read adds to it at the very end.
  ImageTable& images_;
  fs::path root_;
  // Spans and Elements point into its buffers, so these must not change once Parse is done.
  tinygltf::Model gltf_;
  std::vector<ImageId> imageIds_;  // per glTF image
  std::vector<ModelImage> added_;  // decoded here, ids following the table's
  std::unordered_map<std::string, ImageId> addedByPath_;
  std::string warnings_;       // the glTF reader's, told once the model has been read
  std::string callbackError_;  // the first failure inside an image callback, already naming the model
  std::string outsideFile_;    // the first file the glTF reader looked for outside the assets folder
  std::vector<int> placed_;    // glTF node -> index in the model's nodes, -1 when not in the scene
  std::unordered_set<const ModelMesh*> meshWeighted_;  // the mesh being read has weighted primitives
  std::vector<size_t> weightedMeshes_;                 // glTF meshes with weighted primitives
  int maxJoint_ = -1;                                  // the highest joint a vertex weights
  bool weighted_ = false;                              // skinWeights runs beside the vertices
};

}  // namespace

Model ReadGltf(const std::string& path, ImageTable& images) {
  const std::string normal = NormalAssetPath(path);
  // The bytes are a temporary that lives until the whole expression ends, so the span Read works
  // on stays valid throughout.
  return Reader(normal, images).Read(ReadAssetFile(normal));
}

// For bytes the caller already holds. `path` is still needed: it is the base for relative uris and
// the name in error messages, and it must pass the same checks.
Model ReadGltf(const std::string& path, std::span<const uint8_t> bytes, ImageTable& images) {
  return Reader(NormalAssetPath(path), images).Read(bytes);
}

}  // namespace wm
