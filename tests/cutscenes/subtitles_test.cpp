// Subtitle tracks: when each line shows and clears, skips, switching off, and the
// language read as each line appears.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "cutscenes/sub_text_control.hpp"
#include "platform/core/content_error.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/resources.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/services/term_table.hpp"
#include "platform/ui/widgets.hpp"
#include "support/test_world.hpp"
#include "ui/i18n_manager.hpp"

namespace {

// Runs a subtitle track against a label at a fixed 0.05 second frame. Make builds the controller
// and At steps the world forward to a track time and returns the label's text. The clock does not
// go back, so a test must ask for its times in rising order.
class Subtitles : public ::testing::Test {
 protected:
  Subtitles() {
    // The lines carry keys, not text: "A" reads "first" in English and "premier" in French.
    w->GetSystem<wm::TermTable>().LoadText("Key\tENGLISH\tFRENCH\nA\tfirst\tpremier\nB\tsecond\tsecond (fr)\n",
                                           "subs.tsv");
  }
  // A controller over `lines`, created now; its track starts on the next frame.
  SubTextControl& Make(std::vector<Sub> lines) {
    wm::GameObject& text = w.Create("Text");
    label = &text.AddComponent<wm::Label>();
    // Old text is planted so that the clearing done on creation can be seen.
    label->text = "left over";
    // Created dormant because the track and the label must be assigned before Activate sets the
    // controller going.
    wm::GameObject& o = w->CreateDormantObject("Subtitles", nullptr, nullptr);
    auto& control = o.AddComponent<SubTextControl>();
    auto data = std::make_shared<SubData>();
    data->subs = std::move(lines);
    control.mySub = wm::Asset<SubData>(data, "Subtitles/Test");
    control.textSub = &text;
    w->Activate(o);
    return control;
  }
  // The label at the end of each frame, sampled every `step` seconds from the track's start.
  std::string At(float t) {
    // The clock begins one frame before 0, so At(0) takes exactly one step. The small margin
    // absorbs rounding from adding 0.05 repeatedly, which could otherwise cost an extra frame.
    while (clock + 1e-4f < t) {
      w.Step();
      clock += w.FrameTime();
    }
    return label->text;
  }

  wm::test::TestWorld w{0.05f};
  wm::Label* label = nullptr;
  float clock = -0.05f;  // the track starts in the first stepped frame
};

TEST_F(Subtitles, LinesFollowEachOtherWithTheirWaitsAndDurations) {
  Make({{"A", 0, 2}, {"B", 1, 3}});
  EXPECT_EQ(label->text, "");  // cleared when created
  struct Sample {
    float t;
    const char* text;
  };
  // A line's wait counts from the clearing of the one before. A shows from 0 to 2, B waits 1
  // second, shows at 3 and clears at 6, and the samples sit 0.1 either side of those changes.
  for (Sample s : {Sample{0, "first"}, Sample{1.9f, "first"}, Sample{2.1f, ""}, Sample{2.9f, ""},
                   Sample{3.1f, "second"}, Sample{5.9f, "second"}, Sample{6.1f, ""}, Sample{9, ""}})
    EXPECT_EQ(At(s.t), s.text) << "at " << s.t << " s";
}

TEST_F(Subtitles, AnEmptyTrackShowsNothingAndEndsAtOnce) {
  SubTextControl& control = Make({});
  At(0);
  EXPECT_EQ(label->text, "");
  EXPECT_EQ(control.displayer, 0u);
}

TEST_F(Subtitles, SkipClearsAtOnceAndNoLaterLineShows) {
  SubTextControl& control = Make({{"A", 0, 2}, {"B", 0.5f, 2}});
  EXPECT_EQ(At(1), "first");
  control.SkipCutscene();
  EXPECT_EQ(label->text, "");
  EXPECT_EQ(At(6), "");
}

TEST_F(Subtitles, SwitchingOffEndsTheTrackAndKeepsTheTextAndOnAgainDoesNotRestart) {
  SubTextControl& control = Make({{"A", 0, 2}, {"B", 0.5f, 2}});
  EXPECT_EQ(At(1), "first");
  control.GetGameObject().SetActive(false);
  EXPECT_EQ(At(3), "first");
  control.GetGameObject().SetActive(true);
  // A would have cleared at 2 and B appeared at 2.5, so finding "first" at 8 shows that the track
  // neither kept running nor started over.
  EXPECT_EQ(At(8), "first");
}

TEST_F(Subtitles, TheLanguageIsReadWhenEachLineShows) {
  Make({{"A", 0, 1}, {"B", 0.5f, 1}});
  EXPECT_EQ(At(0.5f), "first");
  I18nManager::ChangeLanguage("FRENCH");
  EXPECT_EQ(At(0.9f), "first");  // the line on screen stays as it was shown
  // A clears at 1 and B follows at 1.5 for one second, so 2 falls within B, looked up after the
  // switch to French.
  EXPECT_EQ(At(2), "second (fr)");
}

TEST_F(Subtitles, PausedGameTimeHoldsTheLine) {
  Make({{"A", 0, 1}});
  EXPECT_EQ(At(0.5f), "first");
  w->GetTime().timeScale = 0;
  // The fixture's clock counts stepped frames and keeps advancing at time scale 0, while the track
  // stays at 0.5 with half a second of A left.
  EXPECT_EQ(At(5), "first");
  w->GetTime().timeScale = 1;
  EXPECT_EQ(At(6), "");
}

}  // namespace

namespace {

TEST(CutsceneContent, AMissingOrMalformedTrackOrVideoNamesTheFileAndTheObject) {
  wm::test::TempFolder assets;
  std::filesystem::create_directories(assets.Path() + "/resources/Video");
  std::ofstream(assets.Path() + "/resources/Video/Broken.json") << R"({"type": "VideoClip", "frames": 3})";
  wm::AssetFolder::Set(assets.Path());
  wm::Resources::ClearCache();
  struct Case {
    const char* component;
    const char* expected;
  };
  // The first two cases name an asset that does not exist, so the error must carry the requested
  // path. Broken.json exists but cannot be used, so there the error must name the file itself.
  for (const Case& c : {Case{R"({"type": "SubTextControl", "mySub": "Subtitles/Nope"})", "Subtitles/Nope"},
                        Case{R"({"type": "VideoPlayer", "video": "Video/Nope"})", "Video/Nope"},
                        Case{R"({"type": "VideoPlayer", "video": "Video/Broken"})", "Broken.json"}}) {
    wm::test::TestWorld w;
    std::string scene = std::string(R"({"name": "S", "objects": [{"name": "Cut", "children": [{"name": "Screen", "components": [)") +
                        c.component + "]}]}]}";
    try {
      w->GetSystem<wm::SceneManager>().LoadSceneFromJson("S", scene, "story.json");
      ADD_FAILURE() << "no error for " << c.component;
    } catch (const wm::ContentError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("story.json"), std::string::npos) << what;
      EXPECT_NE(what.find("Cut/Screen"), std::string::npos) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }
  // The asset folder and the resource cache are shared by the whole process. Both are put back, or
  // later tests would look in the temporary folder or get entries cached from it.
  wm::AssetFolder::Set(std::string(WM_SOURCE_DIR) + "/assets");
  wm::Resources::ClearCache();
}

}  // namespace
