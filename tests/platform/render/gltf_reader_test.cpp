// Reading glTF models: a small model written here is read back in the engine's axes, and broken
// files are refused with the file and the fault named, leaving nothing behind.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/content_error.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/render/glb_bytes.hpp"
#include "platform/render/gltf_reader.hpp"
#include "platform/render/model_library.hpp"

namespace wm::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Builds a small glTF model in memory, writes it into a temporary assets folder and reads it back
// through ReadGltf and ModelLibrary. GltfWriter gathers the JSON document and its buffer,
// QuadModel fills them with two meshes under a turned root, and the fixture supplies the folder
// and the image files that the model names. The first tests compare what was read with values
// worked out by hand; the last one spoils a fresh copy of the model in one way per case and checks
// the error. The asset folder and the model library are global state, so the fixture sets them up
// and puts them back around each test.
constexpr int kFloat = 5126, kUShort = 5123;

// A glTF document and its one binary buffer, written by hand.
struct GltfWriter {
  // The braces follow nlohmann's rule: a list whose elements are all pairs starting with a string
  // becomes an object, and other lists become arrays. Hence the extra pair of braces below
  // wherever an array of one object is meant.
  Json doc = {{"asset", {{"version", "2.0"}}}};
  std::vector<uint8_t> bin;

  // Returns the index of the new view, which is what an accessor stores. Padding goes in before
  // the offset is taken, so it belongs to no view and the data starts on a multiple of four, as
  // float components need.
  int View(const void* data, size_t size) {
    while (bin.size() % 4) bin.push_back(0);
    const size_t offset = bin.size();
    bin.insert(bin.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    // On first use the key holds null, which push_back turns into an array.
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}});
    return static_cast<int>(doc["bufferViews"].size()) - 1;
  }
  template <typename T>
  int Accessor(const std::vector<T>& values, int componentType, const char* type, int perElement) {
    // One view is made per accessor, so both have the same index. The broken cases rely on this
    // when they pair accessor 0 with buffer view 0.
    const int view = View(values.data(), values.size() * sizeof(T));
    doc["accessors"].push_back({{"bufferView", view}, {"componentType", componentType},
                                {"count", values.size() / perElement}, {"type", type}});
    return static_cast<int>(doc["accessors"].size()) - 1;
  }

  // GlbBytes takes copies, so the document and the buffer stay unpadded and can be changed and
  // written again.
  std::vector<uint8_t> Glb() { return GlbBytes(doc, bin); }
  std::string Gltf(const std::string& binUri) const {
    // Works on a copy, so the uri of the separate buffer file never gets into the document that
    // Glb() writes.
    Json d = doc;
    d["buffers"] = Json::array({{{"byteLength", bin.size()}, {"uri", binUri}}});
    return d.dump();
  }
};

// Two meshes under a turned root, listed children first:
//   node 0 "Lamp": mesh 0, a quad (indexed, normals, tangents, two UV sets, a lightmap) one
//                  forward of its parent;
//   node 1 "Bed":  the scene's root, one right and a quarter turn about Y, parent of 0 and 2;
//   node 2 "Shade": mesh 1, one triangle in glTF's YZ plane without normals or indices.
// Material 0 names the same texture file twice, spelled two ways.
struct QuadModel {
  GltfWriter w;
  size_t indexBytes = 0;  // where the index data starts in the buffer

  QuadModel() {
    const int pos = w.Accessor<float>({1, 0, 3, 2, 0, 3, 2, 1, 3, 1, 1, 3}, kFloat, "VEC3", 3);
    const int nrm = w.Accessor<float>({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, kFloat, "VEC3", 3);
    const int tan = w.Accessor<float>({1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1}, kFloat, "VEC4", 4);
    const int uv0 = w.Accessor<float>({0, 0, 1, 0, 1, 1, 0, 1}, kFloat, "VEC2", 2);
    const int uv1 = w.Accessor<float>({0.5f, 0.5f, 1, 0.5f, 1, 1, 0.5f, 1}, kFloat, "VEC2", 2);
    // Taken before the accessor is added. The five float accessors fill 48 + 48 + 64 + 32 + 32 =
    // 224 bytes, a multiple of four, so View adds no padding and the first index really starts
    // here.
    indexBytes = w.bin.size();
    const int idx = w.Accessor<uint16_t>({0, 1, 2, 0, 2, 3}, kUShort, "SCALAR", 1);
    // The edges (0,1,0) and (0,0,1) have the cross product (1,0,0), so the triangle faces glTF +X.
    // The reader must find that normal by itself.
    const int tri = w.Accessor<float>({0, 0, 0, 0, 1, 0, 0, 0, 1}, kFloat, "VEC3", 3);
    w.doc["meshes"] = {
        {{"name", "Quad"},
         {"primitives", {{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"TANGENT", tan}, {"TEXCOORD_0", uv0},
                                          {"TEXCOORD_1", uv1}}},
                          {"indices", idx}, {"material", 0}}}},
         {"extras", {{"lightmap", "Quad_light.png"}, {"lightmapScale", 2}}}},
        {{"name", "Tri"}, {"primitives", {{{"attributes", {{"POSITION", tri}}}}}}}};
    w.doc["materials"] = {{{"name", "Wood"},
                           {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}, {"metallicFactor", 0.25},
                                                     {"baseColorFactor", {1, 0.5, 0.25, 1}}}},
                           {"normalTexture", {{"index", 1}}},
                           {"emissiveFactor", {1, 1, 0}},
                           {"alphaMode", "MASK"},
                           {"doubleSided", true}}};
    w.doc["textures"] = {{{"source", 0}}, {{"source", 1}}};
    // %2E is an escaped dot and "./" adds nothing, so both names come down to textures/Wood.png.
    w.doc["images"] = {{{"uri", "../textures/Wood.png"}}, {{"uri", "../textures/./Wood%2Epng"}}};
    // glTF stores a rotation as x, y, z, w. The sine and cosine of 45 degrees are both the root of
    // one half, which makes a turn of 90 degrees about Y.
    const double s = std::sqrt(0.5);
    w.doc["nodes"] = {{{"name", "Lamp"}, {"mesh", 0}, {"translation", {0, 0, 1}}},
                      {{"name", "Bed"}, {"children", {0, 2}}, {"translation", {1, 0, 0}}, {"rotation", {0, s, 0, s}}},
                      {{"name", "Shade"}, {"mesh", 1}}};
    // Only the root is named; nodes 0 and 2 are reached as its children.
    w.doc["scenes"] = {{{"nodes", {1}}}};
    w.doc["scene"] = 0;
  }
};

// Takes tightly packed RGBA rows, width * height * 4 bytes in all.
std::vector<uint8_t> Png(int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> out;
  // The callback appends, so it doesn't matter in how many pieces the PNG arrives. It captures
  // nothing because stb takes a plain function pointer; the vector travels as the context.
  stbi_write_png_to_func([](void* c, void* d, int n) {
    auto* o = static_cast<std::vector<uint8_t>*>(c);
    o->insert(o->end(), static_cast<uint8_t*>(d), static_cast<uint8_t*>(d) + n);
  }, &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

// Only a PNG's signature and header: the size it claims is all a reader may look at.
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height) {
  // The 13 is the length of the header's data: four bytes each for width and height, then five
  // single bytes.
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // PNG numbers are big-endian, highest byte first: 16384 becomes 00 00 40 00.
  for (uint32_t v : {width, height})
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
  for (uint8_t b : {8, 6, 0, 0, 0, 0, 0, 0, 0}) out.push_back(b);  // depth, RGBA, methods, CRC
  return out;
}

class GltfReaderTest : public ::testing::Test {
 public:
  void SetUp() override {
    static int counter = 0;
    // The process id keeps test runs side by side apart, the counter the tests within one process.
    root = fs::temp_directory_path() / ("wm_gltf_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(root / "assets/models");
    fs::create_directories(root / "assets/textures");
    previous = AssetFolder::Path();
    AssetFolder::Set((root / "assets").string());
    Write("textures/Wood.png", Png(2, 1, {255, 0, 0, 255, 0, 255, 0, 128}));
    Write("models/Quad_light.png", Png(1, 1, {10, 20, 30, 40}));
    // Tests reuse paths such as models/Quad.glb, so a model kept from an earlier folder would be
    // taken for this one.
    ModelLibrary::Clear();
  }
  void TearDown() override {
    ModelLibrary::Clear();
    AssetFolder::Set(previous);
    fs::remove_all(root);
  }
  void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary: it is closed at the end of the statement, and the file can be
    // read as soon as this returns.
    std::ofstream(root / "assets" / path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void Write(const std::string& path, const std::string& text) { Write(path, std::vector<uint8_t>(text.begin(), text.end())); }

  fs::path root;
  std::string previous;
};

TEST_F(GltfReaderTest, ReadsAModelIntoTheEnginesAxes) {
  QuadModel quad;
  Write("models/Quad.glb", quad.w.Glb());
  Write("models/Quad.gltf", quad.w.Gltf("Quad.bin"));
  Write("models/Quad.bin", quad.w.bin);
  for (const char* path : {"models/Quad.glb", "models/Quad.gltf"}) {
    SCOPED_TRACE(path);
    // A new table for each file, so the image count below starts from zero both times.
    ImageTable images;
    const Model m = ReadGltf(path, images);

    // parents before children, the child found by name and placed through the mirrored turn
    ASSERT_EQ(m.nodes.size(), 3u);
    EXPECT_EQ(m.nodes[0].name, "Bed");
    const int32_t lamp = m.FindNode("Lamp");
    // Lamp is node 0 in the file, but its parent has to come before it.
    ASSERT_EQ(lamp, 1);
    EXPECT_EQ(m.nodes[lamp].parent, 0);
    EXPECT_EQ(m.nodes[m.FindNode("Shade")].parent, 0);
    EXPECT_EQ(m.FindNode("Nobody"), -1);
    // Elements 12 and 14 are the x and z of the matrix's translation; glTF's x of 2 becomes -2.
    EXPECT_NEAR(m.nodes[lamp].world[12], -2, 1e-5);  // glTF (1,0,0) + turned (0,0,1) = (2,0,0)
    EXPECT_NEAR(m.nodes[lamp].world[14], 0, 1e-5);

    // x negated, tangent w flipped, each triangle turned round
    ASSERT_EQ(m.meshes.size(), 2u);
    const ModelPrimitive& p = m.meshes[0].primitives.at(0);
    EXPECT_EQ(m.vertices[p.firstIndex].position, (Vec3{-1, 0, 3}));
    EXPECT_EQ(m.vertices[0].normal, (Vec3{0, 0, 1}));
    // Negating x mirrors the tangent frame, so its handedness, kept in w, changes sign as well.
    EXPECT_EQ(std::vector<float>(m.vertices[0].tangent, m.vertices[0].tangent + 4), (std::vector<float>{-1, 0, 0, -1}));
    EXPECT_EQ(m.vertices[2].uv0, (Vec2{1, 1}));
    EXPECT_EQ(m.vertices[1].uv1, (Vec2{1, 0.5f}));
    // The mirror also reverses the winding. Swapping the last two corners restores it: 0, 1, 2
    // becomes 0, 2, 1.
    EXPECT_EQ(std::vector<uint32_t>(m.indices.begin(), m.indices.begin() + 6), (std::vector<uint32_t>{0, 2, 1, 0, 3, 2}));
    EXPECT_TRUE(p.hasUv1);
    EXPECT_EQ(p.bounds.min, (Vec3{-2, 0, 3}));
    EXPECT_EQ(p.bounds.max, (Vec3{-1, 1, 3}));

    // no normals: the triangle's own three vertices, facing glTF +X, which is engine -X
    const ModelPrimitive& t = m.meshes[1].primitives.at(0);
    EXPECT_FALSE(t.hasUv1);
    ASSERT_EQ(t.indexCount, 3u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(m.vertices[m.indices[t.firstIndex + i]].normal, (Vec3{-1, 0, 0}));

    // bounds in model space: the quad lands at glTF x = 5, z in [-2, -1]; the triangle beside
    EXPECT_EQ(m.bounds.min, (Vec3{-5, 0, -2}));
    // The triangle gives the upper x and z: turned and moved by its parent it spans glTF x from 1
    // to 2 at z = 0, which is engine x from -2 to -1.
    EXPECT_EQ(m.bounds.max, (Vec3{-1, 1, 0}));
    const ModelBounds lampBounds = m.NodeBounds(lamp);
    EXPECT_NEAR(lampBounds.min.x, -5, 1e-5);
    EXPECT_NEAR(lampBounds.max.x, -5, 1e-5);
    EXPECT_NEAR(lampBounds.min.z, -2, 1e-5);
    EXPECT_NEAR(lampBounds.max.z, -1, 1e-5);

    // one decoded texture for both spellings of its file, and the lightmap from the extras
    const ModelMaterial& wood = m.materials.at(0);
    EXPECT_EQ(wood.baseColorTexture, wood.normalTexture);
    EXPECT_EQ(wood.metallicRoughnessTexture, -1);
    EXPECT_EQ(wood.baseColor, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(wood.metallic, 0.25f);
    EXPECT_EQ(wood.emissive, (Vec3{1, 1, 0}));
    EXPECT_EQ(wood.alphaMode, AlphaMode::Mask);
    EXPECT_TRUE(wood.doubleSided);
    // The wood texture and the lightmap.
    ASSERT_EQ(images.Count(), 2);
    const ModelImage& texture = images.Get(wood.baseColorTexture);
    EXPECT_EQ(texture.path, "textures/Wood.png");
    EXPECT_EQ(texture.rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 128}));
    EXPECT_EQ(images.Get(m.meshes[0].lightmap).path, "models/Quad_light.png");
    EXPECT_FLOAT_EQ(m.meshes[0].lightmapScale, 2);
    EXPECT_EQ(m.meshes[1].lightmap, -1);
  }
}

// The names are resolved as paths, not through the folders on disk: "unmade/.." needs no
// folder "unmade".
TEST_F(GltfReaderTest, AModelInMemoryFindsItsFilesFromAFolderThatDoesNotExist) {
  QuadModel quad;
  // Two steps up from models/unmade lead to the assets folder itself, so the name becomes
  // textures/Wood.png.
  quad.w.doc["images"] = {{{"uri", "../../textures/Wood.png"}}, {{"uri", "../../textures/Wood.png"}}};
  quad.w.doc["meshes"][0]["extras"]["lightmap"] = "../Quad_light.png";
  const std::vector<uint8_t> glb = quad.w.Glb();
  ImageTable images;
  // The path given with the bytes only tells where relative names start; no file lies there.
  const Model m = ReadGltf("models/unmade/Quad.glb", glb, images);
  EXPECT_EQ(images.Get(m.materials[0].baseColorTexture).path, "textures/Wood.png");
  EXPECT_EQ(images.Get(m.meshes[0].lightmap).path, "models/Quad_light.png");
}

TEST_F(GltfReaderTest, TheLibraryReadsEachModelOnceAndSharesImageFilesBetweenModels) {
  QuadModel quad;
  Write("models/Quad.glb", quad.w.Glb());
  Write("models/Other.glb", quad.w.Glb());
  const auto a = ModelLibrary::Get("models/Quad.glb");
  // Another spelling of the path gives the same object, not an equal copy.
  EXPECT_EQ(ModelLibrary::Get("models/./Quad.glb"), a);
  EXPECT_EQ(ModelLibrary::ImageCount(), 2);
  const auto b = ModelLibrary::Get("models/Other.glb");
  EXPECT_NE(a, b);
  EXPECT_EQ(ModelLibrary::ImageCount(), 2);
  // The indices of two models can be compared because the library keeps one image table for them
  // all.
  EXPECT_EQ(b->materials[0].baseColorTexture, a->materials[0].baseColorTexture);
  EXPECT_EQ(ModelLibrary::Image(a->materials[0].baseColorTexture).width, 2);
  EXPECT_THROW(ModelLibrary::Get("models/Nowhere.glb"), ContentError);
}

struct BrokenCase {
  const char* name;
  // May change the files on disk, the model or the finished bytes. A change to the model counts
  // only after the bytes are rebuilt from it.
  std::function<void(GltfReaderTest&, QuadModel&, std::vector<uint8_t>& glb)> breakIt;
  const char* expected;  // in the message, after "models/Broken.glb: "
};

TEST_F(GltfReaderTest, BrokenFilesAreRefusedNamingTheFileAndTheFault) {
  const fs::path outside = root / "outside.png";  // a real image the reader must never open
  const std::vector<uint8_t> png = Png(1, 1, {0, 0, 0, 0});
  std::ofstream(outside, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  auto rebuild = [](QuadModel& q, std::vector<uint8_t>& glb) { glb = q.w.Glb(); };
  const std::vector<BrokenCase> cases = {
      {"missing model", [](auto& t, auto&, auto&) { fs::remove(t.root / "assets/models/Broken.glb"); }, "file not found"},
      {"truncated", [](auto&, auto&, auto& glb) { glb.resize(40); }, "truncated"},
      {"bad magic", [](auto&, auto&, auto& glb) { glb[0] = 'X'; }, "not a binary glTF file (bad magic)"},
      {"BIN chunk longer than the file",
       [](auto&, auto&, auto& glb) {
         // The file header takes 12 bytes, then come the JSON chunk's length and type, so its text
         // starts at 20 and the BIN chunk's length follows the text. Adding 8 to the low byte
         // turns 272 into 280.
         uint32_t jsonLength;
         std::memcpy(&jsonLength, &glb[12], 4);
         glb[20 + jsonLength] += 8;
       },
       "the BIN chunk runs past the end of the file"},
      {"index out of range",
       [&](auto&, auto& q, auto& glb) {
         // The low byte of the first 16-bit index; the high byte is already zero.
         q.w.bin[q.indexBytes] = 7;
         rebuild(q, glb);
       },
       "index 0 is 7, but there are 4 vertices"},
      {"accessor past its buffer view",
       [&](auto&, auto& q, auto& glb) {
         // Five VEC3 floats need 60 bytes, and the view has 48.
         q.w.doc["accessors"][0]["count"] = 5;
         rebuild(q, glb);
       },
       "accessor 0 reads past the end of buffer view 0"},
      {"buffer view past its buffer",
       [&](auto&, auto& q, auto& glb) {
         // The view starts at byte 48, and the whole buffer has 272.
         q.w.doc["bufferViews"][1]["byteLength"] = 4000;
         rebuild(q, glb);
       },
       "buffer view 1 reaches past the end of buffer 0"},
      {"node cycle",
       [&](auto&, auto& q, auto& glb) {
         // Bed already lists Lamp as a child, so the two now contain each other.
         q.w.doc["nodes"][0]["children"] = {1};
         rebuild(q, glb);
       },
       "a cycle"},
      {"missing mesh",
       [&](auto&, auto& q, auto& glb) {
         q.w.doc["nodes"][2]["mesh"] = 9;
         rebuild(q, glb);
       },
       "node 2 refers to mesh 9, which does not exist"},
      {"image too large",
       [&](auto& t, auto& q, auto& glb) {
         // No pixel data follows the header, so the size has to be refused from the header alone.
         // Decoded, it would take 1 GiB.
         t.Write("textures/Huge.png", PngHeader(16384, 16384));
         q.w.doc["images"][1]["uri"] = "../textures/Huge.png";
         rebuild(q, glb);
       },
       "image textures/Huge.png: 16384 × 16384 pixels"},
      {"damaged image",
       [&](auto& t, auto& q, auto& glb) {
         std::vector<uint8_t> png = Png(2, 2, std::vector<uint8_t>(16, 7));
         // Cuts off the 12-byte end chunk and the last 8 bytes of the image data chunk; the header
         // stays whole.
         png.resize(png.size() - 20);
         t.Write("textures/Cut.png", png);
         q.w.doc["images"][1]["uri"] = "../textures/Cut.png";
         rebuild(q, glb);
       },
       "image textures/Cut.png: damaged image"},
      {"image leaving the assets folder",
       [&](auto&, auto& q, auto& glb) {
         // From models/ this leads to the real file beside the assets folder, so the refusal
         // cannot come from a missing file.
         q.w.doc["images"][1]["uri"] = "../../outside.png";
         rebuild(q, glb);
       },
       "image ../../outside.png: leaves the assets folder"},
      {"image at an absolute path",
       [&](auto&, auto& q, auto& glb) {
         q.w.doc["images"][1]["uri"] = outside.string();
         rebuild(q, glb);
       },
       "an absolute path"},
      {"missing image file",
       [&](auto&, auto& q, auto& glb) {
         q.w.doc["images"][1]["uri"] = "../textures/Missing.png";
         rebuild(q, glb);
       },
       "image textures/Missing.png: file not found"},
      {"missing lightmap",
       [&](auto&, auto& q, auto& glb) {
         q.w.doc["meshes"][0]["extras"]["lightmap"] = "Dark.png";
         rebuild(q, glb);
       },
       "lightmap models/Dark.png: file not found"},
      {"model larger than a model may be",
       [](auto& t, auto&, auto&) { fs::resize_file(t.root / "assets/models/Broken.glb", (64 << 20) + 1); },
       "larger than the 64 MiB"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    QuadModel quad;
    std::vector<uint8_t> glb = quad.w.Glb();
    // Written whole first, so that the cases working on the file itself have one to remove or
    // resize.
    Write("models/Broken.glb", glb);
    c.breakIt(*this, quad, glb);
    // Stores bytes changed in memory, but neither brings back the removed model nor overwrites the
    // oversized one. The existence check comes first because file_size throws for a missing file.
    if (fs::exists(root / "assets/models/Broken.glb") && fs::file_size(root / "assets/models/Broken.glb") < (1 << 20))
      Write("models/Broken.glb", glb);
    ImageTable images;
    try {
      ReadGltf("models/Broken.glb", images);
      ADD_FAILURE() << "read without an error";
    } catch (const ContentError& e) {
      const std::string message = e.what();
      // rfind from position 0 finds the text only at the very start of the message.
      EXPECT_EQ(message.rfind("models/Broken.glb: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    // Several cases spoil image 1 while image 0 is good, so a texture already read must not stay
    // in the table either.
    EXPECT_EQ(images.Count(), 0) << "a model that failed left images behind";
  }
}

}  // namespace
}  // namespace wm::test
