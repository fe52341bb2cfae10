#pragma once
// Hands: what the house's scripted players press, push and drag. Every input goes through
// the world's InputJournal, as a person's does from the window, so a recording of a scripted
// run holds it and a replay repeats it. Call these at the frame's input stage (InputStage),
// where the window feeds its devices; what they do is read by that frame's steps.
#include <string>

#include "platform/core/math.hpp"

namespace wm {
class Button;
class InputField;
class InputJournal;
class Toggle;
class World;
}  // namespace wm

namespace qa {

class Hands {
 public:
  explicit Hands(wm::World& world);

  // The on-screen joystick, held where it is put until moved again (fed only when it changes).
  void Stick(wm::Vec2 input);
  // A drag across the look field, in the field's units.
  void Look(wm::Vec2 drag);
  // A press of a shown, enabled button; false if it is not there to press.
  bool Press(wm::Button* button);
  void Press(wm::Toggle& toggle);
  void Type(wm::InputField& field, const std::string& text);
  void Quit();

 private:
  wm::World& m_world;
  wm::InputJournal& m_journal;
  wm::Vec2 m_stick;
};

}  // namespace qa
