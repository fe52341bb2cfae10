/*
 * Passes a scripted player's input on to the InputJournal, dropping a stick position already held,
 * a zero drag and a press on a button that is hidden or disabled.
 */
#include "qa/hands.hpp"

#include "core/game_manager.hpp"
#include "platform/app/input_journal.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"

namespace qa {

Hands::Hands(wm::World& world) : m_world(world), m_journal(world.GetSystem<wm::InputJournal>()) {}

void Hands::Stick(wm::Vec2 input) {
  // The game recentres the joystick itself (a revive, a cutscene): a held push is fed again.
  const GameManager* gm = GameManager::_instance.Get();
  const wm::Joystick* j = gm ? gm->leftJoyStick.Get() : nullptr;
  // Say (0, 1) is held and the game zeroes the joystick: the next Stick((0, 1)) equals m_stick,
  // yet is fed again. A stick at rest never counts as recentred, so it is not fed every frame.
  const bool recentred = j && j->Horizontal() == 0 && j->Vertical() == 0 && (m_stick.x != 0 || m_stick.y != 0);
  if (input.x == m_stick.x && input.y == m_stick.y && !recentred) return;
  m_stick = input;
  m_journal.SetJoysticks(input);
}

void Hands::Look(wm::Vec2 drag) {
  if (drag.x != 0 || drag.y != 0) m_journal.Drag(drag);
}

bool Hands::Press(wm::Button* button) {
  if (!button || !button->GetGameObject().ActiveInHierarchy() || !button->interactable) return false;
  return m_journal.Click(*button);
}

void Hands::Press(wm::Toggle& toggle) { m_journal.ClickToggle(toggle); }

void Hands::Type(wm::InputField& field, const std::string& text) { m_journal.SetText(field, text); }

void Hands::Quit() { m_journal.RequestQuit(); }

}  // namespace qa
