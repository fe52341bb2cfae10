#pragma once
// ModelLibrary: every model and image the renderer has read, by path under the assets folder,
// each read once and shared (a lazy process-wide instance). Reading happens on first use; a
// missing, damaged or oversized file, or a path that leaves the assets folder, is a ContentError
// that names the file and what is wrong, never a crash.
#include <memory>
#include <string>

#include "platform/render/model.hpp"

namespace wm {

class ModelLibrary {
 public:
  // The model at `path` ("models/furniture/Bed.glb"); throws ContentError.
  static std::shared_ptr<const Model> Get(const std::string& path);
  // An image a loaded model refers to.
  static const ModelImage& Image(ImageId id);
  static int ImageCount();
  // Forgets everything (tests; a renderer that goes keeps its own uploads).
  static void Clear();
};

}  // namespace wm
