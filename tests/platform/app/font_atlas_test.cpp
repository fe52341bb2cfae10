/*
 * Loads the font atlas for a given text and checks which glyphs it holds and how text is sized to
 * fit a box.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include "platform/app/font_atlas.hpp"

namespace wm::test {
namespace {

class FontAtlasTest : public ::testing::Test {
 protected:
  // The ImGui context has to exist before the fonts are loaded, and the atlas has to be built
  // before its glyphs can be looked up. TearDown also runs after a skip, so the context is still
  // destroyed.
  void SetUp() override {
    ImGui::CreateContext();
    if (!FontAtlas::Load("屋敷の奥で娘が泣いている")) GTEST_SKIP() << "the system font packages are not installed";
    ImGui::GetIO().Fonts->Build();
    font = ImGui::GetIO().Fonts->Fonts[0];
  }
  void TearDown() override { ImGui::DestroyContext(); }
  ImFont* font = nullptr;
};

TEST_F(FontAtlasTest, HoldsKanaTheTablesKanjiAndVietnameseDiacritics) {
  for (ImWchar c : {u'ひ', u'ッ', u'屋', u'娘', u'ệ', u'ữ', u'Đ', u'é'})
    EXPECT_NE(font->FindGlyphNoFallback(c), nullptr) << "U+" << std::hex << int(c);
  EXPECT_EQ(font->FindGlyphNoFallback(u'鬱'), nullptr) << "kanji the tables do not use are left out";
}

TEST_F(FontAtlasTest, TextShrinksUntilItsWrappedLinesFitTheBoxAndNoFurtherThanHalf) {
  const char* longLine = "引き出しや棚を探して小さな鍵を見つけよう。リリーの部屋が開き、人形がベッドで待っている。";
  struct Case {
    const char* text;
    float width, height;
    bool shrinks;
  };
  for (const Case& c : {Case{"Skip", 150, 56, false}, Case{longLine, 300, 80, true},
                        Case{"Lục ngăn kéo và kệ tìm một chiếc chìa nhỏ.", 200, 60, true}}) {
    SCOPED_TRACE(c.text);
    float size = FontAtlas::FitSize(font, 30, c.width, c.height, c.text);
    EXPECT_EQ(size < 30, c.shrinks);
    EXPECT_GE(size, 15);
    // The maximum width is slightly above the wrap width, so lines break by wrapping and the
    // measurement does not end early. The half unit allowed below absorbs rounding.
    ImVec2 extent = font->CalcTextSizeA(size, c.width + 1, c.width, c.text);
    EXPECT_LE(extent.x, c.width + 0.5f);
    EXPECT_LE(extent.y, c.height + 0.5f);
  }
  // Text that cannot fit stops at half the size rather than vanishing.
  EXPECT_FLOAT_EQ(FontAtlas::FitSize(font, 30, 40, 10, longLine), 15);
}

}  // namespace
}  // namespace wm::test
