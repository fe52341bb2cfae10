// GameServicesManager over the real local provider: reports, loads, the cache.
#include <gtest/gtest.h>

#include "core/game_constant.hpp"
#include "platform/app/input_journal.hpp"
#include "platform/io/preferences.hpp"
#include "platform/services/game_services.hpp"
#include "platform/ui/system_dialog.hpp"
#include "tester/cheating_item.hpp"
#include "support/local_services.hpp"

namespace {

using wm::ScoreEntry;

class Manager : public ::testing::Test {
 protected:
  void SetUp() override { services = std::make_unique<wm::test::LocalServices>(w.world(), false); }
  void TearDown() override { services.reset(); }
  GameServicesManager& gs() { return GameServicesManager::Instance(); }

  wm::test::TestWorld w;
  std::unique_ptr<wm::test::LocalServices> services;
};

TEST_F(Manager, ScoredModesReportToTheirBoardsPracticeAndOthersNever) {
  for (int mode : {0, 5, -1}) gs().ReportScore(mode, 120);
  gs().ReportScore(3, 120);
  gs().ReportScore(1, 59);
  for (const char* b : {"ldb_normal", "ldb_extreme"}) EXPECT_TRUE(services->Scores(b).empty()) << b;
  ASSERT_EQ(services->Scores("ldb_hard").size(), 1u);
  EXPECT_EQ(services->Scores("ldb_hard")[0].score, 120);
  EXPECT_EQ(services->Scores("ldb_easy")[0].score, 59);
}

// The tester's ending jump ends a run as a player's does; that run, and any other a tester's
// jump or --tester touched, stays off the boards.
TEST_F(Manager, ATesterRunPostsNoScore) {
  gs().ReportScore(3, 300);
  CheatingItem::StartProcess(6);  // the ending jump
  EXPECT_TRUE(w->GetSystem<wm::InputJournal>().Marked(GameConstant::MarkTester));
  gs().ReportScore(3, 120);
  gs().ReportScore(1, 59);
  services->Pump();
  ASSERT_EQ(services->Scores("ldb_hard").size(), 1u);
  EXPECT_EQ(services->Scores("ldb_hard")[0].score, 300);
  EXPECT_TRUE(services->Scores("ldb_easy").empty());
}

TEST_F(Manager, AReportWhileSignedOutIsHeldUntilSignInCompletes) {
  gs().SignOut();
  ASSERT_FALSE(gs().IsInitialized());
  gs().ReportScore(4, 777);  // also starts sign-in
  services->PumpUntil([&] { return gs().IsInitialized(); });
  auto s = services->Scores("ldb_extreme");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].score, 777);
}

TEST_F(Manager, EntriesArriveByScoreWithNamesAndPicturesFollowLater) {
  services->Provider().SeedScores("ldb_easy", {{"b", "Bo", 300}, {"a", "Ann", 200}, {"c", "Cy", 300}});
  std::vector<PlayerScore> got;
  int calls = 0;
  std::vector<std::string> pictures;
  wm::Subscriptions subs;
  subs.Add(GameServicesManager::LoadImagesProfileSuccess, [&](const PlayerScore& s) { pictures.push_back(s.id); });
  gs().LoadScore("ldb_easy", [&](const std::string& board, const std::vector<PlayerScore>& l) {
    EXPECT_EQ(board, "ldb_easy");
    got = l;
    ++calls;
  });
  services->Pump();  // the scores; new players need their profiles first
  services->Pump();
  services->PumpUntil([&] { return pictures.size() == 3; });
  ASSERT_EQ(calls, 1);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].displayName, "Ann");
  EXPECT_EQ(got[1].displayName, "Bo");  // ties keep the order the players were first cached in
  EXPECT_EQ(got[2].displayName, "Cy");
  EXPECT_EQ(got[1].rank, 2);
  EXPECT_EQ(got[2].rank, 2);
  EXPECT_FALSE(got[0].image);  // not yet
  EXPECT_TRUE(GameServicesManager::DicPlayerScore()["ldb_easy"].Find("a")->image);

  // Everyone cached: the answer comes straight from the scores, without profiles.
  gs().OnScoreLoaded("ldb_easy", {{"a", 190, 1}, {"b", 300, 2}});
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(got[0].score, 190);
  EXPECT_EQ(got.size(), 3u);  // Cy has dropped off but stays with its old rank
  EXPECT_EQ(got[2].displayName, "Cy");

  // One new player: exactly that profile is asked for, and the answer waits for it.
  services->Provider().SeedScores("ldb_easy", {{"d", "Di", 100}});
  services->Pump();
  gs().OnScoreLoaded("ldb_easy", {{"d", 100, 1}, {"a", 190, 2}});
  EXPECT_EQ(calls, 2);
  services->Pump();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(got[0].displayName, "Di");
}

TEST_F(Manager, TheOwnEntryWithoutAScoreHasNoRankOrTimeAndTheLaterOfTwoLoadsGetsTheAnswers) {
  PlayerScore mine;
  gs().LoadLocalUserScore("ldb_normal", [&](const std::string&, const PlayerScore& s) { mine = s; });
  services->Pump();
  EXPECT_EQ(mine.rank, 0);
  EXPECT_EQ(mine.score, -1);
  EXPECT_EQ(mine.displayName, "tester");
  EXPECT_TRUE(mine.image);

  services->Provider().SeedScores("ldb_hard", {{"h", "Hal", 10}});
  services->Provider().SeedScores("ldb_normal", {{"n", "Nia", 20}});
  std::string first, second;
  gs().LoadScore("ldb_hard", [&](const std::string& b, const std::vector<PlayerScore>&) { first += b; });
  gs().LoadScore("ldb_normal", [&](const std::string& b, const std::vector<PlayerScore>&) { second += b; });
  services->PumpUntil([&] { return second.size() >= 20; });
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, "ldb_normalldb_normal");  // both answers go to the second callback, filed under its board
  EXPECT_TRUE(GameServicesManager::DicPlayerScore()["ldb_normal"].Find("h"));  // the profile filed under the second board
}

// A board nobody has a time on is an answer, not an error: no alert, an empty list.
TEST_F(Manager, AnEmptyBoardAnswersWithAnEmptyListAndNoAlert) {
  wm::SystemDialog::Clear();
  int called = 0;
  size_t rows = 99;
  gs().LoadScore("ldb_extreme", [&](const std::string&, const std::vector<PlayerScore>& l) { ++called, rows = l.size(); });
  services->Pump();
  EXPECT_EQ(called, 1);
  EXPECT_EQ(rows, 0u);
  EXPECT_FALSE(wm::SystemDialog::Current());
}

}  // namespace
