// The best-times popup: rows by rank, medals, times, pictures, offline states.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "platform/services/connectivity_verifier.hpp"
#include "platform/ui/system_dialog.hpp"
#include "services/hight_score_item.hpp"
#include "services/internet_manager.hpp"
#include "services/scroll_hight_score.hpp"
#include "ui/menu_fixture.hpp"

namespace {

// Drives the best-times popup through the menu, with a local provider supplying the boards and a
// file-backed check deciding whether the game counts as online. A test sets the link with Net,
// seeds what it needs, calls Load and then opens the popup; Open pumps the provider so that
// answers have arrived before rows and labels are read. Rows are addressed by rank minus one, so a
// gap in the ranks shows as a null row.
class HightScore : public MenuFixture {
 protected:
  // A verifier whose verdict the test sets through a file that exists or not.
  void Net(bool verified) {
    std::string path = folder.File("reach");
    if (verified) std::ofstream(path) << "x";
    else std::filesystem::remove(path);
    // The object is built once; later calls only change the file and check again, so one test can
    // lose and regain the link on the same verifier.
    if (!verifier) {
      auto& o = w.Create("Internet");
      verifier = &o.AddComponent<wm::ConnectivityVerifier>();
      verifier->target = "file://" + path;
      verifier->interval = 60;
      o.AddComponent<InternetManager>();
    }
    // The file changes before this check, so the verdict belongs to the state just asked for.
    verifier->CheckAndWait();
    w.Step();
  }
  ScrollHightScore& Open() {
    Click("MainMenu/Left/HighScoreButton");
    // The condition is never true, so all 2000 rounds of flush and poll run. One round is not
    // enough, because profiles are requested only after scores arrive, and pictures come later
    // still.
    services->PumpUntil([&] { return false; });
    w.Step(2);
    return *Obj("MainMenu/UIHightScore").GetComponent<ScrollHightScore>();
  }
  wm::ListView& List() { return *Obj("MainMenu/UIHightScore/Panel/List").GetComponent<wm::ListView>(); }
  HightScoreItem* Row(int index) {
    wm::GameObject* r = List().RowAt(index);
    return r ? r->GetComponent<HightScoreItem>() : nullptr;
  }
  // The pointer is static and would outlive the component it refers to, so it is cleared for the
  // next test.
  void TearDown() override { InternetManager::verifier = nullptr; }

  wm::test::TempFolder folder;
  wm::ConnectivityVerifier* verifier = nullptr;
};

TEST_F(HightScore, RowsFollowRanksWithMedalsAndTheOwnStripShowsThePlayer) {
  Net(true);
  services->Provider().SeedScores("ldb_easy", {{"a", "Ann", 100}, {"b", "Bo", 200}, {"c", "Cy", 300}, {"d", "Di", 300},
                                               {"e", "Ed", 90061}});
  Load();
  Open();
  // Ranks 1, 2, 3, 3, 5: rows for ranks 1 to 3 and 5; none for rank 4.
  ASSERT_TRUE(Row(0) && Row(1) && Row(2) && Row(4));
  EXPECT_EQ(Row(3), nullptr);
  EXPECT_EQ(Row(2)->nameText->text, "Cy");  // of two entries with one rank, the first in list order
  EXPECT_EQ(Row(0)->rankImage->color, (wm::Color{1.0f, 0.682f, 0.0f, 1}));
  EXPECT_EQ(Row(1)->rankImage->color, (wm::Color{0.6117647f, 0.6196079f, 0.6235294f, 1}));
  EXPECT_EQ(Row(2)->rankImage->color, (wm::Color{0.6431373f, 0.5058824f, 0.3647059f, 1}));
  EXPECT_FALSE(Row(4)->rankImage->Enabled());
  EXPECT_FALSE(Row(4)->background->Enabled());
  // 90061 is 86400 + 3661: the whole day is dropped and 3661 seconds read as 01:01:01.
  EXPECT_EQ(Row(4)->timeText->text, "01:01:01");  // a day, an hour, a minute and a second
  EXPECT_TRUE(Row(0)->imgComponent->picture);     // pictures came in after the rows
  EXPECT_EQ(Text("MainMenu/UIHightScore/Panel/Own/Rank"), "-") << "no time of the player's own: no made-up rank";
  EXPECT_EQ(Text("MainMenu/UIHightScore/Panel/Own/Time"), "-");
  EXPECT_FALSE(Shown("MainMenu/UIHightScore/Panel/NoTimes"));
  EXPECT_EQ(Text("MainMenu/UIHightScore/Panel/Own/Name"), "tester");
  EXPECT_FALSE(Shown("MainMenu/UIHightScore/Panel/Loading"));
  EXPECT_FALSE(Shown("MainMenu/UIHightScore/Panel/Offline"));
}

// Nothing is seeded, so the load succeeds with no entries; LoadFailed has to stay hidden to keep
// this apart from an error.
TEST_F(HightScore, AFreshProfilesEmptyBoardSaysSoInTheScreensOwnWords) {
  Net(true);
  Load();
  Open();
  EXPECT_FALSE(wm::SystemDialog::Current()) << "no alert";
  EXPECT_TRUE(Shown("MainMenu/UIHightScore/Panel/NoTimes"));
  EXPECT_FALSE(Shown("MainMenu/UIHightScore/Panel/Loading"));
  EXPECT_FALSE(Shown("MainMenu/UIHightScore/Panel/LoadFailed"));
  EXPECT_EQ(Text("MainMenu/UIHightScore/Panel/Own/Time"), "-");
}

TEST_F(HightScore, SwitchingTabsResetsTheScrollAndReplacesTheRows) {
  Net(true);
  std::vector<wm::LocalGameServices::SeedRow> many;
  for (int i = 0; i < 40; ++i) many.push_back({"p" + std::to_string(i), "P" + std::to_string(i), 100 + i});
  services->Provider().SeedScores("ldb_easy", many);
  services->Provider().SeedScores("ldb_hard", {{"h", "Hal", 42}});
  Load();
  Open();
  List().ScrollBy(58 * 20);
  w.Step();
  // Without this check, the zero expected after the tab change could pass on a list that never
  // scrolled.
  EXPECT_GT(List().Scroll(), 0);
  Toggle("MainMenu/UIHightScore/Panel/HardTab").Click();
  services->PumpUntil([&] { return false; });
  w.Step(2);
  EXPECT_EQ(List().Scroll(), 0);
  EXPECT_EQ(List().RowCount(), 1);
  ASSERT_TRUE(Row(0));
  EXPECT_EQ(Row(0)->nameText->text, "Hal");
  EXPECT_LE(List().ShownCount() + List().PooledCount(), 8);  // a screenful of row objects, recycled
}

TEST_F(HightScore, OfflineAtOpeningAsksForNothingAndLosingTheLinkShowsTheNotice) {
  Net(false);
  // The seeded row shows that the list stays empty because nothing was requested, not because the
  // board has no times.
  services->Provider().SeedScores("ldb_easy", {{"a", "Ann", 100}});
  Load();
  Open();
  EXPECT_TRUE(Shown("MainMenu/UIHightScore/Panel/Offline"));
  EXPECT_EQ(Row(0), nullptr);
  Net(true);  // back: the notice goes, nothing reloads
  EXPECT_FALSE(Shown("MainMenu/UIHightScore/Panel/Offline"));
  EXPECT_EQ(Row(0), nullptr);
  // No load is running here, so the indicator is switched on by hand to stand for one interrupted
  // by the loss of the link.
  Obj("MainMenu/UIHightScore/Panel/Loading").SetActive(true);
  Net(false);
  EXPECT_TRUE(Shown("MainMenu/UIHightScore/Panel/Offline"));
  EXPECT_FALSE(Shown("MainMenu/UIHightScore/Panel/Loading"));
}

TEST_F(HightScore, ABoardThatCannotLoadSaysSo) {
  Net(true);
  Load();
  // A file of a newer version (left alone, not usable) behind the provider's back: the next load
  // fails with the reason.
  wm::GameServices::Install(nullptr);
  // SQLite creates a database file but not its folder.
  std::filesystem::create_directories(services->Folder() + "/broken");
  sqlite3* newer = nullptr;
  ASSERT_EQ(sqlite3_open((services->Folder() + "/broken/leaderboards.sqlite").c_str(), &newer), SQLITE_OK);
  sqlite3_exec(newer, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(newer);
  auto broken = std::make_unique<wm::LocalGameServices>(
      wm::LocalGameServicesDef{.databasePath = services->Folder() + "/broken/leaderboards.sqlite"});
  // Install takes ownership, so a plain pointer is kept to pump this provider. The fixture's
  // services still point at the provider replaced here, so neither their Pump nor Open, which uses
  // it, may be called from here on.
  auto* p = broken.get();
  wm::GameServices::Install(std::move(broken));
  GameServicesManager::ResetForNewProvider();
  GameServicesManager::Instance().Init();
  for (int i = 0; i < 5; ++i) p->Flush(), p->Poll();
  Click("MainMenu/Left/HighScoreButton");
  for (int i = 0; i < 5; ++i) p->Flush(), p->Poll();
  w.Step();
  EXPECT_TRUE(Shown("MainMenu/UIHightScore/Panel/LoadFailed"));
  EXPECT_FALSE(Shown("MainMenu/UIHightScore/Panel/Loading"));
}

TEST(HightScoreItemTime, WholeSecondsReadAsHoursMinutesSeconds) {
  struct Case {
    int64_t s;
    // 3725 is 3600 + 2 * 60 + 5, giving 01:02:05; hours wrap after a full day, and a negative time
    // reads as zero.
    const char* text;
  } cases[] = {{0, "00:00:00"}, {59, "00:00:59"}, {3725, "01:02:05"}, {86400 + 3661, "01:01:01"}, {-5, "00:00:00"}};
  for (auto c : cases) EXPECT_EQ(HightScoreItem::FormatTime(c.s), c.text);
}

}  // namespace
