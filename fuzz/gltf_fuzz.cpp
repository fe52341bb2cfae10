// A model file: any bytes, read as a binary or a text glTF, become a model whose indices and
// node tree hold together, or a ContentError; never a crash.
#include "platform/core/content_error.hpp"
#include "platform/core/log.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/render/gltf_reader.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Engine layer only (no audio to quieten): the project's assets, so seeds reach real textures.
  wm::Log::SetConsoleLevel(wm::LogLevel::Error);
  wm::AssetFolder::Set(std::string(WM_SOURCE_DIR) + "/assets");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wm::ImageTable images;
  wm::Model model;
  try {
    // A .gltf name: the bytes' own magic decides binary or text, so both readers are reached.
    model = wm::ReadGltf("models/fuzz/input.gltf", std::span<const uint8_t>(data, size), images);
  } catch (const wm::ContentError&) {
    if (images.Count() != 0) __builtin_trap();  // a failed model leaves no images behind
    return 0;
  }
  for (uint32_t i : model.indices)
    if (i >= model.vertices.size()) __builtin_trap();
  for (const wm::ModelMesh& mesh : model.meshes)
    for (const wm::ModelPrimitive& p : mesh.primitives)
      if (uint64_t{p.firstIndex} + p.indexCount > model.indices.size() || p.indexCount % 3) __builtin_trap();
  for (size_t n = 0; n < model.nodes.size(); ++n)
    if (model.nodes[n].parent >= static_cast<int32_t>(n) ||
        model.nodes[n].mesh >= static_cast<int32_t>(model.meshes.size()))
      __builtin_trap();
  for (const wm::ModelMaterial& m : model.materials)
    for (wm::ImageId id : {m.baseColorTexture, m.normalTexture, m.metallicRoughnessTexture, m.emissiveTexture})
      if (id >= images.Count()) __builtin_trap();
  model.NodeBounds(-1);
  return 0;
}
