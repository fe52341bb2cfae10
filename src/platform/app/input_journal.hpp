#pragma once
// The one way outside input reaches the world: keys, the pointer, the on-screen joystick,
// look-field drags, buttons, toggles, sliders, text, script commands and quit requests
// from the window and from scripts all go through here, and so do wall-clock readings
// (WallClock). That makes a run repeatable: a recording keeps the seed, each frame's
// time and every input at the frame and stage where it took effect; a replay feeds the
// same calls at the same points and ignores the window and the script.
//
// Stages: what the window and scripts feed while reading devices (frame step 1) is
// replayed at this system's OnInput, before the scripted input and the window run;
// what the window applies while drawing its screens (a pressed button, a moved
// slider) is replayed at its OnDraw, just before the window draws. A click keeps the
// stage it had live, so it meets the world in the state it met it then.
//
// The file is text, a line an entry:
//   input-journal 1
//   seed 5
//   frame 0 0.011111111            frame number, its unscaled time
//   in script joystick 0 1         a script command, run as the script ran it
//   in key+ W                      key presses and releases, pointer, joystick, drag
//   in pad+ South                  controller buttons, a stick's place, a touch seen
//   in pad-stick Left 0 0.5
//   draw click 3 GameUI/Pause      the button at index 3 of the world (by FindObjectsOfType), its path
//   clock 1766614552123456789      a wall-clock reading (system clock ticks)
//   mark tester                    the run is not plain play, and why (once a word, anywhere)
//   end 1982 quit                  frames run, and whether the run was asked to quit
// Readings after the end line are those the world's quit makes. The words of `mark` are
// the game's; this system adds `script` itself when a script command runs. A recording
// without marks (all those made before marks existed) is a run of plain play.
//
// A replay that departs from its recording (the file runs out, a reading is asked for
// where none was recorded, a recorded button is not where it was) stops with an error
// naming the frame.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/input.hpp"
#include "platform/core/engine_system.hpp"
#include "platform/core/math.hpp"

namespace wm {

class World;
class Button;
class Toggle;
class Slider;
class InputField;
class ListView;

class InputJournal : public EngineSystem {
 public:
  enum class Mode { Live, Recording, Replaying };

  // A recording as read from its file.
  struct Entry {
    std::string kind;
    std::vector<std::string> args;
    int line = 0;
  };
  struct Frame {
    float dt = 0;
    std::vector<Entry> input, draw;
    std::vector<int64_t> clocks;
  };
  struct Recording {
    uint64_t seed = 0;
    std::vector<int64_t> startClocks, quitClocks;  // before the first frame, after the last
    std::vector<Frame> frames;
    std::vector<std::string> marks;  // in the order first made
    bool ended = false;  // the end line was there
    bool quit = false;   // the recorded run was asked to quit
  };
  // Reads a recording; false with `error` ("<file>: line N: ...") when it cannot.
  static bool Read(const std::string& path, Recording& out, std::string& error);

  explicit InputJournal(World& world);
  ~InputJournal() override;

  // Starts writing a recording of a run with this seed; false with `error`.
  bool Record(const std::string& path, uint64_t seed, std::string& error);
  // Replays a recording (the world was made with its seed).
  void Replay(Recording recording);
  Mode GetMode() const { return m_mode; }
  bool Replaying() const { return m_mode == Mode::Replaying; }

  // --- the frame loop ---
  // Recording: the frame about to run and its time. Replaying: the recorded time of
  // the next frame; false when the recording has no more frames (Error() says why if
  // it stopped short).
  void BeginFrame(float dt);
  bool NextFrame(float& dt);
  // After a frame (and after the world's quit): a replay checks every reading of the
  // frame was asked for; a recording is flushed, so a crash keeps what came before.
  void EndFrame();
  // After the last frame, before the world quits: writes the end line, or checks the
  // replay ended where its recording did (`quit`: the world was asked to quit;
  // `stoppedEarly`: a frame limit or the window closing stopped a replay).
  void EndRun(bool quit, bool stoppedEarly);
  // The way the replay departed from its recording, naming the frame; empty if it has not.
  const std::string& Error() const { return m_error; }

  // --- feeds (ignored in a replay) ---
  void PressKey(Key key);
  void ReleaseKey(Key key);
  void ReleaseAllKeys();
  void MoveMouse(Vec2 delta);
  void PressButton(PadButton button);
  void ReleaseButton(PadButton button);
  void SetStick(PadStick stick, Vec2 value);
  void NoteTouch();
  void SetJoysticks(Vec2 input);  // every shown joystick
  void Drag(Vec2 delta);          // the first look field
  void RequestQuit();
  // The window closing stops a replay too (it is not an input of the run).
  void WindowClosed();
  bool Click(Button& button);
  void ClickToggle(Toggle& toggle);
  void SetSlider(Slider& slider, float value);
  void SetText(InputField& field, const std::string& text);
  void Submit(InputField& field);
  void ScrollList(ListView& list, float delta);
  void DismissDialog();
  // A script command about to run (recorded; run again by a replay through the script).
  void ScriptCommand(const std::string& command, const std::vector<std::string>& args);

  // --- marks: why a run is not plain play, for whoever judges it (a leaderboard) ---
  // Notes `word` (no blanks) once; a recording writes it at once. A replay starts with the
  // recorded marks and adds those its run makes again.
  void Mark(const std::string& word);
  bool Marked(const std::string& word) const;
  const std::vector<std::string>& Marks() const { return m_marks; }

  int Order() const override { return -101; }  // before the script (-100) and the window (-95)
  void OnInput() override;
  void OnDraw() override;

 private:
  enum class Stage { Start, Input, Draw, Quit };
  bool Feed(Entry entry);  // records and applies; false in a replay
  bool Apply(const Entry& entry);
  void Diverged(const std::string& why);
  template <typename T>
  T* Resolve(const Entry& entry);
  template <typename T>
  std::vector<std::string> Locate(T& component);
  int64_t ReadClock();
  void Write(const std::string& line);

  World& m_world;
  Mode m_mode = Mode::Live;
  Stage m_stage = Stage::Start;
  long m_frame = -1;  // the frame running
  std::FILE* m_out = nullptr;
  Recording m_replay;
  size_t m_clockNext = 0;  // the next reading of the frame (or start or quit) to serve
  bool m_windowClosed = false;
  std::vector<std::string> m_marks;
  std::string m_error;
};

}  // namespace wm
