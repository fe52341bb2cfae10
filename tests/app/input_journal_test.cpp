// The input journal on a small world: what a recording keeps comes back the same in
// its replay, and a replay that asks for more than was recorded says where.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/app/input_journal.hpp"
#include "platform/core/wall_clock.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/touch_overlay.hpp"
#include "platform/ui/widgets.hpp"
#include "support/test_world.hpp"

namespace {

using wm::InputJournal;

// Plays the same six frames twice, live in one world while recording, then in a second world from
// the file alone. readings holds one entry more than texts: readings[0] is taken before the first
// frame, so frame i owns readings[i + 1].
TEST(InputJournal, ClockReadingsAndTypedTextComeBackInTheirFrames) {
  wm::test::TempFolder folder;
  const std::string file = folder.File("run.rec");
  // A recording is line-based text with fields split by spaces, so each entry here strains that
  // format: nothing at all, spaces, percent signs, a tab and a line break, and bytes outside
  // ASCII. A text written raw with its newline would split into two entries.
  const std::vector<std::string> texts = {"", "two words", "100%", "tab\tand\nnewline", "% 20", "ünïcode"};
  std::vector<wm::WallClock::TimePoint> readings;
  {
    wm::test::TestWorld w;
    auto& field = w.Create("Form").AddComponent<wm::InputField>();
    auto& journal = w->GetSystem<InputJournal>();
    std::string error;
    ASSERT_TRUE(journal.Record(file, 42, error)) << error;
    readings.push_back(wm::WallClock::Now());  // before the first frame
    for (const std::string& text : texts) {
      // Inputs and clock readings belong to the frame open when they happen, so both sit between
      // BeginFrame and EndFrame, with the step after the input it should see.
      journal.BeginFrame(0.02f);
      journal.SetText(field, text);
      readings.push_back(wm::WallClock::Now());
      w.Step();
      journal.EndFrame();
    }
    journal.EndRun(true, false);
  }
  EXPECT_EQ(wm::WallClock::Now() > readings.back(), true);  // the system clock again

  InputJournal::Recording recording;
  std::string error;
  ASSERT_TRUE(InputJournal::Read(file, recording, error)) << error;
  EXPECT_EQ(recording.seed, 42u);
  ASSERT_EQ(recording.frames.size(), texts.size());
  EXPECT_TRUE(recording.ended && recording.quit);

  wm::test::TestWorld w;
  auto& field = w.Create("Form").AddComponent<wm::InputField>();
  auto& journal = w->GetSystem<InputJournal>();
  journal.Replay(recording);
  // Readings made before the first frame are handed out as soon as Replay starts, ahead of any
  // NextFrame. The match is exact, so the file must keep the clock's full precision.
  EXPECT_EQ(wm::WallClock::Now(), readings[0]);
  // Frame 0 recorded an empty text. Starting from a non-empty field proves that the replay really
  // sets it to empty, rather than finding it so.
  field.text = "typed in the window";
  journal.SetText(field, "ignored");  // a replay takes no input but its recording's
  for (size_t i = 0; i < texts.size(); ++i) {
    float dt = 0;
    ASSERT_TRUE(journal.NextFrame(dt));
    EXPECT_EQ(dt, 0.02f);
    w.Step();
    EXPECT_EQ(field.text, texts[i]);
    EXPECT_EQ(wm::WallClock::Now(), readings[i + 1]) << "frame " << i;
    // The last frame, 5, stays open so that the extra reading below counts against it. That frame
    // recorded one reading and the loop has used it, hence "frame 5" and "it holds 1" in the
    // message.
    if (i + 1 < texts.size()) journal.EndFrame();
  }
  EXPECT_TRUE(journal.Error().empty()) << journal.Error();
  // The returned time is dropped; the call is made for the error it leaves in the journal.
  wm::WallClock::Now();  // one reading more than the last frame had
  EXPECT_EQ(journal.Error(),
            "the replay departs from its recording at frame 5: the game reads the wall clock, and the recording has no "
            "more readings here (it holds 1)");
}

// A controller's buttons and sticks and a first touch replay as they were played.
TEST(InputJournal, ControllerInputAndTouchComeBackInTheirFrames) {
  wm::test::TempFolder folder;
  const std::string file = folder.File("pad.rec");
  using wm::PadButton;
  using wm::PadStick;
  // What the game can observe after a step, taken from the input system rather than the journal.
  // Both runs go through the same input code, so the test needs no knowledge of how stick values
  // are shaped.
  struct Seen {
    bool south;
    float lx, ry;
    wm::InputDevice device;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> live;
  auto seen = [](wm::World& w) {
    auto& in = w.GetSystem<wm::InputSystem>();
    return Seen{in.GetButton(PadButton::South), in.Stick(PadStick::Left).x, in.Stick(PadStick::Right).y, in.LastDevice()};
  };
  // One entry per frame, and state carries over between them: South goes down in frame 0, is left
  // alone in frame 1 and comes up in frame 2. A replay that lost the release would differ from
  // frame 2 on.
  const std::function<void(InputJournal&)> frames[] = {
      [](InputJournal& j) { j.PressButton(PadButton::South); },
      [](InputJournal& j) { j.SetStick(PadStick::Left, {0.25f, 1}); },
      [](InputJournal& j) { j.ReleaseButton(PadButton::South); j.SetStick(PadStick::Right, {0, -0.5f}); },
      [](InputJournal& j) { j.NoteTouch(); },
  };
  {
    wm::test::TestWorld w;
    auto& journal = w->GetSystem<InputJournal>();
    std::string error;
    ASSERT_TRUE(journal.Record(file, 7, error)) << error;
    for (const auto& feed : frames) {
      journal.BeginFrame(0.02f);
      feed(journal);
      w.Step();
      // Sampled after the step and before EndFrame, the same point at which the replay loop
      // samples.
      live.push_back(seen(w.world()));
      journal.EndFrame();
    }
    journal.EndRun(false, false);
  }
  InputJournal::Recording recording;
  std::string error;
  ASSERT_TRUE(InputJournal::Read(file, recording, error)) << error;
  wm::test::TestWorld w;
  auto& journal = w->GetSystem<InputJournal>();
  journal.Replay(recording);
  for (size_t i = 0; i < live.size(); ++i) {
    float dt = 0;
    ASSERT_TRUE(journal.NextFrame(dt));
    w.Step();
    EXPECT_EQ(seen(w.world()), live[i]) << "frame " << i;
    journal.EndFrame();
  }
  EXPECT_TRUE(journal.Error().empty()) << journal.Error();
  // Checks on the live run itself: had the inputs never arrived, both runs would show the same
  // idle state and the comparison above would pass for nothing.
  EXPECT_EQ(live.back().device, wm::InputDevice::Touch);
  EXPECT_TRUE(live[0].south && !live[2].south);
  wm::TouchOverlay::Reset();  // the touch seen shows touch controls process-wide
}

TEST(InputJournal, BrokenRecordingsNameTheFileAndLine) {
  wm::test::TempFolder folder;
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "the file is empty"},
      {"some notes\n", "line 1: this is not an input recording"},
      {"input-journal 1\nframe 0 0.02\n", "the seed line is missing"},
      {"input-journal 1\nseed 1\nframe 1 0.02\n", "line 3: frame 1 where frame 0 was due"},
      {"input-journal 1\nseed 1\nframe 0 -1\n", "line 3: expected 'frame <number> <seconds>'"},
      {"input-journal 1\nseed 1\nin key+ W\n", "line 3: an input before the first frame"},
      {"input-journal 1\nseed 1\nframe 0 0.02\nend 2 quit\n", "line 4: the end line counts 2 frames, the file holds 1"},
      {"input-journal 1\nseed 1\nframe 0 0.02\nwobble\n", "line 4: unknown entry 'wobble'"},
      {"input-journal 1\nseed 1\nmark\n", "line 3: expected 'mark <word>'"},
  };
  for (const auto& c : cases) {
    const std::string file = folder.File("broken.rec");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // Read opens it; each case overwrites the one before.
    std::ofstream(file) << c.text;
    InputJournal::Recording recording;
    std::string error;
    EXPECT_FALSE(InputJournal::Read(file, recording, error)) << c.text;
    // rfind with start position 0 can match only at the beginning, so this tests that the message
    // starts with the file's path.
    EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// A run that is not plain play says so in its file, so whoever judges a recording can refuse
// it; a recording made before marks existed still reads and replays, unmarked.
TEST(InputJournal, MarksAreKeptOnceAndComeBackInTheReplay) {
  wm::test::TempFolder folder;
  const std::string file = folder.File("run.rec");
  {
    wm::test::TestWorld w;
    auto& journal = w->GetSystem<InputJournal>();
    std::string error;
    ASSERT_TRUE(journal.Record(file, 7, error)) << error;
    // Marking is allowed before the first frame. The repeat inside the frame adds nothing, so the
    // list read back is tester, then script, in order of first use.
    journal.Mark("tester");
    journal.BeginFrame(0.02f);
    journal.ScriptCommand("wait", {"1"});  // any script command marks the run
    journal.Mark("tester");
    w.Step();
    journal.EndFrame();
    journal.EndRun(true, false);
    EXPECT_TRUE(journal.Marked("tester") && journal.Marked("script") && !journal.Marked("bot"));
  }
  InputJournal::Recording recording;
  std::string error;
  ASSERT_TRUE(InputJournal::Read(file, recording, error)) << error;
  EXPECT_EQ(recording.marks, (std::vector<std::string>{"tester", "script"}));
  wm::test::TestWorld w;
  auto& journal = w->GetSystem<InputJournal>();
  journal.Replay(recording);
  // The replaying journal takes over the recording's marks, so a replay of a marked run still
  // counts as marked.
  EXPECT_TRUE(journal.Marked("tester") && journal.Marked("script"));

  const std::string old = folder.File("old.rec");
  // A complete recording with no mark line: one frame, one key press and an end line whose count
  // of 1 agrees with it.
  std::ofstream(old) << "input-journal 1\nseed 3\nframe 0 0.02\nin key+ W\nend 1 quit\n";
  InputJournal::Recording plain;
  ASSERT_TRUE(InputJournal::Read(old, plain, error)) << error;
  EXPECT_TRUE(plain.marks.empty());
  EXPECT_EQ(plain.frames.size(), 1u);
}

}  // namespace
