/*
 * Runs a screen of rebindable controls and stored options, using whichever of the named objects
 * exist under its own. A click on a slot puts its index in m_listening; OnFrame then polls the
 * input, passes the press to PlayerActions and gives the answer to Bound, which stops listening,
 * writes the message and redraws the captions. Options take another path: a widget's change goes
 * straight to the preferences and ComfortSettings is told. LoadOptions runs the other way, with
 * m_loading raised so that nothing it sets is stored again. OnCreated must fill m_slots first,
 * since the click handlers and m_listening hold indices into it.
 */
#include "ui/ui_controls.hpp"

#include "core/prefs.hpp"
#include "platform/app/input.hpp"
#include "player/input/player_actions.hpp"
#include "ui/binding_labels.hpp"
#include "ui/comfort_settings.hpp"
#include "ui/control_prefs.hpp"
#include "ui/language_manager.hpp"

// No fields are registered: OnCreated finds its widgets by path under this object.
WM_REGISTER_COMPONENT(UIControls) {}

namespace {

std::string Term(const std::string& key) { return LanguageManager::Instance().GetResourceByKey(key); }

// The on/off options: object name and preference (defaults as ControlPrefs says).
struct Option {
  const char* object;
  const char* key;
  bool fallback;
};
// Adding an on/off option takes a row here and a toggle of that name under Panel; binding and
// loading both walk this table.
constexpr Option kToggles[] = {
    {"InvertY", ControlPrefs::InvertY, false},         {"CrouchHold", ControlPrefs::CrouchHold, false},
    {"Rumble", ControlPrefs::Rumble, true},            {"TouchControls", ControlPrefs::TouchControls, false},
    {"HeadBob", ControlPrefs::HeadBob, false},         {"ReducedFlashing", ControlPrefs::ReducedFlashing, false},
    {"ReducedShake", ControlPrefs::ReducedShake, false}, {"OutlineColour", ControlPrefs::OutlineColour, false},
};
struct Range {
  const char* object;
  const char* key;
  float fallback, min, max;
};
// The limits are applied when a stored value is loaded; the change handler stores the slider's
// value as it comes.
constexpr Range kSliders[] = {
    {"FieldOfView", ControlPrefs::FieldOfView, ControlPrefs::kDefaultFieldOfView, ControlPrefs::kMinFieldOfView, ControlPrefs::kMaxFieldOfView},
    {"Brightness", ControlPrefs::Brightness, 1.0f, ControlPrefs::kMinBrightness, ControlPrefs::kMaxBrightness},
    {"SubtitleBackground", ControlPrefs::SubtitleBackground, 0.5f, 0.0f, 1.0f},
};
// The position is the stored value (0 small, 1 medium, 2 large), so reordering the names would
// change what saved settings mean.
constexpr const char* kSizes[] = {"SizeSmall", "SizeMedium", "SizeLarge"};

}  // namespace

void UIControls::OnCreated() {
  wm::GameObject& self = GetGameObject();
  const wm::ActionMap& map = PlayerActions::Install(GetWorld());
  for (const std::string& action : map.Names()) {
    for (int slot = 0; slot < 3; ++slot) {
      // For an action X the three paths are Panel/Rows/X/Key0, Panel/Rows/X/Key1 and
      // Panel/Rows/X/Pad. A missing object is skipped, so a slot's index can't be worked out from
      // its action and column.
      wm::GameObject* o = self.Find("Panel/Rows/" + action + "/" + (slot == 2 ? std::string("Pad") : "Key" + std::to_string(slot)));
      if (!o) continue;
      Slot s{action, slot, o->GetComponent<wm::Button>(), nullptr};
      if (wm::GameObject* c = o->Find("Caption")) s.caption = c->GetComponent<wm::Label>();
      // Taken before the push, this is the place the slot is about to get. The handler keeps the
      // index and not a pointer, because the vector may move its elements as it grows.
      const int index = static_cast<int>(m_slots.size());
      m_widgets.Add(s.button.Get(), &wm::Button::onClick, [this, index] { Listen(index); });
      m_slots.push_back(std::move(s));
    }
  }
  if (wm::GameObject* m = self.Find("Panel/Message")) m_messageLabel = m->GetComponent<wm::Label>();
  if (wm::GameObject* r = self.Find("Panel/ResetButton"))
    m_widgets.Add(r->GetComponent<wm::Button>(), &wm::Button::onClick, [this] {
      PlayerActions::ResetToDefaults(GetWorld());
      // Cleared before Refresh, or the slot that was waiting would still show "..." and not its
      // default.
      m_listening = -1;
      Say(Term("ControlsReset"));
      Refresh();
    });
  if (wm::GameObject* c = self.Find("Panel/CloseButton"))
    m_widgets.Add(c->GetComponent<wm::Button>(), &wm::Button::onClick, [this] { GetGameObject().SetActive(false); });
  for (const Option& o : kToggles)
    if (wm::GameObject* t = self.Find(std::string("Panel/") + o.object))
      m_widgets.Add(t->GetComponent<wm::Toggle>(), &wm::Toggle::onValueChanged, [this, key = o.key](bool on) {
        if (m_loading) return;
        Prefs::SetInt(key, Prefs::BoolToInt(on));
        ComfortSettings::Changed();
      });
  for (const Range& r : kSliders)
    if (wm::GameObject* s = self.Find(std::string("Panel/") + r.object))
      m_widgets.Add(s->GetComponent<wm::Slider>(), &wm::Slider::onValueChanged, [this, key = r.key](float v) {
        if (m_loading) return;
        Prefs::SetFloat(key, v);
        ComfortSettings::Changed();
      });
  for (int i = 0; i < 3; ++i)
    if (wm::GameObject* t = self.Find(std::string("Panel/") + kSizes[i]))
      m_widgets.Add(t->GetComponent<wm::Toggle>(), &wm::Toggle::onValueChanged, [this, i](bool on) {
        // Choosing another size also switches the old toggle off; only the one going on may store,
        // or the old index could overwrite the new one.
        if (m_loading || !on) return;
        Prefs::SetInt(ControlPrefs::SubtitleSize, i);
        ComfortSettings::Changed();
      });
}

void UIControls::OnEnabled() {
  m_listening = -1;
  Say("");
  LoadOptions();
  Refresh();
}

// Listening() must not stay true for a screen that is hidden.
void UIControls::OnDisabled() { m_listening = -1; }

// Brings the widgets in line with the preferences each time the screen is enabled. Setting a
// widget can raise its change signal, which the handlers ignore while m_loading is true.
void UIControls::LoadOptions() {
  m_loading = true;
  wm::GameObject& self = GetGameObject();
  for (const Option& o : kToggles)
    if (wm::GameObject* t = self.Find(std::string("Panel/") + o.object))
      if (auto* toggle = t->GetComponent<wm::Toggle>()) toggle->SetIsOn(ComfortSettings::Flag(o.key, o.fallback));
  for (const Range& r : kSliders)
    if (wm::GameObject* s = self.Find(std::string("Panel/") + r.object))
      if (auto* slider = s->GetComponent<wm::Slider>()) slider->SetValue(Prefs::GetFloatIn(r.key, r.fallback, r.min, r.max));
  // Medium is the size when nothing is stored.
  const int size = Prefs::GetInt(ControlPrefs::SubtitleSize, 1);
  for (int i = 0; i < 3; ++i)
    if (wm::GameObject* t = self.Find(std::string("Panel/") + kSizes[i]))
      if (auto* toggle = t->GetComponent<wm::Toggle>()) toggle->SetIsOn(i == size);
  m_loading = false;
}

// Rewrites every caption from the action map, so it suits one changed binding as well as a full
// reset. The listening slot shows "..." and an empty one "-"; a slot without a caption, or whose
// action the map doesn't know, is left alone.
void UIControls::Refresh() {
  const wm::ActionMap& map = PlayerActions::Install(GetWorld());
  for (size_t i = 0; i < m_slots.size(); ++i) {
    const Slot& s = m_slots[i];
    wm::Label* caption = s.caption.Get();
    const wm::ActionBinding* b = map.Find(s.action);
    if (!caption || !b) continue;
    if (int(i) == m_listening) caption->text = "...";
    else if (s.slot == 2) caption->text = b->button == wm::PadButton::None ? "-" : PadLabel(b->button);
    else caption->text = b->keys[s.slot] == wm::Key::None ? "-" : KeyLabel(b->keys[s.slot]);
  }
}

// The text is kept in m_message too, so Message() answers even when the scene has no message
// label.
void UIControls::Say(std::string message) {
  m_message = std::move(message);
  if (wm::Label* l = m_messageLabel.Get()) l->text = m_message;
}

// Clicking a second slot while one is waiting simply moves the wait: Refresh gives the first its
// binding back and puts "..." on the second.
void UIControls::Listen(int slot) {
  m_listening = slot;
  const Slot& s = m_slots[size_t(slot)];
  Say(Term(s.slot == 2 ? "PressButtonFor" : "PressKeyFor") + " " + Term("Action" + s.action));
  Refresh();
}

// Ends a binding attempt, accepted or refused; after a refusal the player has to click the slot
// again. An empty refusal means the map took the binding. With what "E" and refusal "in use by
// Crouch", the ten-character prefix is cut off and the line becomes "E: ", the term InUseBy, a
// space and the term ActionCrouch.
void UIControls::Bound(const Slot& s, const std::string& refusal, const std::string& what) {
  m_listening = -1;
  if (refusal.empty()) {
    Say("");
  } else if (refusal.rfind("in use by ", 0) == 0) {  // the action map's words, put in the player's language
    Say(what + ": " + Term("InUseBy") + " " + Term("Action" + refusal.substr(10)));
  } else {
    Say(what + ": " + Term("KeyReserved"));
  }
  Refresh();
}

// Listening: the first key or controller button pressed this frame binds the slot.
void UIControls::OnFrame() {
  if (m_listening < 0) return;
  const Slot& s = m_slots[size_t(m_listening)];
  // Tested before the scans and for both kinds of slot, so the keyboard's Backspace clears a
  // controller slot as well.
  if (wm::Input::GetKeyDown(wm::Key::Backspace)) {
    Bound(s, s.slot == 2 ? PlayerActions::BindButton(GetWorld(), s.action, wm::PadButton::None)
                         : PlayerActions::BindKey(GetWorld(), s.action, s.slot, wm::Key::None), "");
    return;
  }
  if (s.slot == 2) {
    // If several buttons go down in the same frame, the one with the lowest enum value wins; the
    // key scan below works the same way.
    for (int b = 1; b < int(wm::PadButton::Count); ++b) {
      auto button = static_cast<wm::PadButton>(b);
      if (button == wm::PadButton::Start || !wm::Input::GetButtonDown(button)) continue;  // Start steers the screens
      Bound(s, PlayerActions::BindButton(GetWorld(), s.action, button), PadLabel(button));
      return;
    }
    return;
  }
  for (int k = 1; k < int(wm::Key::Count); ++k) {
    auto key = static_cast<wm::Key>(k);
    if (!wm::Input::GetKeyDown(key) || key == wm::Key::Backspace) continue;
    // Leaves the binding as it was. Because it is caught here, Escape can't be bound from this
    // screen.
    if (key == wm::Key::Escape) {  // gives up
      m_listening = -1;
      Say("");
      Refresh();
      return;
    }
    Bound(s, PlayerActions::BindKey(GetWorld(), s.action, s.slot, key), KeyLabel(key));
    return;
  }
}
