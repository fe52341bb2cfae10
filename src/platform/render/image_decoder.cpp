/*
 * Turns the bytes of a PNG or JPEG into RGBA8 pixels through stb_image. The cheap tests come first
 * (signature, byte count, then the header's dimensions), so an oversized picture is refused before
 * its pixels are decoded. A failed test throws ContentError, and a ModelImage is built only after
 * the last one passes.
 */
#include "platform/render/image_decoder.hpp"

#include <climits>
#include <cstring>
#include <memory>

#include <fmt/format.h>
#include <stb/stb_image.h>

#include "platform/core/content_error.hpp"

namespace wm {
namespace {

bool StartsWith(std::span<const uint8_t> bytes, const char* magic, size_t n) {
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

}  // namespace

ModelImage DecodeImage(std::span<const uint8_t> bytes) {
  // Only the two formats the art pipeline writes reach the decoder: the others stb knows are
  // code no model needs.
  if (!StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8) && !StartsWith(bytes, "\xff\xd8\xff", 3))
    throw ContentError("not a PNG or JPEG image");
  // stb takes the length as an int, so a larger count would not survive the cast below.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) throw ContentError("image too large");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels))
    throw ContentError(fmt::format("damaged image ({})", stbi_failure_reason()));
  if (width <= 0 || height <= 0) throw ContentError("an image with no pixels");
  if (width > kMaxImageSide || height > kMaxImageSide)
    throw ContentError(fmt::format("{} × {} pixels, more than the {} a side may have", width, height, kMaxImageSide));

  // The final 4 asks for RGBA whatever the file holds; channels still reports the file's own
  // count, so it must not size the copy below.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data, length, &width, &height, &channels, 4),
                                                   stbi_image_free);
  if (!pixels) throw ContentError(fmt::format("damaged image ({})", stbi_failure_reason()));
  // The header was checked, but the decoder's own answer is what the buffer holds.
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
    throw ContentError("damaged image (its size changed while decoding)");
  ModelImage image;
  image.width = width;
  image.height = height;
  // Four bytes a pixel, multiplied as size_t: 4096 × 4096 gives 67,108,864 bytes.
  image.rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  return image;
}

}  // namespace wm
