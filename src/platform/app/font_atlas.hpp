#pragma once
// The window's fonts: a Latin face that carries Vietnamese diacritics, merged with
// a CJK face for Japanese, both from the system's font packages. Only the CJK
// characters that occur in `sampleText` (the term tables' texts) are baked, which
// keeps the atlas small; Latin and Vietnamese ranges are baked whole.
//
// Limits and quirks:
// - Missing font files fall back to the built-in font (Latin only), with a warning.
// - One size is baked (kBakedPixels); labels of other sizes are scaled from it.
#include <string>

struct ImFont;
struct ImDrawList;

namespace wm {

struct Color;

class FontAtlas {
 public:
  static constexpr float kBakedPixels = 36;
  // Inside a live ImGui context, before the first frame. Returns whether the
  // system fonts were found.
  static bool Load(const std::string& sampleText);

  // The largest size, at most `size` and not below half of it, at which `text`
  // wrapped to `width` fits `height`; wrapping breaks between words, or between
  // characters in text without spaces.
  static float FitSize(ImFont* font, float size, float width, float height, const char* text);
  struct Extent {
    float x0, y0, x1, y1;
  };
  // Draws `text` centred in the box, wrapped and shrunk by FitSize; returns what it covers.
  static Extent DrawFitted(ImDrawList* draw, ImFont* font, float size, float x0, float y0, float x1, float y1,
                         unsigned int color, const char* text);
};

}  // namespace wm
