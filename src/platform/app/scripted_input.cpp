/*
 * Runs timed text commands as if a player made them. The constructor fills a table of handlers by
 * name, Load turns a script into steps sorted by time, and OnInput runs the steps that have come
 * due, telling InputJournal first. Handlers act on the world directly, since the command line is
 * what the journal keeps; "text" is the exception and feeds the journal itself. Commands must be
 * added before Load, which refuses names it does not find in the table.
 */
#include "platform/app/scripted_input.hpp"

#include <algorithm>
#include <sstream>

#include "platform/app/input_journal.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"

namespace wm {
namespace {

GameObject* FindByNameOrPath(World& w, const std::string& name) {
  if (GameObject* o = w.Find(name)) return o;
  return nullptr;
}

// std::stof throws on a word that is no number or is out of range, which counts as a failed parse.
// `used` must cover the whole word: "1.5s" uses 3 of 4 characters and is refused.
bool ParseFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

}  // namespace

ScriptedInput::ScriptedInput(World& world) : m_world(world) {
  m_handlers["click"] = [this](const std::vector<std::string>& a) {
    if (a.size() != 1) return false;
    GameObject* o = FindByNameOrPath(m_world, a[0]);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    if (!b) {
      Log::Warn("script: no shown button '{}'", a[0]);
      // True, because the command was well formed; false is kept for bad arguments.
      return true;
    }
    if (!b->Click()) Log::Warn("script: button '{}' is not interactable", a[0]);
    return true;
  };
  m_handlers["joystick"] = [this](const std::vector<std::string>& a) {
    float x, y;
    if (a.size() != 2 || !ParseFloat(a[0], x) || !ParseFloat(a[1], y)) return false;
    for (Joystick* j : m_world.FindObjectsOfType<Joystick>()) j->SetInput({x, y});
    return true;
  };
  m_handlers["drag"] = [this](const std::vector<std::string>& a) {
    float x, y;
    if (a.size() != 2 || !ParseFloat(a[0], x) || !ParseFloat(a[1], y)) return false;
    if (TouchField* t = m_world.FindObjectOfType<TouchField>()) t->Drag({x, y});
    return true;
  };
  // "<t> text <object> <words...>" types into a text field and presses Enter, with or
  // without a window; what it types is the input (journaled as typed), not the command.
  AddWindowCommand("text", [this](const std::vector<std::string>& a) {
    if (a.empty()) return false;
    GameObject* o = FindByNameOrPath(m_world, a[0]);
    auto* field = o ? o->GetComponent<InputField>() : nullptr;
    if (!field) return false;
    std::string typed;
    // The words were split at blanks, so they are joined again with single ones. With no words the
    // field is set to empty text.
    for (size_t i = 1; i < a.size(); ++i) typed += (i > 1 ? " " : "") + a[i];
    InputJournal& journal = m_world.GetSystem<InputJournal>();
    journal.SetText(*field, typed);
    journal.Submit(*field);
    return true;
  });
  m_handlers["log"] = [](const std::vector<std::string>& a) {
    std::string text;
    for (auto& s : a) text += (text.empty() ? "" : " ") + s;
    Log::Info("script: {}", text);
    return true;
  };
  m_handlers["quit"] = [this](const std::vector<std::string>&) {
    m_world.RequestQuit();
    return true;
  };
}

bool ScriptedInput::Load(const std::string& text, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  std::vector<Step> steps;
  while (std::getline(in, line)) {
    ++number;
    // Cuts at the first '#' wherever it stands, so typed or logged text cannot contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string timeText, command;
    if (!(words >> timeText)) continue;
    float t;
    if (!ParseFloat(timeText, t) || t < 0) {
      error = "line " + std::to_string(number) + ": expected a time in seconds, found '" + timeText + "'";
      return false;
    }
    if (!(words >> command)) {
      error = "line " + std::to_string(number) + ": a command is missing after the time";
      return false;
    }
    if (!m_handlers.count(command)) {
      error = "line " + std::to_string(number) + ": unknown command '" + command + "'";
      return false;
    }
    Step s{t, command, {}, number};
    for (std::string w; words >> w;) s.args.push_back(w);
    steps.push_back(std::move(s));
  }
  // A stable sort, so commands with the same time run in the order they were written. The old
  // steps are replaced only now, after the whole script has parsed.
  std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
  m_steps = std::move(steps);
  m_next = 0;
  return true;
}

bool ScriptedInput::Run(const std::string& command, const std::vector<std::string>& args) {
  auto handler = m_handlers.find(command);
  if (handler == m_handlers.end()) return false;
  if (!handler->second(args)) Log::Warn("script: bad arguments for '{}'", command);
  return true;
}

void ScriptedInput::OnInput() {
  InputJournal& journal = m_world.GetSystem<InputJournal>();
  if (journal.Replaying()) return;  // the replay runs the recorded commands instead
  double now = m_world.GetTime().unscaledTime;
  // Runs all steps that are due, so a long frame skips none: going from 2.4 to 2.7 s runs those at
  // 2.5 and 2.6. The small margin admits a step whose time differs from the clock by rounding.
  while (m_next < m_steps.size() && m_steps[m_next].time <= now + 1e-6) {
    const Step& s = m_steps[m_next++];
    // Journaled before the handler runs, so that what the command causes follows it in the
    // recording.
    if (!m_windowOnly.count(s.command)) journal.ScriptCommand(s.command, s.args);
    if (!m_handlers[s.command](s.args)) Log::Warn("script line {}: bad arguments for '{}'", s.line, s.command);
  }
}

}  // namespace wm
