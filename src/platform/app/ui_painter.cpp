/*
 * Turns the world's laid-out objects into one ImGui window and sends what the pointer and keys do
 * to them back through InputJournal. Paint works in a fixed order: it collects the objects with
 * their layer and clip, sorts them by layer, settles focus and Escape on that list, and then
 * draws, testing each live control for a press as it goes. The same walk fills m_drawn, whose
 * rectangles come from Place and from measured text. Between frames only the focus, the last top
 * panel and m_drawn persist. A system dialog gets a window of its own after the first one has
 * ended.
 */
#include "platform/app/ui_painter.hpp"

#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "platform/app/font_atlas.hpp"
#include "platform/app/input_journal.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/crosshair.hpp"
#include "platform/ui/list_view.hpp"
#include "platform/ui/touch_overlay.hpp"
#include "platform/ui/system_dialog.hpp"
#include "platform/ui/widgets.hpp"

namespace wm {
namespace {

constexpr float kRefWidth = 1280, kRefHeight = 720;
// The screens' accent and focus colours.
constexpr ImU32 kAccent = IM_COL32(158, 28, 30, 255);
constexpr ImU32 kFocus = IM_COL32(235, 205, 150, 255);

ImU32 ToColor(Color c, float alphaScale = 1) {
  // Rounds to the nearest step after clamping: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives 255.
  auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alphaScale));
}

// Red sits in the high byte: 0x9E1C1E becomes 158, 28, 30.
ImU32 Rgb(uint32_t rgb, int alpha = 255) { return IM_COL32((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255, alpha); }

// One object to draw, with the panel it belongs to and the list that clips it.
struct Item {
  GameObject* object;
  int layer;        // 0: the screen; k: the k-th shown modal panel
  ScreenRect clip;  // the clipping list's rectangle, or the window
  bool clipped;
};

// A component that is disabled or not interactable does not rule the object out; the next kind is
// still tried.
bool IsFocusable(const GameObject& o) {
  if (auto* b = o.GetComponent<Button>(); b && b->IsActiveAndEnabled() && b->interactable) return true;
  if (auto* t = o.GetComponent<Toggle>(); t && t->IsActiveAndEnabled() && t->interactable) return true;
  if (auto* s = o.GetComponent<Slider>(); s && s->IsActiveAndEnabled() && s->interactable) return true;
  if (auto* f = o.GetComponent<InputField>(); f && f->IsActiveAndEnabled() && f->interactable) return true;
  return false;
}

// Takes the first kind present, in IsFocusable's order, without testing whether it is enabled. Ask
// IsFocusable first, as both uses in Paint do.
Component* FocusComponent(const GameObject& o) {
  if (auto* b = o.GetComponent<Button>()) return b;
  if (auto* t = o.GetComponent<Toggle>()) return t;
  if (auto* s = o.GetComponent<Slider>()) return s;
  return o.GetComponent<InputField>();
}

void DrawPicture(ImDrawList* draw, const Picture& p, ImVec2 a, ImVec2 b, float rounding) {
  draw->AddRectFilled(a, b, Rgb(p.ground), rounding);
  float cw = (b.x - a.x) / 7, ch = (b.y - a.y) / 7;  // a one-cell margin around the 5x5 pattern
  // Bit row * 5 + col, with row 0 at the top. On a 70x70 square the cells are 10 wide, so bit 7
  // (row 1, col 2) fills x 30..40 and y 20..30.
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 5; ++col)
      if (p.pattern & (1u << (row * 5 + col)))
        draw->AddRectFilled({a.x + (col + 1) * cw, a.y + (row + 1) * ch}, {a.x + (col + 2) * cw, a.y + (row + 2) * ch},
                            Rgb(p.color));
}

}  // namespace

// Works from the root down by recursion and caches nothing, so a changed layout shows at the next
// call. In a 1280x720 window, a root object anchored at (0.5, 0.5) with size 200x50 and offset (0,
// 100) gets its centre at (640, 260) and the rectangle 540, 235 to 740, 285.
ScreenRect UiPainter::Place(const GameObject& o, float width, float height) {
  // Anchors are fractions of the parent's rectangle (y up); a point anchor places
  // `size` around anchor + offset, a stretched one grows the anchored region by
  // `size` and shifts it by `offset`. Objects without a layout fill their parent.
  ScreenRect parent = o.Parent() ? Place(*o.Parent(), width, height) : ScreenRect{0, 0, width, height};
  auto* layout = o.GetComponent<RectLayout>();
  if (!layout) return parent;
  // Width and height scale separately here, so rectangles stretch with the window's shape, whereas
  // Paint sizes text and strokes by height alone.
  float sx = width / kRefWidth, sy = height / kRefHeight;
  float pw = parent.x1 - parent.x0, ph = parent.y1 - parent.y0;
  float ax0 = parent.x0 + layout->anchorMin.x * pw, ax1 = parent.x0 + layout->anchorMax.x * pw;
  // The y axis flips: the upper anchor, anchorMax.y, gives the smaller window y.
  float ay0 = parent.y1 - layout->anchorMax.y * ph, ay1 = parent.y1 - layout->anchorMin.y * ph;
  float cx = (ax0 + ax1) * 0.5f + layout->offset.x * sx;
  float cy = (ay0 + ay1) * 0.5f - layout->offset.y * sy;
  float w = (ax1 - ax0) + layout->size.x * sx, h = (ay1 - ay0) + layout->size.y * sy;
  return {cx - w * 0.5f, cy - h * 0.5f, cx + w * 0.5f, cy + h * 0.5f};
}

bool UiPainter::KeyboardNavigates(const World& world) {
  // A dialog or panel decides first, so a joystick in the world does not keep the arrows from
  // steering it.
  if (SystemDialog::Current() || world.FindObjectOfType<ModalPanel>()) return true;
  return world.FindObjectOfType<Joystick>() == nullptr;
}

Component* UiPainter::Focused() const { return m_focus.Get(); }

bool UiPainter::HiddenTouchControl(const GameObject& o) {
  if (TouchOverlay::Shown()) return false;
  // Looks at the object and all its ancestors, so a whole subtree goes with its overlay. Paint
  // makes no item for such objects, which also leaves them without a hit area or focus.
  for (const GameObject* a = &o; a; a = a->Parent())
    if (a->GetComponent<TouchOverlay>()) return true;
  return false;
}

void UiPainter::Paint(World& world, float width, float height, const UiKeys& keys) {
  InputJournal& journal = world.GetSystem<InputJournal>();  // what the screens change goes through it
  ImGui::SetNextWindowPos({0, 0});
  ImGui::SetNextWindowSize({width, height});
  ImGui::Begin("screen", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  ImGuiIO& io = ImGui::GetIO();
  // Follows height alone, so circles stay round in a window of another shape; 1080 pixels of
  // height give 1.5.
  float scale = height / kRefHeight;
  ImFont* body = io.Fonts->Fonts.Size > 0 ? io.Fonts->Fonts[0] : ImGui::GetFont();
  ImFont* display = io.Fonts->Fonts.Size > 1 ? io.Fonts->Fonts[1] : body;
  const SystemDialogContent* dialog = SystemDialog::Current();

  // --- layers: which shown panel each object belongs to, and which list clips it ---
  std::vector<ModalPanel*> modals = world.FindObjectsOfType<ModalPanel>();
  // Keep this test the same as the one in the ancestor walk below: a panel found there must be in
  // this list, because its position gives the layer that later indexes modals.
  std::erase_if(modals, [](ModalPanel* m) { return !m->IsActiveAndEnabled(); });
  std::vector<Item> items;
  ScreenRect window{0, 0, width, height};
  m_drawn.clear();
  world.ForEachObject(false, [&](GameObject& o) {
    if (!o.GetComponent<RectLayout>() || HiddenTouchControl(o)) return true;
    Item item{&o, 0, window, false};
    for (const GameObject* a = &o; a; a = a->Parent()) {
      // The nearest enclosing list clips. A list does not clip itself, since its scroll bar is
      // drawn just outside its own right edge.
      if (!item.clipped && a != &o) {
        if (auto* list = a->GetComponent<ListView>(); list && list->IsActiveAndEnabled()) {
          item.clip = Place(*a, width, height);
          item.clipped = true;
        }
      }
      // The walk starts at the object itself, so a panel's own background lies on the panel's
      // layer. The nearest panel wins, and the first in modals gives layer 1, leaving 0 for the
      // screen.
      if (auto* m = a->GetComponent<ModalPanel>(); m && m->IsActiveAndEnabled()) {
        item.layer = int(std::find(modals.begin(), modals.end(), m) - modals.begin()) + 1;
        break;
      }
    }
    items.push_back(item);
    return true;
  });
  // Must be stable: within a layer the objects keep the order of the walk, and later ones are
  // drawn over earlier ones.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.layer < b.layer; });
  // With a dialog up, -1 matches no item's layer, so nothing beneath can take focus or a press.
  // Without panels it is 0, the screen.
  int top = dialog ? -1 : int(modals.size());  // the layer that reacts

  // --- keyboard: focus, press, back ---
  bool navigates = KeyboardNavigates(world);
  std::vector<Component*> focusables;
  for (const Item& it : items)
    if (it.layer == top && IsFocusable(*it.object)) focusables.push_back(FocusComponent(*it.object));
  Component* focus = m_focus.Get();
  auto at = std::find(focusables.begin(), focusables.end(), focus);
  // Drops the focus when its widget is gone, no longer reacts, or now lies beneath a panel. From
  // here on, `at` is valid whenever focus is set.
  if (at == focusables.end()) focus = nullptr;
  // A panel coming up focuses its first widget, so Enter (or the pad's A) acts at once.
  ModalPanel* topPanel = top > 0 ? modals.back() : nullptr;
  // Comparing with the remembered panel makes this happen once per change rather than every frame.
  // A dialog sets topPanel to null, so when it closes the panel beneath counts as newly come up
  // and its first widget is focused again.
  if (topPanel != m_topPanel.Get()) {
    m_topPanel = topPanel;
    if (topPanel && !focus && !focusables.empty()) focus = focusables.front();
  }
  // A focused slider keeps Left and Right for its value; Up, Down and Tab still leave it.
  auto* focusedSlider = dynamic_cast<Slider*>(focus);
  bool forward = keys.next || keys.down || (keys.right && !focusedSlider);
  bool backward = keys.previous || keys.up || (keys.left && !focusedSlider);
  if (navigates && !focusables.empty() && (forward || backward)) {
    long n = long(focusables.size());
    // Wraps at both ends. With n = 3, forward from 2 gives 3 and then 0; backward from 0 gives -1,
    // which the added n turns into 2. Without a focus, forward starts at the first widget and
    // backward at the last.
    long i = focus ? long(at - focusables.begin()) + (forward ? 1 : -1) : (forward ? 0 : n - 1);
    focus = focusables[size_t((i % n + n) % n)];
  }
  // The last test skips the step when another key moved the focus off the slider in this same
  // frame. One press is a twentieth of the range: 0.5 on a slider from 0 to 10.
  if (navigates && focusedSlider && (keys.left || keys.right) && focus == focusedSlider) {
    float step = (focusedSlider->maxValue - focusedSlider->minValue) * 0.05f;
    journal.SetSlider(*focusedSlider, focusedSlider->Value() + (keys.right ? step : -step));
  }
  m_focus = focus;
  // Works even while the joystick owns the arrows, and only one level answers. A panel without a
  // cancel button still swallows the key, so the screen's BackAction does not fire behind it.
  // Among several BackActions, the first whose click succeeds ends the search.
  if (keys.escape) {
    if (dialog) {
      journal.DismissDialog();
    } else if (!modals.empty()) {
      if (Button* cancel = modals.back()->cancelButton.Get()) journal.Click(*cancel);
    } else {
      for (BackAction* back : world.FindObjectsOfType<BackAction>())
        if (Button* b = back->button.Get(); b && journal.Click(*b)) break;
    }
  }
  dialog = SystemDialog::Current();  // Escape may have closed it
  // `top` keeps its value from the start of the frame, so after a dialog closes above, the
  // controls beneath stay inert until the next Paint.
  bool enterPressed = navigates && keys.enter && focus && !dialog;

  // --- drawing, layer by layer ---
  int id = 0;
  int drawnLayer = 0;
  for (const Item& it : items) {
    GameObject& o = *it.object;
    // A loop, because a panel in between may have no items and must still dim. Dims add up: two
    // panels at 0.5 leave the screen a quarter of its brightness.
    while (drawnLayer < it.layer) {  // a panel comes up: dim what lies beneath
      ++drawnLayer;
      ModalPanel* m = modals[size_t(drawnLayer - 1)];
      draw->AddRectFilled({0, 0}, {width, height}, IM_COL32(0, 0, 0, int(std::clamp(m->dim, 0.0f, 1.0f) * 255)));
    }
    bool live = it.layer == top;
    ScreenRect r = Place(o, width, height);
    if (it.clipped) {
      // Leaves before the clip is pushed, so push and pop stay paired. A row wholly above or below
      // the list is also missing from m_drawn, while one partly in view is recorded with its full
      // rectangle.
      if (r.y1 < it.clip.y0 || r.y0 > it.clip.y1) continue;
      draw->PushClipRect({it.clip.x0, it.clip.y0}, {it.clip.x1, it.clip.y1}, true);
    }
    ImVec2 a{r.x0, r.y0}, b{r.x1, r.y1};
    auto* img = o.GetComponent<Image>();
    // A fully transparent image without a picture is recorded only if the object reacts or is a
    // joystick, so empty containers do not count as covering anything.
    if (IsFocusable(o) || o.GetComponent<Joystick>() || (img && img->IsActiveAndEnabled() && (img->color.a > 0 || img->picture)))
      m_drawn.push_back({r, &o, DrawnRect::Kind::Widget, it.layer});
    // Aiming means nothing while a panel or dialog lies over the view.
    if (auto* mark = o.GetComponent<Crosshair>(); mark && mark->IsActiveAndEnabled() && live) {
      ImVec2 c{(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f};
      // The dot keeps its radius when lit; only the ring uses litRadius. The recorded square
      // follows the larger mark: litRadius 12 at scale 1.5 reaches 18 pixels each way from the
      // centre.
      float rad = (mark->lit ? mark->litRadius : mark->radius) * scale;
      draw->AddCircleFilled({c.x + scale, c.y + scale}, mark->radius * scale + scale, IM_COL32(0, 0, 0, 110), 16);
      draw->AddCircleFilled(c, mark->radius * scale, ToColor(mark->lit ? mark->litColor : mark->color), 16);
      if (mark->lit) draw->AddCircle(c, rad, ToColor(mark->litColor), 24, 2 * scale);
      m_drawn.push_back({{c.x - rad, c.y - rad, c.x + rad, c.y + rad}, &o, DrawnRect::Kind::Crosshair, it.layer});
    }
    float rounding = img ? img->cornerRadius * scale : 6 * scale;
    if (img && img->IsActiveAndEnabled() && !o.GetComponent<Joystick>()) {
      if (img->picture) {
        DrawPicture(draw, *img->picture, a, b, rounding);
      } else if (img->color.a > 0) {
        // Fills from the left: an image 200 wide with fillAmount 0.25 paints 50. The rectangle
        // recorded above remains the whole one.
        ImVec2 fillEnd{r.x0 + (r.x1 - r.x0) * std::clamp(img->fillAmount, 0.0f, 1.0f), r.y1};
        draw->AddRectFilled(a, fillEnd, ToColor(img->color), rounding);
      }
    }
    Component* focusable = IsFocusable(o) ? FocusComponent(o) : nullptr;
    bool focused = focusable && focusable == focus && navigates;
    if (auto* toggle = o.GetComponent<Toggle>(); toggle && toggle->IsActiveAndEnabled()) {
      if (toggle->group.Get()) {  // a tab or a choice: lit when on
        if (toggle->isOn) {
          draw->AddRectFilled(a, b, IM_COL32(158, 28, 30, 150), rounding);
          draw->AddRect(a, b, kAccent, rounding, 0, 2 * scale);
        }
      } else {  // a check box at the left edge
        float side = std::min(r.y1 - r.y0, 30 * scale) * 0.8f;
        ImVec2 c0{r.x0 + 12 * scale, (r.y0 + r.y1 - side) * 0.5f};
        ImVec2 c1{c0.x + side, c0.y + side};
        draw->AddRect(c0, c1, IM_COL32(220, 210, 200, 220), 3 * scale, 0, 2 * scale);
        if (toggle->isOn) draw->AddRectFilled({c0.x + 4 * scale, c0.y + 4 * scale}, {c1.x - 4 * scale, c1.y - 4 * scale}, kAccent, 2 * scale);
      }
      // Only the reacting layer gets hit areas; layers beneath are drawn but take no press.
      if (live) {
        ImGui::SetCursorScreenPos(a);
        ImGui::PushID(++id);
        // ImGui asserts on a zero-sized button, hence the minimum of one pixel. The hover test
        // must follow directly, because it asks about the last item submitted.
        bool pressed = ImGui::InvisibleButton("t", {std::max(1.0f, r.x1 - r.x0), std::max(1.0f, r.y1 - r.y0)});
        if (ImGui::IsItemHovered() && toggle->interactable) draw->AddRectFilled(a, b, IM_COL32(255, 255, 255, 18), rounding);
        ImGui::PopID();
        if (pressed || (enterPressed && focused)) journal.ClickToggle(*toggle);
      }
      if (!toggle->interactable) draw->AddRectFilled(a, b, IM_COL32(0, 0, 0, 110), rounding);
    }
    if (auto* slider = o.GetComponent<Slider>(); slider && slider->IsActiveAndEnabled()) {
      float span = slider->maxValue - slider->minValue;
      // An empty range puts the knob at the left end instead of dividing by zero.
      float t = std::clamp(span != 0 ? (slider->value - slider->minValue) / span : 0.0f, 0.0f, 1.0f);
      float cy = (r.y0 + r.y1) * 0.5f, th = std::min(8 * scale, (r.y1 - r.y0) * 0.5f);
      draw->AddRectFilled({r.x0, cy - th * 0.5f}, {r.x1, cy + th * 0.5f}, IM_COL32(40, 38, 42, 230), th);
      draw->AddRectFilled({r.x0, cy - th * 0.5f}, {r.x0 + (r.x1 - r.x0) * t, cy + th * 0.5f}, kAccent, th);
      if (slider->interactable) {
        float kx = r.x0 + (r.x1 - r.x0) * t;
        draw->AddCircleFilled({kx, cy}, th * 1.4f, IM_COL32(235, 225, 215, 255), 24);
        if (live) {
          ImGui::SetCursorScreenPos({r.x0, r.y0});
          ImGui::PushID(++id);
          ImGui::InvisibleButton("s", {std::max(1.0f, r.x1 - r.x0), std::max(1.0f, r.y1 - r.y0)});
          // The item stays active while the button is held, even with the pointer outside, so the
          // clamp pins the value to the ends. On a bar from 100 to 300, a pointer at 250 gives
          // 0.75, or 7.5 on a range of 0 to 10. The bar is already drawn by now, so the new value
          // shows in the next frame.
          if (ImGui::IsItemActive() && r.x1 > r.x0) {
            float v = std::clamp((io.MousePos.x - r.x0) / (r.x1 - r.x0), 0.0f, 1.0f);
            journal.SetSlider(*slider, slider->minValue + v * span);
          }
          ImGui::PopID();
        }
      }
    }
    if (auto* field = o.GetComponent<InputField>(); field && field->IsActiveAndEnabled()) {
      draw->AddRectFilled(a, b, IM_COL32(20, 18, 22, 235), rounding);
      draw->AddRect(a, b, focused ? kFocus : IM_COL32(120, 110, 105, 200), rounding, 0, 1.5f * scale);
      if (live && field->interactable) {
        char buffer[512];
        // One byte stays free for the terminating zero.
        size_t n = std::min(field->text.size(), sizeof buffer - 1);
        std::memcpy(buffer, field->text.data(), n);
        buffer[n] = 0;
        ImGui::PushID(++id);
        ImGui::PushFont(body);
        ImGui::SetWindowFontScale(std::clamp(0.8f * scale, 0.5f, 2.0f));
        ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
        // Font and scale must be set before this: GetFrameHeight depends on both, and it centres
        // the field vertically.
        ImGui::SetCursorScreenPos({r.x0 + 10 * scale, (r.y0 + r.y1 - ImGui::GetFrameHeight()) * 0.5f});
        ImGui::SetNextItemWidth(r.x1 - r.x0 - 20 * scale);
        // Applies to the next item submitted, so it has to stand before InputText.
        if (focused && enterPressed) ImGui::SetKeyboardFocusHere();
        // The size counts the terminating zero: maxBytes 20 passes 21. The clamp keeps it within
        // the buffer.
        bool submitted = ImGui::InputText("##f", buffer, size_t(std::clamp(field->maxBytes + 1, 1, int(sizeof buffer))),
                                          ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll);
        // The text goes in before the submit, so whatever reacts to the submit finds what was
        // typed. Unchanged text is not sent.
        if (field->text != buffer) journal.SetText(*field, buffer);
        if (submitted) journal.Submit(*field);
        ImGui::PopStyleColor();
        ImGui::SetWindowFontScale(1);
        ImGui::PopFont();
        ImGui::PopID();
      }
    }
    if (auto* stick = o.GetComponent<Joystick>(); stick && stick->IsActiveAndEnabled()) {
      ImVec2 c{(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f};
      float rad = std::min(r.x1 - r.x0, r.y1 - r.y0) * 0.5f;
      draw->AddCircle(c, rad, IM_COL32(255, 255, 255, 90), 40, 3 * scale);
      // At full deflection the knob's centre moves 0.6 of the radius, and its own 0.35 takes it to
      // 0.95, still inside the ring. Vertical is subtracted because window y points down.
      draw->AddCircleFilled({c.x + stick->Horizontal() * rad * 0.6f, c.y - stick->Vertical() * rad * 0.6f}, rad * 0.35f,
                            IM_COL32(255, 255, 255, 120));
    }
    if (auto* button = o.GetComponent<Button>(); button && button->IsActiveAndEnabled()) {
      if (live) {
        ImGui::SetCursorScreenPos(a);
        ImGui::PushID(++id);
        // The press and the focused Enter end in the same journal call below, so both are handled
        // alike.
        bool pressed = ImGui::InvisibleButton("b", {std::max(1.0f, r.x1 - r.x0), std::max(1.0f, r.y1 - r.y0)});
        if (button->interactable && ImGui::IsItemHovered()) {
          draw->AddRectFilled(a, b, IM_COL32(255, 255, 255, ImGui::IsItemActive() ? 10 : 26), rounding);
          draw->AddRect(a, b, IM_COL32(200, 60, 55, 220), rounding, 0, 2 * scale);
        }
        ImGui::PopID();
        if (pressed || (enterPressed && focused)) journal.Click(*button);
      }
      if (!button->interactable) draw->AddRectFilled(a, b, IM_COL32(10, 10, 12, 150), rounding);
    }
    if (focused) draw->AddRect({a.x - 3 * scale, a.y - 3 * scale}, {b.x + 3 * scale, b.y + 3 * scale}, kFocus, rounding + 3 * scale, 0, 2.5f * scale);
    if (auto* label = o.GetComponent<Label>(); label && label->IsActiveAndEnabled() && !label->text.empty()) {
      float size = label->fontSize * scale;
      // Compares the unscaled size, so resizing the window does not switch a label's typeface.
      ImFont* font = label->fontSize >= 56 ? display : body;
      float shadow = std::max(1.0f, size / 20);
      ImU32 shade = IM_COL32(0, 0, 0, int(150 * std::clamp(label->color.a, 0.0f, 1.0f)));
      if (label->alignment == 1) {
        FontAtlas::DrawFitted(draw, font, size, r.x0 + shadow, r.y0 + shadow, r.x1 + shadow, r.y1 + shadow, shade, label->text.c_str());
        // Drawn after its shadow so that it lies on top. The returned extent, not the label's
        // rectangle, is recorded, so a short text in a wide box crosses only what its letters
        // reach.
        FontAtlas::Extent inked = FontAtlas::DrawFitted(draw, font, size, r.x0, r.y0, r.x1, r.y1, ToColor(label->color), label->text.c_str());
        m_drawn.push_back({{inked.x0, inked.y0, inked.x1, inked.y1}, &o, DrawnRect::Kind::Text, it.layer});
      } else {  // one line, shrunk to fit, against the left or right edge
        float w = std::max(1.0f, r.x1 - r.x0);
        // Only the height limits this first fit; the width is handled two lines down. Text 300
        // wide at size 30 in a box of 200 drops to size 20, and its extent becomes exactly the box
        // width, so right-aligned text then starts at the left edge.
        float s = FontAtlas::FitSize(font, size, FLT_MAX, r.y1 - r.y0, label->text.c_str());
        ImVec2 extent = font->CalcTextSizeA(s, FLT_MAX, 0, label->text.c_str());
        if (extent.x > w) s *= w / extent.x, extent.x = w;
        ImVec2 pos{label->alignment == 0 ? r.x0 : r.x1 - extent.x, (r.y0 + r.y1 - s) * 0.5f};
        draw->AddText(font, s, {pos.x + shadow, pos.y + shadow}, shade, label->text.c_str());
        draw->AddText(font, s, pos, ToColor(label->color), label->text.c_str());
        m_drawn.push_back({{pos.x, pos.y, pos.x + extent.x, pos.y + s}, &o, DrawnRect::Kind::Text, it.layer});
      }
    }
    if (auto* list = o.GetComponent<ListView>(); list && list->IsActiveAndEnabled()) {
      // The wheel scrolls the list under the pointer; a thin bar shows where it is.
      if (live && io.MousePos.x >= r.x0 && io.MousePos.x <= r.x1 && io.MousePos.y >= r.y0 && io.MousePos.y <= r.y1 && io.MouseWheel != 0)
        journal.ScrollList(*list, -io.MouseWheel * list->rowHeight * 1.5f);
      float total = list->RowCount() * list->rowHeight;
      // Back to reference units, to match rowHeight. A list 360 pixels tall at scale 1.5 shows
      // 240; ten rows of 40 make 400, so the bar is 360 * 240 / 400 = 216 pixels long, and at half
      // scroll it starts 72 below the top.
      float view = (r.y1 - r.y0) / scale;
      if (total > view && total > 0) {
        float h = std::max(24 * scale, (r.y1 - r.y0) * view / total);
        float y = r.y0 + (r.y1 - r.y0 - h) * (list->MaxScroll() > 0 ? list->Scroll() / list->MaxScroll() : 0);
        draw->AddRectFilled({r.x1 + 4 * scale, y}, {r.x1 + 9 * scale, y + h}, IM_COL32(200, 190, 180, 140), 3 * scale);
      }
    }
    if (it.clipped) draw->PopClipRect();
  }
  while (drawnLayer < int(modals.size())) {  // panels with nothing drawable still dim
    ++drawnLayer;
    draw->AddRectFilled({0, 0}, {width, height}, IM_COL32(0, 0, 0, int(std::clamp(modals[size_t(drawnLayer - 1)]->dim, 0.0f, 1.0f) * 255)));
  }
  if (dialog) draw->AddRectFilled({0, 0}, {width, height}, IM_COL32(0, 0, 0, 150));  // beneath the dialog
  ImGui::End();

  // --- the system dialog, above everything ---
  if (dialog) {
    ImGui::SetNextWindowPos({width * 0.5f, height * 0.5f}, ImGuiCond_Always, {0.5f, 0.5f});
    // At least 420 reference units wide; the growth with its contents stops at 80% of the window's
    // width and 85% of its height.
    ImGui::SetNextWindowSizeConstraints({420 * scale, 0}, {width * 0.8f, height * 0.85f});
    ImGui::PushFont(body);
    // In the screens' colours, not the toolkit's.
    const ImVec4 ground{0.055f, 0.045f, 0.05f, 0.97f}, accent{0.55f, 0.09f, 0.1f, 1}, raised{0.16f, 0.13f, 0.14f, 1};
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ground);
    ImGui::PushStyleColor(ImGuiCol_TitleBg, accent);
    ImGui::PushStyleColor(ImGuiCol_TitleBgActive, accent);
    ImGui::PushStyleColor(ImGuiCol_Border, accent);
    ImGui::PushStyleColor(ImGuiCol_Button, raised);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, accent);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, accent);
    ImGui::PushStyleColor(ImGuiCol_TableRowBg, ImVec4{0, 0, 0, 0});
    ImGui::PushStyleColor(ImGuiCol_TableRowBgAlt, ImVec4{1, 1, 1, 0.04f});
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4{0.93f, 0.89f, 0.83f, 1});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 10 * scale);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 6 * scale);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2{18 * scale, 14 * scale});
    // Repeated each frame, so the dialog stays in front of the full-window screen drawn before it.
    ImGui::SetNextWindowFocus();
    ImGui::Begin(dialog->title.c_str(), nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoResize);
    ImGui::SetWindowFontScale(std::clamp(0.75f * scale, 0.5f, 2.0f));
    if (!dialog->message.empty()) ImGui::TextWrapped("%s", dialog->message.c_str());
    if (!dialog->lines.empty() && ImGui::BeginTable("rows", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) {
      for (const auto& line : dialog->lines) {
        ImGui::TableNextRow();
        size_t start = 0;
        for (int col = 0; col < 3; ++col) {
          ImGui::TableSetColumnIndex(col);
          // Tabs separate the cells. A line with a single tab fills two columns and leaves the
          // third blank; whatever follows a third tab is not shown.
          size_t end = line.find('\t', start);
          std::string cell = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
          ImGui::TextUnformatted(cell.c_str());
          if (end == std::string::npos) break;
          start = end + 1;
        }
      }
      ImGui::EndTable();
    }
    ImGui::Spacing();
    // Enter reaches the dialog only here, since enterPressed is false while one is up. A dialog
    // opened by a press during drawing is not in `dialog` yet, so the same Enter cannot close it.
    if (ImGui::Button("OK", {-1, 0}) || keys.enter) journal.DismissDialog();
    ImGui::End();
    // These counts must match the pushes above: three style variables and ten colours.
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(10);
    ImGui::PopFont();
  }
}

}  // namespace wm
