// A model file: any bytes, read as a binary or a text glTF, become a model whose indices and
// node tree hold together, or a ContentError; never a crash.
#include "platform/core/content_error.hpp"
#include "platform/core/log.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/render/gltf_reader.hpp"
#include "platform/render/skeleton_pose.hpp"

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
  // A skin and its clips hold together, and a pose sampled from them stays in bounds.
  const size_t joints = model.skin.joints.size();
  if (!model.skinWeights.empty() && (model.skinWeights.size() != model.vertices.size() || joints == 0)) __builtin_trap();
  for (const wm::ModelSkinWeights& w : model.skinWeights)
    for (uint16_t j : w.joints)
      if (j >= joints && joints) __builtin_trap();
  if (joints > size_t(wm::kMaxJoints) || model.skin.inverseBind.size() != joints || model.skin.restPalette.size() != joints)
    __builtin_trap();
  for (int32_t j : model.skin.joints)
    if (j < 0 || size_t(j) >= model.nodes.size()) __builtin_trap();
  for (const wm::ModelClip& clip : model.clips)
    for (const wm::ModelChannel& ch : clip.channels)
      if (ch.node < 0 || size_t(ch.node) >= model.nodes.size() || ch.times >= clip.keyTimes.size() ||
          clip.Times(ch).empty() || ch.values.size() != clip.Times(ch).size() * (ch.path == wm::ClipPath::Rotation ? 4 : 3))
        __builtin_trap();
  auto shared = std::make_shared<const wm::Model>(std::move(model));
  wm::SkeletonPose pose;
  pose.Bind(shared);
  for (const wm::ModelClip& clip : shared->clips) {
    pose.Apply(clip, clip.duration * 0.37f, 0.6f);
    pose.Apply(clip, -1.5f, 1);
  }
  pose.Finish();
  return 0;
}
