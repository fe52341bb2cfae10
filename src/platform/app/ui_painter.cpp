#include "platform/app/ui_painter.hpp"

#include <imgui.h>

#include <algorithm>

#include "platform/app/font_atlas.hpp"

#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"

namespace wm {
namespace {

constexpr float kRefWidth = 1280, kRefHeight = 720;

ImU32 ToColor(Color c) {
  auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

}  // namespace

// Anchors are fractions of the parent's rectangle (y up); a point anchor places
// `size` around anchor + offset, a stretched one grows the anchored region by
// `size` and shifts it by `offset`. Objects without a layout fill their parent.
ScreenRect UiPainter::Place(const GameObject& o, float width, float height) {
  ScreenRect parent = o.Parent() ? Place(*o.Parent(), width, height) : ScreenRect{0, 0, width, height};
  auto* layout = o.GetComponent<RectLayout>();
  if (!layout) return parent;
  float sx = width / kRefWidth, sy = height / kRefHeight;
  float pw = parent.x1 - parent.x0, ph = parent.y1 - parent.y0;
  // Region in window pixels, y down.
  float ax0 = parent.x0 + layout->anchorMin.x * pw, ax1 = parent.x0 + layout->anchorMax.x * pw;
  float ay0 = parent.y1 - layout->anchorMax.y * ph, ay1 = parent.y1 - layout->anchorMin.y * ph;
  float cx = (ax0 + ax1) * 0.5f + layout->offset.x * sx;
  float cy = (ay0 + ay1) * 0.5f - layout->offset.y * sy;
  float w = (ax1 - ax0) + layout->size.x * sx, h = (ay1 - ay0) + layout->size.y * sy;
  return {cx - w * 0.5f, cy - h * 0.5f, cx + w * 0.5f, cy + h * 0.5f};
}

void UiPainter::Paint(World& world, float width, float height) {
  ImGui::SetNextWindowPos({0, 0});
  ImGui::SetNextWindowSize({width, height});
  ImGui::Begin("screen", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  float scale = height / kRefHeight;
  int id = 0;
  world.ForEachObject(false, [&](GameObject& o) {
    if (!o.GetComponent<RectLayout>()) return true;
    ScreenRect r = Place(o, width, height);
    ImVec2 a{r.x0, r.y0}, b{r.x1, r.y1};
    if (auto* img = o.GetComponent<Image>(); img && img->IsActiveAndEnabled() && img->color.a > 0 && !o.GetComponent<Joystick>()) {
      ImVec2 fillEnd{r.x0 + (r.x1 - r.x0) * std::clamp(img->fillAmount, 0.0f, 1.0f), r.y1};
      draw->AddRectFilled(a, fillEnd, ToColor(img->color), 6 * scale);
    }
    if (auto* slider = o.GetComponent<Slider>(); slider && slider->IsActiveAndEnabled()) {
      float span = slider->maxValue - slider->minValue;
      float t = span != 0 ? (slider->value - slider->minValue) / span : 0;
      draw->AddRectFilled(a, b, IM_COL32(40, 40, 44, 220), 4 * scale);
      draw->AddRectFilled(a, {r.x0 + (r.x1 - r.x0) * std::clamp(t, 0.0f, 1.0f), r.y1}, IM_COL32(150, 20, 20, 255), 4 * scale);
    }
    if (auto* stick = o.GetComponent<Joystick>(); stick && stick->IsActiveAndEnabled()) {
      ImVec2 c{(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f};
      float rad = std::min(r.x1 - r.x0, r.y1 - r.y0) * 0.5f;
      draw->AddCircle(c, rad, IM_COL32(255, 255, 255, 90), 40, 3 * scale);
      draw->AddCircleFilled({c.x + stick->Horizontal() * rad * 0.6f, c.y - stick->Vertical() * rad * 0.6f}, rad * 0.35f,
                            IM_COL32(255, 255, 255, 120));
    }
    if (auto* button = o.GetComponent<Button>(); button && button->IsActiveAndEnabled()) {
      ImGui::SetCursorScreenPos(a);
      ImGui::PushID(++id);
      bool pressed = ImGui::InvisibleButton("b", {std::max(1.0f, r.x1 - r.x0), std::max(1.0f, r.y1 - r.y0)});
      if (ImGui::IsItemHovered()) draw->AddRect(a, b, IM_COL32(255, 255, 255, 120), 6 * scale, 0, 2);
      if (!button->interactable) draw->AddRectFilled(a, b, IM_COL32(0, 0, 0, 120), 6 * scale);
      ImGui::PopID();
      if (pressed) button->Click();
    }
    if (auto* label = o.GetComponent<Label>(); label && label->IsActiveAndEnabled() && !label->text.empty()) {
      FontAtlas::DrawFitted(draw, ImGui::GetFont(), label->fontSize * scale, r.x0, r.y0, r.x1, r.y1,
                            ToColor(label->color), label->text.c_str());
    }
    return true;
  });
  ImGui::End();
}

}  // namespace wm
