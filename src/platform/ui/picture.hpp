#pragma once
// A generated picture: a 5x5 mirrored pattern in one colour on a plain ground
// (profile pictures). Shown by an Image whose `picture` is set.
#include <cstdint>
#include <memory>

namespace wm {

struct Picture {
  uint32_t pattern = 0;  // bit (row * 5 + column) set: foreground cell, row 0 at the top
  uint32_t color = 0;    // 0xRRGGBB foreground
  uint32_t ground = 0;   // 0xRRGGBB background
};
using PictureRef = std::shared_ptr<const Picture>;

}  // namespace wm
