#pragma once
// Reads a glTF 2.0 model (.glb, or .gltf with its buffers beside it) into the engine's axes, as
// model.hpp describes. Every file it opens (the model, its buffers, its images, its lightmaps)
// lies inside the assets folder, every size is checked before the work it bounds, and whatever
// is wrong is a ContentError naming the model file (and the image file, when that is the one)
// and what is wrong, never a crash.
#include <cstdint>
#include <span>
#include <string>

#include "platform/render/image_table.hpp"
#include "platform/render/model.hpp"

namespace wm {

// The model at `path` (relative to the assets folder). Image files `images` already holds are
// shared; those decoded here are added only once the whole model has been read.
Model ReadGltf(const std::string& path, ImageTable& images);

// The same for a file's bytes already in memory: `path` names it in errors and is where its
// external buffers and images are looked for.
Model ReadGltf(const std::string& path, std::span<const uint8_t> bytes, ImageTable& images);

}  // namespace wm
