/*
 * Keeps decoded images in order of arrival, an id being the position, with an index by path beside
 * them.
 */
#include "platform/render/image_table.hpp"

#include <stdexcept>

namespace wm {

ImageId ImageTable::Find(const std::string& path) const {
  if (path.empty()) return -1;
  auto it = byPath_.find(path);
  return it == byPath_.end() ? -1 : it->second;
}

ImageId ImageTable::Add(ModelImage image) {
  const auto id = static_cast<ImageId>(images_.size());
  // Comes before the move, which may empty image.path. A path already present keeps its first id.
  if (!image.path.empty()) byPath_.emplace(image.path, id);
  images_.push_back(std::move(image));
  return id;
}

const ModelImage& ImageTable::Get(ImageId id) const {
  if (id < 0 || static_cast<size_t>(id) >= images_.size())
    throw std::out_of_range("no model image " + std::to_string(id));
  return images_[static_cast<size_t>(id)];
}

void ImageTable::Clear() {
  images_.clear();
  byPath_.clear();
}

}  // namespace wm
