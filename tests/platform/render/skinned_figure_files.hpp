#pragma once
// A small skinned figure written by hand, for the reader's, the pose's and the playback tests:
//   node 0 "Body":  mesh 0 with skin 0, placed at (5, 5, 5), which a skinned mesh ignores;
//   node 1 "Hips":  joint 0, at glTF (0, 1, 0);   node 2 "Arm": joint 1, child of Hips, at glTF (1, 0, 0).
//   mesh 0: one triangle, glTF (0, 0.5, 0) on Hips, (1, 1, 0) on Arm, (2, 1, 0) half on each;
//           joints as unsigned bytes, weights as floats (or normalized shorts).
//   clips (times in seconds, glTF axes):
//     "Wave"  not looping: Arm turns about +Z from 0 at 0 s to 90° at 1 s (LINEAR);
//             Hips at (0, 1, 0) from 0 s, stepping to (0, 2, 0) at 2 s (STEP)
//     "Walk"  looping, groundSpeed 1.5: Hips at y 1 at 0 s, 1.2 at 0.5 s, 1 at 1 s (LINEAR)
//     "Idle"  looping: Hips held at (0, 1, 0) over 2 s
// Tests change `doc` and `bin` before Glb() to break it. Files() writes it into a temporary
// assets folder as models/Figure.glb.
#include <unistd.h>

#include <cmath>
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

struct SkinnedFigure {
  using Json = nlohmann::json;
  static constexpr int kFloat = 5126, kUByte = 5121, kUShort = 5123;
  static constexpr const char* kPath = "models/Figure.glb";

  Json doc = {{"asset", {{"version", "2.0"}}}};
  std::vector<uint8_t> bin;
  int weightsAccessor = -1;

  explicit SkinnedFigure(bool shortWeights = false) {
    const int pos = Accessor<float>({0, 0.5f, 0, 1, 1, 0, 2, 1, 0}, kFloat, "VEC3", 3);
    const int nrm = Accessor<float>({0, 0, 1, 0, 0, 1, 0, 0, 1}, kFloat, "VEC3", 3);
    const int joints = Accessor<uint8_t>({0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}, kUByte, "VEC4", 4);
    weightsAccessor = shortWeights ? Accessor<uint16_t>({65535, 0, 0, 0, 65535, 0, 0, 0, 32768, 32767, 0, 0}, kUShort, "VEC4", 4, true)
                                   : Accessor<float>({1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0}, kFloat, "VEC4", 4);
    const int ibm = Accessor<float>({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1,  //
                                     1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1},
                                    kFloat, "MAT4", 16);
    const float s = std::sqrt(0.5f);
    const int t01 = Accessor<float>({0, 1}, kFloat, "SCALAR", 1);
    const int armTurn = Accessor<float>({0, 0, 0, 1, 0, 0, s, s}, kFloat, "VEC4", 4);
    const int t02 = Accessor<float>({0, 2}, kFloat, "SCALAR", 1);
    const int hipsStep = Accessor<float>({0, 1, 0, 0, 2, 0}, kFloat, "VEC3", 3);
    const int t0051 = Accessor<float>({0, 0.5f, 1}, kFloat, "SCALAR", 1);
    const int hipsBob = Accessor<float>({0, 1, 0, 0, 1.2f, 0, 0, 1, 0}, kFloat, "VEC3", 3);
    const int hipsStill = Accessor<float>({0, 1, 0, 0, 1, 0}, kFloat, "VEC3", 3);
    doc["meshes"] = {{{"name", "Body"},
                      {"primitives", {{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"JOINTS_0", joints},
                                                       {"WEIGHTS_0", weightsAccessor}}}}}}}};
    doc["skins"] = {{{"joints", {1, 2}}, {"inverseBindMatrices", ibm}, {"skeleton", 1}}};
    doc["nodes"] = {{{"name", "Body"}, {"mesh", 0}, {"skin", 0}, {"translation", {5, 5, 5}}},
                    {{"name", "Hips"}, {"translation", {0, 1, 0}}, {"children", {2}}},
                    {{"name", "Arm"}, {"translation", {1, 0, 0}}}};
    doc["scenes"] = {{{"nodes", {0, 1}}}};
    doc["scene"] = 0;
    doc["animations"] = {
        {{"name", "Wave"},
         {"samplers", {{{"input", t01}, {"output", armTurn}}, {{"input", t02}, {"output", hipsStep}, {"interpolation", "STEP"}}}},
         {"channels", {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}},
                       {{"sampler", 1}, {"target", {{"node", 1}, {"path", "translation"}}}}}},
         {"extras", {{"loop", false}}}},
        {{"name", "Walk"},
         {"samplers", {{{"input", t0051}, {"output", hipsBob}, {"interpolation", "LINEAR"}}}},
         {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}}}},
         {"extras", {{"loop", true}, {"groundSpeed", 1.5}}}},
        {{"name", "Idle"},
         {"samplers", {{{"input", t02}, {"output", hipsStill}}}},
         {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}}}},
         {"extras", {{"loop", true}}}}};
  }

  template <typename T>
  int Accessor(const std::vector<T>& values, int componentType, const char* type, int perElement, bool normalized = false) {
    while (bin.size() % 4) bin.push_back(0);
    const size_t offset = bin.size();
    const auto* p = reinterpret_cast<const uint8_t*>(values.data());
    bin.insert(bin.end(), p, p + values.size() * sizeof(T));
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
    Json a = {{"bufferView", doc["bufferViews"].size() - 1}, {"componentType", componentType},
              {"count", values.size() / size_t(perElement)}, {"type", type}};
    if (normalized) a["normalized"] = true;
    doc["accessors"].push_back(a);
    return int(doc["accessors"].size()) - 1;
  }

  std::vector<uint8_t> Glb() const { return GlbBytes(doc, bin); }
};

// A temporary assets folder holding the figure as models/Figure.glb; restores the assets folder
// and forgets the model library's contents when it goes.
class SkinnedFigureFiles {
 public:
  explicit SkinnedFigureFiles(const SkinnedFigure& figure = SkinnedFigure()) {
    static int counter = 0;
    m_root = std::filesystem::temp_directory_path() /
             ("wm_figure_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(m_root / "models");
    m_previous = AssetFolder::Path();
    AssetFolder::Set(m_root.string());
    ModelLibrary::Clear();
    const std::vector<uint8_t> glb = figure.Glb();
    std::ofstream(m_root / SkinnedFigure::kPath, std::ios::binary).write(reinterpret_cast<const char*>(glb.data()), std::streamsize(glb.size()));
  }
  ~SkinnedFigureFiles() {
    ModelLibrary::Clear();
    AssetFolder::Set(m_previous);
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  SkinnedFigureFiles(const SkinnedFigureFiles&) = delete;
  SkinnedFigureFiles& operator=(const SkinnedFigureFiles&) = delete;

 private:
  std::filesystem::path m_root;
  std::string m_previous;
};

}  // namespace wm::test
