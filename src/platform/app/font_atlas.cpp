/*
 * Builds one merged font from system files and lays out short labels with it. Load gathers the
 * glyph ranges and queues the faces on the ImGui atlas; its static range vectors are read later,
 * when the atlas is built. DrawFitted asks FitSize for a size, splits the text into lines at that
 * size, then centres the block and each line.
 */
#include "platform/app/font_atlas.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/core/log.hpp"

namespace wm {
namespace {

// Debian's fonts-dejavu-core and fonts-noto-cjk.
constexpr const char* kLatinFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
constexpr const char* kCjkFonts[] = {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"};
constexpr int kCjkJapaneseFace = 0;  // face 0 of the collection is the Japanese one
constexpr float kMinShrink = 0.5f;
constexpr float kCjkScale = 1.12f;

const char* FirstExisting(const char* const* paths, size_t count) {
  std::error_code ec;
  for (size_t i = 0; i < count; ++i)
    if (std::filesystem::exists(paths[i], ec)) return paths[i];
  return nullptr;
}

// Code points of the CJK blocks, where glyphs come from the second face.
bool IsCjk(ImWchar c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }

}  // namespace

bool FontAtlas::Load(const std::string& sampleText) {
  ImGuiIO& io = ImGui::GetIO();
  const char* latin = FirstExisting(kLatinFonts, std::size(kLatinFonts));
  const char* cjk = FirstExisting(kCjkFonts, std::size(kCjkFonts));
  if (!latin) {
    Log::Warn("No Latin system font found (install fonts-dejavu-core): the built-in font is used");
    return false;
  }
  // The vectors must outlive the atlas build, which happens at the first frame.
  static ImVector<ImWchar> latinRanges, cjkRanges;
  // BuildRanges appends to its output and ends it with a zero, so without this a second Load would
  // leave the old ranges in front and hide the new ones.
  latinRanges.clear();
  cjkRanges.clear();
  ImFontGlyphRangesBuilder latinBuilder, cjkBuilder;
  latinBuilder.AddRanges(io.Fonts->GetGlyphRangesDefault());
  latinBuilder.AddRanges(io.Fonts->GetGlyphRangesVietnamese());
  latinBuilder.AddText("…’“”–—•");
  latinBuilder.BuildRanges(&latinRanges);
  // Kana and CJK punctuation whole, ideographs as the tables use them.
  static const ImWchar kana[] = {0x3000, 0x30FF, 0};
  cjkBuilder.AddRanges(kana);
  ImVector<ImWchar> all;
  ImFontGlyphRangesBuilder sample;
  sample.AddText(sampleText.c_str());
  sample.BuildRanges(&all);
  // `all` holds inclusive first-last pairs ended by a zero. The counter is wider than a 16-bit
  // ImWchar, so a range that reaches 0xFFFF still ends the loop.
  for (int i = 0; i + 1 < all.Size && all[i] != 0; i += 2)
    for (unsigned c = all[i]; c <= all[i + 1]; ++c)
      if (IsCjk(static_cast<ImWchar>(c))) cjkBuilder.AddChar(static_cast<ImWchar>(c));
  cjkBuilder.BuildRanges(&cjkRanges);

  io.Fonts->Clear();
  ImFontConfig config;
  config.OversampleH = 2;
  io.Fonts->AddFontFromFileTTF(latin, kBakedPixels, &config, latinRanges.Data);
  if (cjk) {
    // Merge mode adds glyphs to the font added just before, so the Latin face has to come first.
    ImFontConfig merge;
    merge.MergeMode = true;
    merge.FontNo = kCjkJapaneseFace;
    merge.OversampleH = 1;
    // CJK faces draw their glyphs small within the em square: a little larger reads like the Latin text.
    merge.GlyphOffset.y = -kBakedPixels * (kCjkScale - 1) * 0.5f;
    // 36 * 1.12 = 40.32 pixels; the offset above lifts the glyphs by half of the extra 4.32, which
    // is 2.16.
    io.Fonts->AddFontFromFileTTF(cjk, kBakedPixels * kCjkScale, &merge, cjkRanges.Data);
  } else {
    Log::Warn("No CJK system font found (install fonts-noto-cjk): Japanese text cannot be shown");
  }
  Log::Info("Fonts: {}{}{}", latin, cjk ? " + " : "", cjk ? cjk : "");
  // False also when only the CJK face is missing, although the Latin one is already loaded.
  return cjk != nullptr;
}

float FontAtlas::FitSize(ImFont* font, float size, float width, float height, const char* text) {
  // Each try is 8 % smaller: from 40 that is 40, 36.8, 33.9 and so on to about 20.5, nine tries.
  // After that half the size, 20, is returned unmeasured, so the text may still overflow the box.
  for (float s = size; s >= size * kMinShrink; s *= 0.92f) {
    ImVec2 extent = font->CalcTextSizeA(s, width + 1, width, text);
    if (extent.x <= width + 0.5f && extent.y <= height + 0.5f) return s;
  }
  return size * kMinShrink;
}

FontAtlas::Extent FontAtlas::DrawFitted(ImDrawList* draw, ImFont* font, float size, float x0, float y0, float x1, float y1,
                           unsigned int color, const char* text) {
  // At least one pixel each way, since ImGui takes a wrap width of zero as no wrapping.
  float width = std::max(1.0f, x1 - x0), height = std::max(1.0f, y1 - y0);
  float s = FitSize(font, size, width, height, text);
  // Break into lines as CalcTextSizeA did, then centre each line on its own.
  const float scale = s / font->FontSize;
  const char* end = text + std::strlen(text);
  std::vector<std::pair<const char*, const char*>> lines;
  // `<=` lets a trailing newline yield a last empty line: "a\n" gives two lines, and empty text
  // gives one.
  for (const char* para = text; para <= end;) {
    const char* nl = static_cast<const char*>(std::memchr(para, '\n', end - para));
    const char* paraEnd = nl ? nl : end;
    const char* p = para;
    if (p == paraEnd) lines.emplace_back(p, p);
    while (p < paraEnd) {
      const char* wrap = font->CalcWordWrapPositionA(scale, p, paraEnd, width);
      if (wrap <= p) {  // one glyph wider than the box: keep it whole
        unsigned int c;
        wrap = p + std::max(1, ImTextCharFromUtf8(&c, p, paraEnd));
      }
      const char* stop = wrap;
      while (stop > p && stop[-1] == ' ') --stop;
      lines.emplace_back(p, stop);
      p = wrap;
      while (p < paraEnd && *p == ' ') ++p;
    }
    if (!nl) break;
    para = nl + 1;
  }
  const float lineHeight = s;
  // Three lines of 20 in a box from 0 to 100 start at (100 - 60) / 2 = 20. A block taller than the
  // box starts above y0 and sticks out equally at both ends.
  float y = (y0 + y1 - lineHeight * lines.size()) * 0.5f;
  Extent inked{FLT_MAX, y, -FLT_MAX, y + lineHeight * lines.size()};
  for (auto [a, b] : lines) {
    ImVec2 extent = font->CalcTextSizeA(s, FLT_MAX, 0, a, b);
    float x = (x0 + x1 - extent.x) * 0.5f;
    draw->AddText(font, s, {x, y}, color, a, b);
    inked.x0 = std::min(inked.x0, x);
    inked.x1 = std::max(inked.x1, x + extent.x);
    y += lineHeight;
  }
  if (inked.x0 > inked.x1) inked.x0 = inked.x1 = (x0 + x1) * 0.5f;
  return inked;
}

}  // namespace wm
