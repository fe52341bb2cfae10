/*
 * Passes outside input to the world in one of three ways: applied at once, applied and written to
 * a text file, or dropped while a recording supplies the input instead. A feed method builds an
 * Entry and asks Feed whether it may take effect; in a replay OnInput and OnDraw walk the frame's
 * recorded entries and Apply carries them out. m_frame, m_stage and m_clockNext say where in the
 * run a line or a clock reading belongs. Record or Replay comes before the first frame, then
 * BeginFrame or NextFrame and EndFrame around each frame, then EndRun, which moves the clock
 * readings to those of the quit.
 */
#include "platform/app/input_journal.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "platform/app/scripted_input.hpp"
#include "platform/core/log.hpp"
#include "platform/core/wall_clock.hpp"
#include "platform/core/world.hpp"
#include "platform/io/file_io.hpp"
#include "platform/ui/list_view.hpp"
#include "platform/ui/system_dialog.hpp"
#include "platform/ui/touch_overlay.hpp"
#include "platform/ui/widgets.hpp"

namespace wm {
namespace {

constexpr const char* kHeader = "input-journal 1";

// Shortest text that reads back as the same float.
std::string FloatText(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

// The whole word must be the number: "0.5x" stops at the x and is refused, and so is an empty
// word. On failure `out` may already hold the part that was read.
bool ParseFloat(const std::string& s, float& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

// As ParseFloat, for whole numbers. A value too large for Int is refused rather than wrapped, and
// an unsigned Int takes no minus sign, so "-1" is no seed and no index.
template <typename Int>
bool ParseInt(const std::string& s, Int& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

// Words of a line hold no blanks: a blank, '%' and control bytes are written as %XX.
std::string Escape(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = s.empty() ? "%" : "";  // "%" alone is the empty word
  // The byte is taken as unsigned, so bytes of 0x80 and up (UTF-8 text) are not mistaken for
  // control bytes and pass unchanged. A newline becomes %0A, which keeps an entry on its one line.
  for (unsigned char c : s) {
    if (c <= ' ' || c == '%' || c == 0x7f) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out;
}

std::string Unescape(const std::string& s) {
  // Escape writes a real percent sign as %25, so a lone "%" can only stand for the empty word.
  if (s == "%") return {};
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned value = 0;
    // Two characters must follow the '%'. For "%20" at i = 0 the digits 2 and 0 give 32, a blank;
    // i moves on by 2 and the loop's own step passes the last digit. In "%4G" the parse stops
    // after one digit, so the '%' is kept as plain text.
    auto [ptr, ec] = s[i] == '%' && i + 2 < s.size() ? std::from_chars(s.data() + i + 1, s.data() + i + 3, value, 16)
                                                     : std::from_chars_result{nullptr, std::errc::invalid_argument};
    if (ec == std::errc() && ptr == s.data() + i + 3) {
      out += char(value);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

Vec2 ArgsVec(const InputJournal::Entry& e, size_t at) {
  Vec2 v{};
  // Both parts must read, or the result is the zero vector; a half-read x is never returned.
  if (e.args.size() < at + 2 || !ParseFloat(e.args[at], v.x) || !ParseFloat(e.args[at + 1], v.y)) return {};
  return v;
}

}  // namespace

bool InputJournal::Read(const std::string& path, Recording& out, std::string& error) {
  auto text = ReadTextFile(path);
  if (!text) {
    error = path + ": cannot read the file";
    return false;
  }
  std::istringstream in(*text);
  std::string line;
  int number = 0;
  // Filled apart from `out`, which is assigned only after the last check, so a failed read leaves
  // the caller's recording as it was.
  Recording rec;
  bool header = false, seeded = false;
  auto fail = [&](const std::string& why) {
    error = path + ": line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    // Blank lines are skipped but still counted, so the line numbers in errors match the file.
    if (w.empty()) continue;
    if (!header) {
      // Compares the whole line and not its words, so a stray blank before or after the header is
      // refused as well.
      if (line != kHeader) return fail("this is not an input recording (expected '" + std::string(kHeader) + "')");
      header = true;
      continue;
    }
    const std::string& kind = w[0];
    if (kind == "seed") {
      if (w.size() != 2 || !ParseInt(w[1], rec.seed)) return fail("expected 'seed <number>'");
      // A flag and not the value tells that the line was there, since 0 is a seed like others. The
      // seed line may stand anywhere after the header; a second one replaces the first.
      seeded = true;
    } else if (rec.ended && kind != "clock" && kind != "mark") {
      return fail("'" + kind + "' after the end line");
    } else if (kind == "frame") {
      long n = 0;
      Frame f;
      // Written as !(dt > 0) so that NaN is refused along with zero and negative times.
      if (w.size() != 3 || !ParseInt(w[1], n) || !ParseFloat(w[2], f.dt) || !(f.dt > 0))
        return fail("expected 'frame <number> <seconds>'");
      // Frames are numbered from 0 without gaps: after frames 0 and 1 the size is 2, and only
      // "frame 2" is accepted. A lost or doubled block of lines shows up here.
      if (n != long(rec.frames.size())) return fail("frame " + w[1] + " where frame " + std::to_string(rec.frames.size()) + " was due");
      rec.frames.push_back(std::move(f));
    } else if (kind == "in" || kind == "draw") {
      if (rec.frames.empty()) return fail("an input before the first frame");
      if (w.size() < 2) return fail("an input without its kind");
      // The entry keeps its line number, so that a departure found much later, while replaying,
      // can still point into the file.
      Entry e{w[1], {}, number};
      for (size_t i = 2; i < w.size(); ++i) e.args.push_back(Unescape(w[i]));
      (kind == "in" ? rec.frames.back().input : rec.frames.back().draw).push_back(std::move(e));
    } else if (kind == "clock") {
      int64_t ticks = 0;
      // The place in the file decides whose reading it is: before any frame line it belongs to the
      // start, after the end line to the quit, otherwise to the latest frame. The order within
      // each list is the order in which ReadClock serves them.
      if (w.size() != 2 || !ParseInt(w[1], ticks)) return fail("expected 'clock <ticks>'");
      (rec.ended ? rec.quitClocks : rec.frames.empty() ? rec.startClocks : rec.frames.back().clocks).push_back(ticks);
    } else if (kind == "mark") {
      if (w.size() != 2) return fail("expected 'mark <word>'");
      // The word stays in its escaped form, the form in which m_marks holds it and Marked looks it
      // up.
      if (std::find(rec.marks.begin(), rec.marks.end(), w[1]) == rec.marks.end()) rec.marks.push_back(w[1]);
    } else if (kind == "end") {
      long n = 0;
      if (w.size() != 3 || !ParseInt(w[1], n) || (w[2] != "quit" && w[2] != "stop"))
        return fail("expected 'end <frames> quit|stop'");
      // Catches a file that lost whole frames at its tail but kept its end line.
      if (n != long(rec.frames.size())) return fail("the end line counts " + w[1] + " frames, the file holds " + std::to_string(rec.frames.size()));
      rec.ended = true;
      rec.quit = w[2] == "quit";
    } else {
      return fail("unknown entry '" + kind + "'");
    }
  }
  if (!header) {
    error = path + ": the file is empty";
    return false;
  }
  if (!seeded) {
    error = path + ": the seed line is missing";
    return false;
  }
  out = std::move(rec);
  return true;
}

InputJournal::InputJournal(World& world) : m_world(world) {}

// The clock source set by Record or Replay captures this object, so it must be taken out before
// the object goes away. In live play no source was set here, and none is cleared.
InputJournal::~InputJournal() {
  if (m_mode != Mode::Live) WallClock::SetSource({});
  if (m_out) std::fclose(m_out);
}

// Opens the file for writing, which empties an existing one. When that fails the mode does not
// change and the clock source is not set.
bool InputJournal::Record(const std::string& path, uint64_t seed, std::string& error) {
  m_out = std::fopen(path.c_str(), "w");
  if (!m_out) {
    error = "cannot write the recording " + path;
    return false;
  }
  m_mode = Mode::Recording;
  Write(kHeader);
  Write("seed " + std::to_string(seed));
  // Set only after the header and seed are written: from here on each wall-clock reading adds a
  // line, and the header has to be the first.
  WallClock::SetSource([this] { return WallClock::TimePoint(WallClock::TimePoint::duration(ReadClock())); });
  return true;
}

// Leaves m_frame at -1 and the stage at Start, so readings made before the first NextFrame are
// served from startClocks.
void InputJournal::Replay(Recording recording) {
  m_replay = std::move(recording);
  m_marks = m_replay.marks;
  m_mode = Mode::Replaying;
  WallClock::SetSource([this] { return WallClock::TimePoint(WallClock::TimePoint::duration(ReadClock())); });
}

// Needs m_out open, so callers check for Mode::Recording first.
void InputJournal::Write(const std::string& line) {
  std::fputs(line.c_str(), m_out);
  std::fputc('\n', m_out);
}

void InputJournal::Diverged(const std::string& why) {
  if (!m_error.empty()) return;  // the first departure is the one that matters
  std::string where = m_frame < 0 ? "before the first frame" : "at frame " + std::to_string(m_frame);
  // m_frame still holds the last frame's number while the world quits, so the stage has to
  // override it.
  if (m_stage == Stage::Quit) where = "after the last frame";
  m_error = "the replay departs from its recording " + where + ": " + why;
}

// The clock readings of the part of the run now going on.
int64_t InputJournal::ReadClock() {
  // Asks system_clock directly, because WallClock itself gets its time from this function.
  int64_t live = std::chrono::duration_cast<WallClock::TimePoint::duration>(std::chrono::system_clock::now().time_since_epoch()).count();
  if (m_mode == Mode::Recording) {
    Write("clock " + std::to_string(live));
    return live;
  }
  const std::vector<int64_t>& readings = m_stage == Stage::Start ? m_replay.startClocks
                                         : m_stage == Stage::Quit ? m_replay.quitClocks
                                                                  : m_replay.frames[size_t(m_frame)].clocks;
  // Once the replay has departed, the recorded readings no longer fit what the game asks, so it
  // gets real time until the run stops.
  if (!m_error.empty()) return live;
  if (m_clockNext >= readings.size()) {
    Diverged("the game reads the wall clock, and the recording has no more readings here (it holds " +
             std::to_string(readings.size()) + ")");
    return live;
  }
  // Readings go out strictly in order. With two recorded for this frame, the first two calls get
  // them and a third is a departure.
  return readings[m_clockNext++];
}

// Writes the frame line before anything of the frame happens, so the inputs and readings that
// follow it in the file belong to this frame when read back.
void InputJournal::BeginFrame(float dt) {
  ++m_frame;
  m_stage = Stage::Input;
  if (m_mode == Mode::Recording) Write("frame " + std::to_string(m_frame) + " " + FloatText(dt));
}

bool InputJournal::NextFrame(float& dt) {
  // The start has no EndFrame check of its own, so start readings left over are noticed here,
  // before m_clockNext goes back to 0 for the first frame.
  if (m_frame < 0 && m_clockNext < m_replay.startClocks.size())
    Diverged("the recording has wall-clock readings the game did not ask for");
  if (size_t(m_frame + 1) >= m_replay.frames.size()) {
    if (!m_replay.ended) {
      // Steps on so that the error names the frame that is absent: with frames 0 to 2 in the file
      // it says frame 3.
      ++m_frame;
      Diverged("the recording runs out (the file ends without its end line)");
    }
    return false;
  }
  m_clockNext = 0;
  dt = m_replay.frames[size_t(m_frame + 1)].dt;
  BeginFrame(dt);
  return true;
}

// Finds readings left unused; a reading too many is caught in ReadClock when it is asked for.
// Called again after the quit, it compares with quitClocks, as EndRun has set the stage by then.
void InputJournal::EndFrame() {
  if (m_mode == Mode::Recording) std::fflush(m_out);
  if (m_mode != Mode::Replaying || m_stage == Stage::Start) return;
  const size_t recorded = m_stage == Stage::Quit ? m_replay.quitClocks.size() : m_replay.frames[size_t(m_frame)].clocks.size();
  if (m_clockNext < recorded) Diverged("the recording has wall-clock readings the game did not ask for");
}

void InputJournal::EndRun(bool quit, bool stoppedEarly) {
  if (m_mode == Mode::Recording) {
    // m_frame counts from 0, so the number of frames is one more; a run without frames writes "end
    // 0".
    Write("end " + std::to_string(m_frame + 1) + (quit ? " quit" : " stop"));
    std::fflush(m_out);
  } else if (m_mode == Mode::Replaying && m_error.empty() && !stoppedEarly && !m_windowClosed) {
    const long recorded = long(m_replay.frames.size());
    // With 3 recorded frames and a stop after frame 1, m_frame + 1 is 2, less than 3, and the
    // message says the recording goes on to frame 2.
    if (m_frame + 1 < recorded)
      Diverged("the run was asked to quit here, the recording goes on to frame " + std::to_string(recorded - 1));
    else if (m_replay.quit && !quit)
      Diverged("the recorded run was asked to quit after its last frame, the replay was not");
  }
  // Changed only after the checks above, so that their errors still name the last frame. Readings
  // from here on are those of the quit, counted from 0.
  m_stage = Stage::Quit;
  m_clockNext = 0;
}

void InputJournal::OnInput() {
  // The stage is set in every mode, because a recording needs it too: Feed chooses between "in"
  // and "draw" by it.
  m_stage = Stage::Input;
  if (m_mode != Mode::Replaying || m_frame < 0 || !m_error.empty()) return;
  // Stops at the first entry that cannot be applied; later ones were made in a world that no
  // longer matches.
  for (const Entry& e : m_replay.frames[size_t(m_frame)].input)
    if (!Apply(e)) return;
}

void InputJournal::OnDraw() {
  m_stage = Stage::Draw;
  if (m_mode != Mode::Replaying || m_frame < 0 || !m_error.empty()) return;
  for (const Entry& e : m_replay.frames[size_t(m_frame)].draw)
    if (!Apply(e)) return;
}

// True means the caller must now carry the input out. The line is written before that happens, so
// marks and clock readings the input causes come after it in the file.
bool InputJournal::Feed(Entry entry) {
  if (m_mode == Mode::Replaying) return false;
  if (m_mode == Mode::Recording) {
    std::string line = m_stage == Stage::Draw ? "draw " : "in ";
    line += entry.kind;
    for (const std::string& a : entry.args) line += " " + Escape(a);
    Write(line);
  }
  return true;
}

// Names a component by its index and its object's path, in the order Resolve reads them: args[0]
// and args[1]. Further values of an entry therefore start at args[2].
template <typename T>
std::vector<std::string> InputJournal::Locate(T& component) {
  const std::vector<T*> all = m_world.FindObjectsOfType<T>(true);
  size_t index = 0;
  while (index < all.size() && all[index] != &component) ++index;
  return {std::to_string(index), component.GetGameObject().Path()};
}

// Undoes Locate by making the same search with the same argument, so both count over the same kind
// of list. The path is checked too, since after a change in the world the index alone could point
// at another object.
template <typename T>
T* InputJournal::Resolve(const Entry& e) {
  size_t index = 0;
  if (e.args.size() < 2 || !ParseInt(e.args[0], index)) {
    Diverged("line " + std::to_string(e.line) + ": '" + e.kind + "' without the index and path of its object");
    return nullptr;
  }
  const std::vector<T*> all = m_world.FindObjectsOfType<T>(true);
  if (index >= all.size() || all[index]->GetGameObject().Path() != e.args[1]) {
    Diverged("line " + std::to_string(e.line) + ": '" + e.kind + "' on '" + e.args[1] + "', which is not there (" +
             (index < all.size() ? "in its place is '" + all[index]->GetGameObject().Path() + "'" : "too few of its kind") + ")");
    return nullptr;
  }
  return all[index];
}

// One input taking effect, live or replayed; false when a replay cannot apply it.
bool InputJournal::Apply(const Entry& e) {
  InputSystem& input = m_world.GetSystem<InputSystem>();
  const std::string& k = e.kind;
  if (k == "key+" || k == "key-") {
    Key key = e.args.empty() ? Key::None : KeyFromName(e.args[0]);
    if (key == Key::None) {
      Diverged("line " + std::to_string(e.line) + ": no key named '" + (e.args.empty() ? "" : e.args[0]) + "'");
      return false;
    }
    k == "key+" ? input.PressKey(key) : input.ReleaseKey(key);
  } else if (k == "pad+" || k == "pad-") {
    PadButton b = e.args.empty() ? PadButton::None : PadButtonFromName(e.args[0]);
    if (b == PadButton::None) {
      Diverged("line " + std::to_string(e.line) + ": no controller button named '" + (e.args.empty() ? "" : e.args[0]) + "'");
      return false;
    }
    k == "pad+" ? input.PressButton(b) : input.ReleaseButton(b);
  } else if (k == "pad-stick") {
    // The name takes args[0], so the position is read from index 1 on, where mouse, stick and drag
    // start at 0.
    if (e.args.size() != 3 || (e.args[0] != "Left" && e.args[0] != "Right")) {
      Diverged("line " + std::to_string(e.line) + ": a stick without its name and place");
      return false;
    }
    input.SetStick(e.args[0] == "Left" ? PadStick::Left : PadStick::Right, ArgsVec(e, 1));
  } else if (k == "touch") {
    input.NoteTouch();
    TouchOverlay::NoteTouch();
  } else if (k == "keys-up") {
    input.ReleaseAllKeys();
  } else if (k == "mouse") {
    input.MoveMouse(ArgsVec(e, 0));
  } else if (k == "stick") {
    for (Joystick* j : m_world.FindObjectsOfType<Joystick>()) j->SetInput(ArgsVec(e, 0));
  } else if (k == "drag") {
    if (TouchField* t = m_world.FindObjectOfType<TouchField>()) t->Drag(ArgsVec(e, 0));
  } else if (k == "quit") {
    m_world.RequestQuit();
  } else if (k == "dismiss") {
    SystemDialog::Dismiss();
  } else if (k == "click") {
    // Resolve has already noted the departure when it returns null, here and in the cases below.
    Button* b = Resolve<Button>(e);
    if (!b) return false;
    b->Click();
  } else if (k == "toggle") {
    Toggle* t = Resolve<Toggle>(e);
    if (!t) return false;
    t->Click();
  } else if (k == "slider") {
    Slider* s = Resolve<Slider>(e);
    if (!s) return false;
    float v = 0;
    if (e.args.size() != 3 || !ParseFloat(e.args[2], v)) {
      Diverged("line " + std::to_string(e.line) + ": a slider without its value");
      return false;
    }
    s->SetValue(v);
  } else if (k == "text" || k == "submit") {
    InputField* f = Resolve<InputField>(e);
    if (!f) return false;
    if (k == "text") f->SetText(e.args.size() > 2 ? e.args[2] : "");
    else f->onSubmit.Raise(f->text);
  } else if (k == "scroll") {
    ListView* l = Resolve<ListView>(e);
    if (!l) return false;
    float d = 0;
    if (e.args.size() != 3 || !ParseFloat(e.args[2], d)) {
      Diverged("line " + std::to_string(e.line) + ": a scroll without its distance");
      return false;
    }
    l->ScrollBy(d);
  } else if (k == "script") {
    // The first word is the command and the rest its arguments. Run is false only for an unknown
    // command; bad arguments give a warning there and the replay goes on.
    if (e.args.empty() || !m_world.GetSystem<ScriptedInput>().Run(e.args[0], {e.args.begin() + 1, e.args.end()})) {
      Diverged("line " + std::to_string(e.line) + ": the script command '" + (e.args.empty() ? "" : e.args[0]) + "' is not known");
      return false;
    }
  } else {
    Diverged("line " + std::to_string(e.line) + ": unknown input '" + k + "'");
    return false;
  }
  return true;
}

void InputJournal::PressKey(Key key) {
  Entry e{"key+", {std::string(KeyName(key))}};
  if (Feed(e)) Apply(e);
}
void InputJournal::ReleaseKey(Key key) {
  Entry e{"key-", {std::string(KeyName(key))}};
  if (Feed(e)) Apply(e);
}
void InputJournal::ReleaseAllKeys() {
  Entry e{"keys-up", {}};
  if (Feed(e)) Apply(e);
}
void InputJournal::MoveMouse(Vec2 d) {
  Entry e{"mouse", {FloatText(d.x), FloatText(d.y)}};
  if (Feed(e)) Apply(e);
}
void InputJournal::PressButton(PadButton b) {
  Entry e{"pad+", {std::string(PadButtonName(b))}};
  if (Feed(e)) Apply(e);
}
void InputJournal::ReleaseButton(PadButton b) {
  Entry e{"pad-", {std::string(PadButtonName(b))}};
  if (Feed(e)) Apply(e);
}
void InputJournal::SetStick(PadStick stick, Vec2 v) {
  Entry e{"pad-stick", {stick == PadStick::Left ? "Left" : "Right", FloatText(v.x), FloatText(v.y)}};
  if (Feed(e)) Apply(e);
}
void InputJournal::NoteTouch() {
  Entry e{"touch", {}};
  if (Feed(e)) Apply(e);
}
void InputJournal::SetJoysticks(Vec2 v) {
  Entry e{"stick", {FloatText(v.x), FloatText(v.y)}};
  if (Feed(e)) Apply(e);
}
void InputJournal::Drag(Vec2 d) {
  Entry e{"drag", {FloatText(d.x), FloatText(d.y)}};
  if (Feed(e)) Apply(e);
}
void InputJournal::RequestQuit() {
  Entry e{"quit", {}};
  if (Feed(e)) Apply(e);
}
// In a replay Feed would drop a quit request, so the world is asked directly. The flag then keeps
// EndRun from taking the early end for a departure.
void InputJournal::WindowClosed() {
  if (m_mode != Mode::Replaying) return RequestQuit();
  m_windowClosed = true;
  Log::Info("The window was closed: the replay stops at frame {}", m_frame);
  m_world.RequestQuit();
}
// Acts on the button itself and not through Apply, because the caller needs the result of Click.
// It is false in a replay, and the click is recorded even when the button refuses it.
bool InputJournal::Click(Button& button) {
  Entry e{"click", Locate(button)};
  return Feed(e) && button.Click();
}
void InputJournal::ClickToggle(Toggle& toggle) {
  Entry e{"toggle", Locate(toggle)};
  if (Feed(e)) toggle.Click();
}
void InputJournal::SetSlider(Slider& slider, float value) {
  Entry e{"slider", Locate(slider)};
  e.args.push_back(FloatText(value));
  if (Feed(e)) slider.SetValue(value);
}
// The text is pushed raw and Feed escapes it; an empty text is written as "%", so the entry keeps
// its third argument.
void InputJournal::SetText(InputField& field, const std::string& text) {
  Entry e{"text", Locate(field)};
  e.args.push_back(text);
  if (Feed(e)) field.SetText(text);
}
void InputJournal::Submit(InputField& field) {
  Entry e{"submit", Locate(field)};
  if (Feed(e)) field.onSubmit.Raise(field.text);
}
void InputJournal::ScrollList(ListView& list, float delta) {
  Entry e{"scroll", Locate(list)};
  e.args.push_back(FloatText(delta));
  if (Feed(e)) list.ScrollBy(delta);
}
void InputJournal::DismissDialog() {
  Entry e{"dismiss", {}};
  if (Feed(e)) SystemDialog::Dismiss();
}
// Only records the command; ScriptedInput runs it afterwards. The mark is made in live play too,
// but not in a replay, which already has it from the recording.
void InputJournal::ScriptCommand(const std::string& command, const std::vector<std::string>& args) {
  Entry e{"script", {command}};
  e.args.insert(e.args.end(), args.begin(), args.end());
  if (Feed(e)) Mark("script");
}

// Held and compared in escaped form, so a word with blanks still makes one word in the file. An
// empty word or one already noted changes nothing.
void InputJournal::Mark(const std::string& word) {
  if (word.empty() || Marked(word)) return;
  m_marks.push_back(Escape(word));
  if (m_mode == Mode::Recording) {
    Write("mark " + m_marks.back());
    std::fflush(m_out);
  }
}

bool InputJournal::Marked(const std::string& word) const {
  return std::find(m_marks.begin(), m_marks.end(), Escape(word)) != m_marks.end();
}

}  // namespace wm
