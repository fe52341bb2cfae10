/*
 * Registers the widgets' fields and implements their reactions to input. A Click on a button or
 * toggle checks that the widget is interactable and active before it acts, while the setters skip
 * those checks and serve code as well. Toggles, sliders and input fields report through signals;
 * the joystick and touch field only store input for others to read. The joystick keeps its reading
 * until the next SetInput or ResetInput, whereas touch movement lasts until the late step.
 */
#include "platform/ui/widgets.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/world.hpp"

namespace wm {

WM_REGISTER_COMPONENT(RectLayout) {
  r.Field("anchorMin", &RectLayout::anchorMin).Field("anchorMax", &RectLayout::anchorMax);
  r.Field("offset", &RectLayout::offset).Field("size", &RectLayout::size);
}
WM_REGISTER_COMPONENT(Label) {
  r.Field("text", &Label::text).Field("fontSize", &Label::fontSize).Field("color", &Label::color).Field("term", &Label::term);
  r.Field("alignment", &Label::alignment);
}
WM_REGISTER_COMPONENT(Image) {
  r.Field("sprite", &Image::sprite).Field("color", &Image::color).Field("fillAmount", &Image::fillAmount);
  r.Field("cornerRadius", &Image::cornerRadius);
}
WM_REGISTER_COMPONENT(Button) { r.Field("interactable", &Button::interactable); }
WM_REGISTER_COMPONENT(ToggleGroup) { r.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }
WM_REGISTER_COMPONENT(Toggle) {
  r.Field("interactable", &Toggle::interactable).Field("isOn", &Toggle::isOn).Field("group", &Toggle::group);
}
WM_REGISTER_COMPONENT(InputField) {
  r.Field("text", &InputField::text).Field("maxBytes", &InputField::maxBytes).Field("interactable", &InputField::interactable);
}
WM_REGISTER_COMPONENT(ModalPanel) { r.Field("cancelButton", &ModalPanel::cancelButton).Field("dim", &ModalPanel::dim); }
WM_REGISTER_COMPONENT(BackAction) { r.Field("button", &BackAction::button); }
WM_REGISTER_COMPONENT(Slider) {
  r.Field("minValue", &Slider::minValue).Field("maxValue", &Slider::maxValue);
  r.Field("interactable", &Slider::interactable).Field("value", &Slider::value);
}
WM_REGISTER_COMPONENT(Joystick) { r.Field("handleRange", &Joystick::handleRange).Field("deadZone", &Joystick::deadZone); }
WM_REGISTER_COMPONENT(TouchField) {}

void Label::OnEnabled() {
  // The hook is null until installed; without it the label keeps the text it has.
  if (!term.empty() && onBoundLabelEnabled) onBoundLabelEnabled(*this);
}

bool Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  onClick.Raise();
  return true;
}

void Toggle::SetIsOn(bool on, bool notify) {
  if (isOn == on) return;
  // Set before the others are switched off, so a listener to their signals already sees this
  // toggle on. Switching another off never searches the group again, so the calls do not cascade.
  isOn = on;
  if (on) {
    if (ToggleGroup* g = group.Get()) {
      for (Toggle* other : GetWorld().FindObjectsOfType<Toggle>(true))
        if (other != this && other->group.Get() == g) other->SetIsOn(false, notify);
    }
  }
  if (notify) onValueChanged.Raise(on);
}

bool Toggle::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // Only a press is held back here; SetIsOn(false) from code can still leave the group with none
  // on.
  if (isOn && group.Get() && !group.Get()->allowSwitchOff) return false;
  SetIsOn(!isOn);
  return true;
}

void InputField::SetText(const std::string& value, bool submit) {
  // A negative limit counts as 0. If the cut falls on a UTF-8 continuation byte it moves back to
  // the character's first byte: a two-byte letter at limit 1 is dropped whole.
  size_t cut = std::min(value.size(), size_t(std::max(0, maxBytes)));
  while (cut < value.size() && cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xc0) == 0x80) --cut;  // whole characters
  text = value.substr(0, cut);
  if (submit) onSubmit.Raise(text);
}

void Slider::SetValue(float v, bool notify) {
  // std::clamp needs its bounds in order, so the range may also be given reversed, such as 1 to 0.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (v == value) return;
  value = v;
  if (notify) onValueChanged.Raise(v);
}

void Joystick::SetInput(Vec2 input) {
  float len = input.Length();
  // Scaled as a vector to keep the direction: (3, 4) has length 5 and becomes (0.6, 0.8).
  if (len > 1) input = input * (1.0f / len);
  // Readings past the dead zone are not rescaled: with a dead zone of 0.2, 0.19 reads 0 and 0.25
  // stays 0.25.
  if (input.Length() < deadZone) input = {};
  m_input = input;
}

void Joystick::ResetInput() { m_input = {}; }

// Adds up, so several drags within one frame all count.
void TouchField::Drag(Vec2 delta) { m_dist = m_dist + delta; }

// Movement fed before or during a frame's steps is read by them, then consumed.
void TouchField::OnLateFrame() { m_dist = {}; }

}  // namespace wm
