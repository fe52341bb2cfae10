#pragma once
// The user-interface model: what the game drives and tests press. Drawing reads
// these components later; nothing here depends on it. Panels are plain objects
// switched on and off.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/signal.hpp"
#include "platform/ui/picture.hpp"

namespace wm {

// A screen rectangle: anchors in parent fractions, size and offset in pixels of
// a 1280x720 reference canvas.
class RectLayout : public Component {
  WM_COMPONENT(RectLayout, Component)
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 offset{0, 0};
  Vec2 size{100, 40};
};

class Label : public Component {
  WM_COMPONENT(Label, Component)
 public:
  std::string text;
  float fontSize = 24;
  Color color{1, 1, 1, 1};
  // A term of the term table this label shows in the current language (empty: none).
  std::string term;
  int alignment = 1;  // 0 left, 1 centre, 2 right (vertically always centred)
  // Installed by the term table: rewrites a label that has a term when it is enabled.
  static inline void (*onBoundLabelEnabled)(Label&) = nullptr;

 protected:
  void OnEnabled() override;
};

class Image : public Component {
  WM_COMPONENT(Image, Component)
 public:
  std::string sprite;  // resource path of a picture, or empty for a plain rectangle
  Color color{1, 1, 1, 1};
  float fillAmount = 1;
  float cornerRadius = 6;  // reference pixels
  // A generated picture drawn instead of the plain rectangle (set by code).
  PictureRef picture;
};

class Button : public Component {
  WM_COMPONENT(Button, Component)
 public:
  bool interactable = true;
  Signal<> onClick;
  // Presses the button as a player would: only a shown, enabled, interactable
  // button reacts. Returns whether it did.
  bool Click();
};

class Toggle;

// Toggles that share a group are exclusive: switching one on switches the
// others off (their notifications first, then its own).
class ToggleGroup : public Component {
  WM_COMPONENT(ToggleGroup, Component)
 public:
  bool allowSwitchOff = false;  // whether a player's press may switch the last one off
};

class Toggle : public Component {
  WM_COMPONENT(Toggle, Component)
 public:
  bool interactable = true;
  Ref<ToggleGroup> group;
  Signal<bool> onValueChanged;
  bool IsOn() const { return isOn; }
  // Raises onValueChanged when the value changes (unless `notify` is false).
  void SetIsOn(bool on, bool notify = true);
  // A player's press: flips it, except the on toggle of a group that may not be empty.
  bool Click();
  bool isOn = false;
};

class Slider : public Component {
  WM_COMPONENT(Slider, Component)
 public:
  float minValue = 0, maxValue = 1;
  bool interactable = true;
  Signal<float> onValueChanged;
  float Value() const { return value; }
  // Clamped to [minValue, maxValue]; raises onValueChanged when it changes.
  void SetValue(float v, bool notify = true);
  float value = 0;
};

// A line of text the player types (a name).
class InputField : public Component {
  WM_COMPONENT(InputField, Component)
 public:
  std::string text;
  int maxBytes = 96;
  bool interactable = true;
  Signal<const std::string&> onSubmit;  // Enter pressed, or SetText with submit
  void SetText(const std::string& value, bool submit = false);
};

// A panel that sits above everything else while shown: what lies beneath is
// dimmed and does not react. Escape presses `cancelButton` (the panel's close).
class ModalPanel : public Component {
  WM_COMPONENT(ModalPanel, Component)
 public:
  Ref<Button> cancelButton;
  float dim = 0.6f;  // opacity of the black laid over the screen beneath
};

// Escape, when no modal panel is shown, presses `button` (the first active one).
class BackAction : public Component {
  WM_COMPONENT(BackAction, Component)
 public:
  Ref<Button> button;
};

// The on-screen joystick: two readings in -1..1. Tests and headless runs move it
// with SetInput; touches do on a device.
class Joystick : public Component {
  WM_COMPONENT(Joystick, Component)
 public:
  float handleRange = 1;
  float deadZone = 0;
  float Horizontal() const { return m_input.x; }
  float Vertical() const { return m_input.y; }
  Vec2 Direction() const { return m_input; }
  // Input in -1..1 per axis, clipped to the unit circle; below the dead zone reads 0.
  void SetInput(Vec2 input);
  // Input back to zero, handle back to the centre.
  void ResetInput();

 private:
  Vec2 m_input;
};

// The look area: reports the pointer movement of this frame only.
class TouchField : public Component {
  WM_COMPONENT(TouchField, Component)
 public:
  // Pointer movement since the last frame, in reference pixels.
  Vec2 TouchDist() const { return m_dist; }
  bool Pressed() const { return m_pressed; }
  // Adds movement for this frame (a drag of a finger or the mouse).
  void Drag(Vec2 delta);
  void SetPressed(bool p) { m_pressed = p; }

 protected:
  void OnLateFrame() override;

 private:
  Vec2 m_dist;
  bool m_pressed = false;
};

}  // namespace wm
