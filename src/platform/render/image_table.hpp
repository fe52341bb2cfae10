#pragma once
// ImageTable: the decoded images models refer to by ImageId, one per file under the assets folder
// (an image stored inside a model file has no path and is never shared). References to an image
// stay valid while others are added.
#include <deque>
#include <string>
#include <unordered_map>

#include "platform/render/model.hpp"

namespace wm {

class ImageTable {
 public:
  // The image decoded from `path` (relative to the assets folder), or -1.
  ImageId Find(const std::string& path) const;
  // Takes `image` in; its id is the count before.
  ImageId Add(ModelImage image);
  // Throws std::out_of_range for an id the table does not hold.
  const ModelImage& Get(ImageId id) const;
  int Count() const { return static_cast<int>(images_.size()); }
  void Clear();

 private:
  std::deque<ModelImage> images_;
  std::unordered_map<std::string, ImageId> byPath_;
};

}  // namespace wm
