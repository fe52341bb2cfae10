#pragma once
// A temporary assets folder holding one small model written by hand, for the render list's and
// the renderer's tests: models/Quad.glb, a 2 × 2 m square in the model's XY plane facing -Z
// (towards an eye in front of it), one-sided, of one quad or a grid of them, with
//   node "Root" (translated +1 in the engine's X) and below it node "Panel" holding the mesh,
//   a base colour texture red on the left half and green on the right (as the eye sees it),
//   a lightmap on the second UV set (models/Quad_light.png, of one texel: `lightmapTexel`).
// Restores the assets folder and forgets the model library's contents when it goes.
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/data_folder.hpp"
#include "platform/render/glb_bytes.hpp"
#include "platform/render/model_library.hpp"

namespace wm::test {

class QuadModelFiles {
 public:
  // `cells`: the square is a grid of cells × cells quads (2 triangles each).
  explicit QuadModelFiles(std::array<uint8_t, 4> lightmapTexel = {255, 255, 255, 0}, int cells = 1) : m_cells(cells) {
    static int counter = 0;
    m_root = std::filesystem::temp_directory_path() /
             ("wm_quad_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(m_root / "models");
    m_previous = AssetFolder::Path();
    AssetFolder::Set(m_root.string());
    ModelLibrary::Clear();
    // U runs left to right as the eye sees the square: the first texel is its left half.
    std::vector<uint8_t> colour;  // eight texels, so filtering mixes the halves only at their seam
    for (int i = 0; i < 8; ++i) colour.insert(colour.end(), {uint8_t(i < 4 ? 220 : 40), uint8_t(i < 4 ? 40 : 220), 40, 255});
    WritePng("models/Quad_color.png", 8, 1, colour);
    WritePng("models/Quad_light.png", 1, 1, {lightmapTexel[0], lightmapTexel[1], lightmapTexel[2], lightmapTexel[3]});
    WriteGlb("models/Quad.glb");
  }
  ~QuadModelFiles() {
    ModelLibrary::Clear();
    AssetFolder::Set(m_previous);
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  QuadModelFiles(const QuadModelFiles&) = delete;
  QuadModelFiles& operator=(const QuadModelFiles&) = delete;

  static constexpr const char* kPath = "models/Quad.glb";

 private:
  void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(m_root / path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out;
    stbi_write_png_to_func([](void* c, void* d, int n) {
      auto* o = static_cast<std::vector<uint8_t>*>(c);
      o->insert(o->end(), static_cast<uint8_t*>(d), static_cast<uint8_t*>(d) + n);
    }, &out, w, h, 4, rgba.data(), w * 4);
    Write(path, out);
  }
  void WriteGlb(const std::string& path) {
    using Json = nlohmann::json;
    std::vector<uint8_t> bin;
    Json doc = {{"asset", {{"version", "2.0"}}}};
    auto accessor = [&](const std::vector<float>& v, const char* type, int per) {
      while (bin.size() % 4) bin.push_back(0);
      size_t offset = bin.size();
      const auto* p = reinterpret_cast<const uint8_t*>(v.data());
      bin.insert(bin.end(), p, p + v.size() * sizeof(float));
      doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", v.size() * sizeof(float)}});
      doc["accessors"].push_back({{"bufferView", doc["bufferViews"].size() - 1}, {"componentType", 5126},
                                  {"count", v.size() / size_t(per)}, {"type", type}});
      if (per == 3 && std::string(type) == "VEC3" && doc["accessors"].size() == 1) {
        doc["accessors"][0]["min"] = {-1, -1, 0};
        doc["accessors"][0]["max"] = {1, 1, 0};
      }
      return int(doc["accessors"].size()) - 1;
    };
    // A grid from glTF (1,-1) at the eye's bottom left to (-1,1) at its top right, each quad's
    // triangles counter-clockwise as the eye at -Z sees them.
    std::vector<float> p, n, t, uv;
    const int c = m_cells;
    for (int j = 0; j <= c; ++j)
      for (int i = 0; i <= c; ++i) {
        float u = float(i) / float(c), v = float(j) / float(c);
        p.insert(p.end(), {1 - 2 * u, -1 + 2 * v, 0});
        n.insert(n.end(), {0, 0, -1});
        t.insert(t.end(), {-1, 0, 0, 1});
        uv.insert(uv.end(), {u, 1 - v});
      }
    int pos = accessor(p, "VEC3", 3);
    int nrm = accessor(n, "VEC3", 3);
    int tan = accessor(t, "VEC4", 4);
    int uv0 = accessor(uv, "VEC2", 2);
    int uv1 = accessor(uv, "VEC2", 2);
    std::vector<uint16_t> idx;
    for (int j = 0; j < c; ++j)
      for (int i = 0; i < c; ++i) {
        uint16_t a = uint16_t(j * (c + 1) + i), b = uint16_t(a + 1), d = uint16_t(a + c + 1), e = uint16_t(d + 1);
        idx.insert(idx.end(), {a, b, e, a, e, d});
      }
    while (bin.size() % 4) bin.push_back(0);
    size_t offset = bin.size();
    const auto* ip = reinterpret_cast<const uint8_t*>(idx.data());
    bin.insert(bin.end(), ip, ip + idx.size() * 2);
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", idx.size() * 2}});
    doc["accessors"].push_back({{"bufferView", doc["bufferViews"].size() - 1}, {"componentType", 5123},
                                {"count", idx.size()}, {"type", "SCALAR"}});
    int indices = int(doc["accessors"].size()) - 1;
    doc["meshes"] = {{{"name", "Panel"},
                      {"primitives", {{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"TANGENT", tan},
                                                       {"TEXCOORD_0", uv0}, {"TEXCOORD_1", uv1}}},
                                        {"indices", indices}, {"material", 0}}}},
                      {"extras", {{"lightmap", "Quad_light.png"}, {"lightmapScale", 4}}}}};
    doc["materials"] = {{{"name", "Paint"}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
    doc["textures"] = {{{"source", 0}}};
    doc["images"] = {{{"uri", "Quad_color.png"}}};
    // glTF -1 in X is the engine's +1.
    doc["nodes"] = {{{"name", "Root"}, {"children", {1}}, {"translation", {-1, 0, 0}}}, {{"name", "Panel"}, {"mesh", 0}}};
    doc["scenes"] = {{{"nodes", {0}}}};
    doc["scene"] = 0;
    Write(path, GlbBytes(doc, bin));
  }

  int m_cells = 1;
  std::filesystem::path m_root;
  std::string m_previous;
};

}  // namespace wm::test
