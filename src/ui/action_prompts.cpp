/*
 * Turns the state of GameManager's buttons into two lines of text, once a frame. OnFrame gathers
 * all that the texts depend on into a State, compares it with the last one and rebuilds the labels
 * only when they differ. Anything new that should change the texts must therefore go into State as
 * well.
 */
#include "ui/action_prompts.hpp"

#include "core/game_manager.hpp"
#include "platform/app/input.hpp"
#include "platform/ui/touch_overlay.hpp"
#include "player/input/player_actions.hpp"
#include "ui/binding_labels.hpp"
#include "ui/language_manager.hpp"

WM_REGISTER_COMPONENT(ActionPrompts) {
  r.Field("prompt", &ActionPrompts::prompt).Field("actions", &ActionPrompts::actions).Field("crosshair", &ActionPrompts::crosshair);
}

namespace {

// The last two bits are no buttons; they sit in the same mask so that a change in them also
// rebuilds the texts. Use and drop on screen give 1 + 8 = 9, and pausing makes it 137, which
// blanks both lines.
enum Bit : unsigned { kUse = 1, kHide = 2, kGetOut = 4, kDrop = 8, kCrouch = 16, kStand = 32, kTouch = 64, kCovered = 128 };

bool Shown(const wm::Ref<wm::Button>& b) {
  const wm::Button* button = b.Get();
  return button && button->GetGameObject().ActiveInHierarchy();
}

std::string Term(const char* key) { return LanguageManager::Instance().GetResourceByKey(key); }

}  // namespace

void ActionPrompts::OnFrame() {
  GameManager* gm = GameManager::_instance.Get();
  if (!gm) return;
  const wm::ActionMap& map = PlayerActions::Install(GetWorld());
  State& s = m_scratch;
  s.shown = (Shown(gm->useBtn) ? kUse : 0) | (Shown(gm->hideBtn) ? kHide : 0) | (Shown(gm->getoutBtn) ? kGetOut : 0) |
            (Shown(gm->dropBtn) ? kDrop : 0) | (Shown(gm->crouchBtn) ? kCrouch : 0) | (Shown(gm->standBtn) ? kStand : 0) |
            (wm::TouchOverlay::Shown() ? kTouch : 0) | (gm->isGamePause || gm->isPlayerDead ? kCovered : 0);
  s.device = static_cast<int>(wm::Input::LastDevice());
  s.revision = map.Revision();
  const wm::Label* verb = gm->useOrGrabTxt.Get();
  const wm::Label* name = gm->itemNameTxt.Get();
  s.verb = verb ? verb->text : std::string();
  // A name label that is switched off counts as no name, whatever text it still holds.
  s.name = name && name->GetGameObject().ActiveSelf() ? name->text : std::string();
  // Set before the early return, so the crosshair is updated even in frames where the texts stay
  // as they are.
  if (wm::Crosshair* mark = crosshair.Get()) mark->lit = (s.shown & (kUse | kHide)) != 0;
  if (s == m_state) return;
  m_state = s;

  const auto device = static_cast<wm::InputDevice>(s.device);
  // An action without a key on this device shows its words alone, without the gap.
  auto line = [&](const char* action, const std::string& what) {
    std::string key = ActionLabel(map, action, device);
    return key.empty() ? what : key + "  " + what;
  };
  std::string centre, rest;
  // Paused, dead or in the hints, a panel lies over play: its words would show through.
  if (!(s.shown & (kTouch | kCovered))) {
    // All three go by the Use action, so only one can be offered: use comes before hide, and hide
    // before getting out.
    if (s.shown & kUse) centre = line(PlayerActions::Use, s.name.empty() ? s.verb : s.verb + " " + s.name);
    else if (s.shown & kHide) centre = line(PlayerActions::Use, Term("Hide"));
    else if (s.shown & kGetOut) centre = line(PlayerActions::Use, Term("GetOut"));
    auto add = [&](std::string part) { rest += (rest.empty() ? "" : "     ") + part; };
    if (s.shown & kDrop) add(line(PlayerActions::Drop, Term("Drop")));
    if (s.shown & kCrouch) add(line(PlayerActions::Crouch, Term("Crouch")));
    // Standing up is the Crouch action again, so it shows the same key.
    if (s.shown & kStand) add(line(PlayerActions::Crouch, Term("Stand")));
    add(line(PlayerActions::Hint, Term("Hint")));
    // Pause is named by a fixed button or key here, not looked up in the action map.
    add((device == wm::InputDevice::Pad ? std::string("Start") : KeyLabel(wm::Key::Escape)) + "  " + Term("PromptPause"));
  }
  if (wm::Label* l = prompt.Get()) l->text = centre;
  if (wm::Label* l = actions.Get()) l->text = rest;
}
