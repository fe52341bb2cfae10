#pragma once
// UIControls: the Controls screen (opened from Settings). Each action's key, other key and
// controller button is a button: pressed, it listens, and the next key (or controller
// button) binds it; Backspace clears the slot, Escape gives up. A key another action holds
// is refused and the line under the list says which action holds it. Reset brings the
// defaults back. The options beside (invert-Y, hold to crouch, rumble, touch controls,
// head bob, reduced flashing and shake, the outline colour, field of view, brightness,
// subtitle size and background) are stored as they change and announced through
// ComfortSettings. Everything it changes is in the preferences.
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"
#include "ui/widget_bindings.hpp"

class UIControls : public wm::Component {
  WM_COMPONENT(UIControls, wm::Component)
 public:
  // The slot listening for a key or button, or none.
  bool Listening() const { return m_listening >= 0; }
  const std::string& Message() const { return m_message; }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  struct Slot {
    std::string action;
    int slot;  // 0, 1: keys; 2: the controller button
    wm::Ref<wm::Button> button;
    wm::Ref<wm::Label> caption;
  };
  void Refresh();
  void Listen(int slot);
  void Say(std::string message);
  void Bound(const Slot& s, const std::string& refusal, const std::string& what);
  void LoadOptions();

  std::vector<Slot> m_slots;
  int m_listening = -1;
  std::string m_message;
  wm::Ref<wm::Label> m_messageLabel;
  WidgetBindings m_widgets;
  bool m_loading = false;  // setting widgets from the preferences: their signals store nothing
};
