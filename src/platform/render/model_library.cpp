/*
 * Caches models by normalised path in one process-wide table, together with the images they refer
 * to. A first request reads the file and later ones share the result. One mutex guards both
 * tables, so a slow read holds up every other call.
 */
#include "platform/render/model_library.hpp"

#include <mutex>
#include <unordered_map>

#include "platform/render/asset_file.hpp"
#include "platform/render/gltf_reader.hpp"
#include "platform/render/image_table.hpp"

namespace wm {
namespace {

struct Library {
  std::mutex mutex;  // reading happens under it too: a model is read once however many ask
  std::unordered_map<std::string, std::shared_ptr<const Model>> models;
  ImageTable images;
};

Library& Instance() {
  static Library library;
  return library;
}

}  // namespace

std::shared_ptr<const Model> ModelLibrary::Get(const std::string& path) {
  Library& library = Instance();
  const std::string key = NormalAssetPath(path);
  std::lock_guard lock(library.mutex);
  if (auto it = library.models.find(key); it != library.models.end()) return it->second;
  // If reading throws, nothing is cached under the key, and the next request tries the file again.
  auto model = std::make_shared<const Model>(ReadGltf(key, library.images));
  library.models.emplace(key, model);
  return model;
}

const ModelImage& ModelLibrary::Image(ImageId id) {
  Library& library = Instance();
  std::lock_guard lock(library.mutex);
  return library.images.Get(id);  // the table keeps its images in place as it grows
}

int ModelLibrary::ImageCount() {
  Library& library = Instance();
  std::lock_guard lock(library.mutex);
  return library.images.Count();
}

// Ends every reference Image has returned and restarts ids at 0, so a model still held elsewhere
// must not look up its old ids.
void ModelLibrary::Clear() {
  Library& library = Instance();
  std::lock_guard lock(library.mutex);
  library.models.clear();
  library.images.Clear();
}

}  // namespace wm
