#include "platform/ui/widgets.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"

namespace wm {

WM_REGISTER_COMPONENT(RectLayout) {
  r.Field("anchorMin", &RectLayout::anchorMin).Field("anchorMax", &RectLayout::anchorMax);
  r.Field("offset", &RectLayout::offset).Field("size", &RectLayout::size);
}
WM_REGISTER_COMPONENT(Label) {
  r.Field("text", &Label::text).Field("fontSize", &Label::fontSize).Field("color", &Label::color).Field("term", &Label::term);
}
WM_REGISTER_COMPONENT(Image) {
  r.Field("sprite", &Image::sprite).Field("color", &Image::color).Field("fillAmount", &Image::fillAmount);
}
WM_REGISTER_COMPONENT(Button) { r.Field("interactable", &Button::interactable); }
WM_REGISTER_COMPONENT(Toggle) { r.Field("interactable", &Toggle::interactable).Field("isOn", &Toggle::isOn); }
WM_REGISTER_COMPONENT(Slider) {
  r.Field("minValue", &Slider::minValue).Field("maxValue", &Slider::maxValue);
  r.Field("interactable", &Slider::interactable).Field("value", &Slider::value);
}
WM_REGISTER_COMPONENT(Joystick) { r.Field("handleRange", &Joystick::handleRange).Field("deadZone", &Joystick::deadZone); }
WM_REGISTER_COMPONENT(TouchField) {}

void Label::OnEnabled() {
  if (!term.empty() && onBoundLabelEnabled) onBoundLabelEnabled(*this);
}

bool Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  onClick.Raise();
  return true;
}

void Toggle::SetIsOn(bool on, bool notify) {
  if (isOn == on) return;
  isOn = on;
  if (notify) onValueChanged.Raise(on);
}

void Slider::SetValue(float v, bool notify) {
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (v == value) return;
  value = v;
  if (notify) onValueChanged.Raise(v);
}

void Joystick::SetInput(Vec2 input) {
  float len = input.Length();
  if (len > 1) input = input * (1.0f / len);
  if (input.Length() < deadZone) input = {};
  m_input = input;
}

void Joystick::ResetInput() { m_input = {}; }

void TouchField::Drag(Vec2 delta) { m_dist = m_dist + delta; }

// Movement fed before or during a frame's steps is read by them, then consumed.
void TouchField::OnLateFrame() { m_dist = {}; }

}  // namespace wm
