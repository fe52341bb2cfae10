#pragma once
// Decoding the images models use: PNG and JPEG to RGBA8, rows top first.
#include <cstdint>
#include <span>

#include "platform/render/model.hpp"

namespace wm {

// The longest side an image may have. The renderer's largest texture is 4096 px; a bigger
// header (a 16k × 16k texture is a gigabyte decoded) is refused before anything is decoded.
inline constexpr int kMaxImageSide = 4096;

// The image in `bytes` (path left empty). Throws ContentError saying what is wrong; the caller
// names the file.
ModelImage DecodeImage(std::span<const uint8_t> bytes);

}  // namespace wm
