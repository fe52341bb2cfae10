/*
 * Records a button click made through a real window, then replays the file in a world without one
 * and compares the frames in which the button fired. The live run must finish its journal before
 * the file is read back, and both worlds build the same button through one helper.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/app/desktop_frontend.hpp"
#include "platform/app/input_journal.hpp"
#include "platform/ui/widgets.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

// A button the window clicks while it draws, recorded at that stage; its replay without
// a window clicks it in the same frame.
TEST(InputJournalWindow, AClickTheWindowAppliesWhileDrawingReplaysAtThatStageWithoutAWindow) {
  TempFolder folder;
  const std::string file = folder.File("window.rec");
  // The frame in which the button was clicked.
  auto makeButton = [](TestWorld& w, long& clickedIn) {
    GameObject& o = w.Create("Go");
    auto& layout = o.AddComponent<RectLayout>();
    layout.anchorMin = layout.anchorMax = {0.5f, 0.5f};
    // Centred on the canvas, so the click queued at its centre lands on the button.
    layout.size = {200, 100};
    auto& button = o.AddComponent<Button>();
    button.onClick.Subscribe([&w, &clickedIn] { clickedIn = w->GetTime().frameCount; }).Release();
  };

  // Stays at -1 if the click does not arrive, which the check after the run catches.
  long live = -1;
  {
    TestWorld w;
    auto& frontend = w->GetSystem<DesktopFrontend>();
    std::string error;
    if (!frontend.Open(DesktopOptions{.width = 320, .height = 180, .vsync = false}, error))
      GTEST_SKIP() << "no window on this machine: " << error;
    makeButton(w, live);
    auto& journal = w->GetSystem<InputJournal>();
    ASSERT_TRUE(journal.Record(file, 1, error)) << error;
    for (int i = 0; i < 6; ++i) {
      // Queued before the third frame begins. BeginFrame and EndFrame must enclose the step so
      // that the click is recorded with its frame.
      if (i == 2) frontend.QueueClick({640, 360});
      journal.BeginFrame(w.FrameTime());
      w.Step();
      journal.EndFrame();
    }
    journal.EndRun(false, false);
  }
  ASSERT_GE(live, 0) << "the window did not click the button";
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\ndraw click 0 Go\n"), std::string::npos) << text.str();

  InputJournal::Recording recording;
  std::string error;
  ASSERT_TRUE(InputJournal::Read(file, recording, error)) << error;
  long replayed = -1;
  TestWorld w;  // no window
  makeButton(w, replayed);
  auto& journal = w->GetSystem<InputJournal>();
  journal.Replay(recording);
  // NextFrame returns false when the recording is used up. The step uses the world's own frame
  // time, which matches the recorded one because both worlds use the default.
  for (float dt; journal.NextFrame(dt);) {
    w.Step();
    journal.EndFrame();
  }
  EXPECT_TRUE(journal.Error().empty()) << journal.Error();
  EXPECT_EQ(replayed, live);
}

}  // namespace
}  // namespace wm::test
