#pragma once
// Scripted input for headless runs and demos: timed commands that press
// buttons, hold the joystick, drag the look field and load scenes, as a player
// would. One command a line, "<time> <command> <arguments>", time in seconds of
// unscaled time since start ('#' starts a comment):
//   2.5 click Pause            press the button on the object named (or path) "Pause"
//   3.0 joystick 0 1           hold the first joystick found at (x, y) until changed
//   3.0 drag 40 0              drag the first touch field by (dx, dy) this frame
//   4.0 log some text          write a line to the log
//   5.0 text NameField Ada     type into a text field and press Enter
//   9.0 quit                   end the run
// Game-specific commands (for example loading a scene behind the loading
// screen) are added by the game through AddCommand. Each command run is an input of the
// run: it goes to the InputJournal, and a replay runs it again from there.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine_system.hpp"

namespace wm {

class World;

class ScriptedInput : public EngineSystem {
 public:
  using Handler = std::function<bool(const std::vector<std::string>& args)>;
  explicit ScriptedInput(World& world);

  // Parses a script; false with `error` ("line N: ...") when it is malformed.
  bool Load(const std::string& text, std::string& error);
  void AddCommand(const std::string& name, Handler h) { m_handlers[name] = std::move(h); }
  // A command that only feeds the window (a tap, a steering key, a screenshot): what the
  // window then does is the input, journaled where it happens, so the command is not.
  void AddWindowCommand(const std::string& name, Handler h) {
    m_windowOnly.insert(name);
    AddCommand(name, std::move(h));
  }
  bool Finished() const { return m_next >= m_steps.size(); }
  // Runs one command now (a replay does, for the commands its recording holds); false
  // when no command has that name.
  bool Run(const std::string& command, const std::vector<std::string>& args);

  int Order() const override { return -100; }
  void OnInput() override;

 private:
  struct Step {
    double time;
    std::string command;
    std::vector<std::string> args;
    int line;
  };
  World& m_world;
  std::vector<Step> m_steps;
  size_t m_next = 0;
  std::map<std::string, Handler> m_handlers;
  std::set<std::string> m_windowOnly;
};

}  // namespace wm
