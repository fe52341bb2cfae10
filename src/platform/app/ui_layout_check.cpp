/*
 * Runs one UiPainter frame with no window behind it, then compares the rectangles that frame
 * recorded, pair by pair. LayOutScreens yields the list that FindCrossings takes, and both need
 * the same width and height, because the backdrop test measures against them. The ImGui context is
 * made once and kept for later calls, while the painter is new each time, so no focus carries
 * over.
 */
#include "platform/app/ui_layout_check.hpp"

#include <imgui.h>

#include <algorithm>

#include "platform/app/font_atlas.hpp"
#include "platform/core/game_object.hpp"

namespace wm {
namespace {

// A widget this much of the window or more is a backdrop.
constexpr float kBackdropShare = 0.9f;
// Edges that touch, or overlap by less than this (window pixels), do not cross.
constexpr float kSlack = 1.0f;

// Both axes must overlap: x spans 0..100 and 99.5..200 share 0.5 and do not cross, 0..100 and
// 98..200 share 2 and may.
bool Cross(const ScreenRect& a, const ScreenRect& b) {
  return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kSlack && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kSlack;
}

bool Related(const GameObject* a, const GameObject* b) {
  return a == b || a->IsDescendantOf(*b) || b->IsDescendantOf(*a);
}

const char* KindName(DrawnRect::Kind k) {
  return k == DrawnRect::Kind::Text ? "text" : k == DrawnRect::Kind::Crosshair ? "crosshair" : "widget";
}

}  // namespace

std::vector<DrawnRect> LayOutScreens(World& world, float width, float height, const std::string& sampleText) {
  if (!ImGui::GetCurrentContext()) {
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    FontAtlas::Load(sampleText);
    ImGui::GetIO().Fonts->AddFontDefault();  // the painter's display face stands in here
    unsigned char* pixels;
    int w, h;
    // Asking for the pixels builds the atlas, which NewFrame needs; the pixels themselves go
    // unused.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = {width, height};
  io.DeltaTime = 1.0f / 60;
  // ImGui's value for "no mouse", so nothing is drawn as hovered.
  io.MousePos = {-FLT_MAX, -FLT_MAX};
  ImGui::NewFrame();
  UiPainter painter;
  painter.Paint(world, width, height);
  ImGui::EndFrame();
  return painter.Drawn();
}

std::vector<std::string> FindCrossings(const std::vector<DrawnRect>& drawn, float width, float height,
                                       const std::vector<KeepClear>& keepClear) {
  auto backdrop = [&](const DrawnRect& d) {
    return d.kind == DrawnRect::Kind::Widget &&
           (d.rect.x1 - d.rect.x0) * (d.rect.y1 - d.rect.y0) >= kBackdropShare * width * height;
  };
  std::vector<std::string> found;
  for (size_t i = 0; i < drawn.size(); ++i) {
    const DrawnRect& a = drawn[i];
    if (backdrop(a)) continue;
    for (size_t j = i + 1; j < drawn.size(); ++j) {
      const DrawnRect& b = drawn[j];
      if (backdrop(b) || Related(a.object, b.object) || !Cross(a.rect, b.rect)) continue;
      // Text on layer 0 under a widget on layer 1 is reported; a layer 0 widget under layer 1 text
      // is not.
      const DrawnRect& lower = a.layer <= b.layer ? a : b;
      if (a.layer != b.layer && lower.kind != DrawnRect::Kind::Text) continue;  // dimmed beneath a panel
      found.push_back("'" + a.object->Path() + "' (" + KindName(a.kind) + ") crosses '" + b.object->Path() + "' (" +
                      KindName(b.kind) + ")");
    }
    // Only the screen itself must leave these areas free; a panel's contents may cover them.
    if (a.layer == 0)
      for (const KeepClear& k : keepClear)
        if (Cross(a.rect, k.rect)) found.push_back("'" + a.object->Path() + "' (" + KindName(a.kind) + ") crosses " + k.what);
  }
  return found;
}

}  // namespace wm
