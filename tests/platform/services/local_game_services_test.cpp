// The local game-services provider against real SQLite files in a temporary folder.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.hpp"
#include "platform/services/local_game_services.hpp"
#include "support/test_world.hpp"

namespace {

using wm::LocalGameServices;
using wm::ScoreEntry;

class LocalServicesTest : public ::testing::Test {
 protected:
  // The services folder does not exist at first and the provider creates it. Tests that plant
  // their own file must create the folder beforehand.
  std::string Db() const { return folder.File("services/leaderboards.sqlite"); }
  // Signing in is asynchronous, and its callback writes to a local by reference, so it has to be
  // answered within Settle. Only the fact of an answer is checked, as some tests open a file that
  // cannot be used.
  std::unique_ptr<LocalGameServices> Open(bool signIn = true) {
    auto p = std::make_unique<LocalGameServices>(wm::LocalGameServicesDef{.databasePath = Db(), .systemUserName = "tester"});
    if (signIn) {
      bool done = false;
      p->Initialize([&](const wm::ServiceError&) { done = true; });
      Settle(*p);
      EXPECT_TRUE(done);
    }
    return p;
  }
  static void Settle(LocalGameServices& p) {
    // Several rounds, because an answer delivered by Poll may lead to more work that needs another
    // Flush.
    for (int i = 0; i < 4; ++i) {
      p.Flush();
      p.Poll();
    }
  }
  // The result is filled in by a callback during Settle, so nothing can be read from it before
  // that. On failure the list stays empty and the message tells why.
  static std::vector<ScoreEntry> Scores(LocalGameServices& p, const std::string& board, std::string* error = nullptr) {
    std::vector<ScoreEntry> out;
    p.LoadScores(board, [&](const wm::ServiceError& e, std::vector<ScoreEntry> s) {
      out = std::move(s);
      if (error) *error = e.message;
    });
    Settle(p);
    return out;
  }
  // The ASSERT macros need a function returning void, and a failure leaves only this helper, not
  // the test that called it.
  static void Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  wm::test::TempFolder folder;
};

TEST_F(LocalServicesTest, RanksSmallerTimesFirstKeepsEachPlayersBestAndSharesTies) {
  auto p = Open();
  p->SeedScores("ldb_hard", {{"a", "Ann", 300}, {"b", "Bo", 120}, {"c", "Cy", 300}, {"d", "Di", 500}});
  p->ReportScore("ldb_hard", 400);  // the local player
  p->ReportScore("ldb_hard", 450);  // worse: the best stays
  auto s = Scores(*p, "ldb_hard");
  ASSERT_EQ(s.size(), 5u);
  std::vector<std::pair<int64_t, int64_t>> got;
  for (auto& e : s) got.push_back({e.score, e.rank});
  // Tied scores share a rank and the next one skips ahead: two entries at 300 are both second, so
  // 400 has three entries before it and is fourth. The 450 is absent because smaller is better and
  // 400 was already stored.
  EXPECT_EQ(got, (std::vector<std::pair<int64_t, int64_t>>{{120, 1}, {300, 2}, {300, 2}, {400, 4}, {500, 5}}));

  std::optional<ScoreEntry> mine;
  p->LoadLocalUserScore("ldb_hard", [&](const wm::ServiceError&, std::optional<ScoreEntry> e) { mine = e; });
  bool answeredEmpty = false;
  // A board without a score for the player is a normal answer: no error and no entry.
  p->LoadLocalUserScore("ldb_easy", [&](const wm::ServiceError& e, std::optional<ScoreEntry> x) { answeredEmpty = !e && !x; });
  Settle(*p);
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->score, 400);
  EXPECT_EQ(mine->rank, 4);
  EXPECT_TRUE(answeredEmpty);
  EXPECT_TRUE(Scores(*p, "ldb_normal").empty());
}

TEST_F(LocalServicesTest, NamesWithQuotesSemicolonsAndSqlRoundTripUnchanged) {
  // Spliced into SQL text, several of these would end a string or run a statement. The others
  // cover multi-byte text and the pattern characters of LIKE.
  const std::vector<std::string> names = {"O'Brien", "\"); DROP TABLE scores;--", "1 OR 1=1", "'; DELETE FROM players; --",
                                          "SELECT * FROM meta", "名前は長い名前", "Thảo Nguyễn", "%_\\"};
  {
    auto p = Open();
    // An empty string means the name was accepted; otherwise the result holds the problem.
    EXPECT_TRUE(p->SetPlayerName(names[1]).empty());
    std::vector<LocalGameServices::SeedRow> rows;
    // The id contains the name too, so ids get the same hard characters, and the index keeps them
    // distinct. Scores rise from 10 with the index, so rank order is the order of the names.
    for (size_t i = 0; i < names.size(); ++i) rows.push_back({"id" + std::to_string(i) + names[i], names[i], int64_t(10 + i)});
    p->SeedScores("ldb_easy", rows);
    // A score of 5 beats every seeded one, which puts the local player first. That is why the
    // profiles below are compared from index i + 1.
    p->ReportScore("ldb_easy", 5);
    Settle(*p);
  }
  auto p = Open();  // a new start reads the same file
  EXPECT_EQ(p->LocalPlayer().displayName, names[1]);
  EXPECT_FALSE(p->NeedsPlayerName());
  auto s = Scores(*p, "ldb_easy");
  ASSERT_EQ(s.size(), names.size() + 1);
  std::vector<std::string> ids;
  for (auto& e : s) ids.push_back(e.playerId);
  std::vector<wm::UserProfile> profiles;
  p->LoadUsers(ids, [&](const wm::ServiceError&, std::vector<wm::UserProfile> u) { profiles = std::move(u); });
  Settle(*p);
  ASSERT_EQ(profiles.size(), names.size() + 1);
  EXPECT_EQ(profiles[0].displayName, names[1]);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(profiles[i + 1].displayName, names[i]);
    EXPECT_EQ(profiles[i + 1].id, "id" + std::to_string(i) + names[i]);
  }
}

TEST_F(LocalServicesTest, PlayerNamesAreCheckedBeforeTheyAreStored) {
  using P = LocalGameServices::NameProblem;
  // Covers both sides of the length limit: 24 letters pass and 25 fail. Blanks alone count as
  // empty, and the byte 0xff can never occur in valid UTF-8.
  struct Case {
    std::string name;
    P problem;
  } cases[] = {{"", P::Empty},
               {"   ", P::Empty},
               {std::string(25, 'a'), P::TooLong},
               {"tab\there", P::ControlCharacters},
               {"line\nbreak", P::ControlCharacters},
               {std::string("bad\xff"), P::NotText},
               {std::string(24, 'a'), P::None},
               {"あいうえおかきくけこさしすせそたちつてとなにぬね", P::None},  // 24 characters, 72 bytes
               {"Zoë 🦇", P::None}};
  for (const auto& c : cases) EXPECT_EQ(LocalGameServices::CheckPlayerName(c.name), c.problem) << c.name;
  auto p = Open();
  // A refused name changes nothing: the player still needs a name and is shown under the system
  // user name given to Open.
  EXPECT_FALSE(p->SetPlayerName("").empty());
  EXPECT_TRUE(p->NeedsPlayerName());
  EXPECT_EQ(p->LocalPlayer().displayName, "tester");
}

TEST_F(LocalServicesTest, ADamagedFileFailsLoadsWithItsNameAndKeepsReportsForTheNextStart) {
  std::filesystem::create_directories(folder.File("services"));
  std::ofstream(Db()) << "this is not a database at all, just text that fills a page or two of garbage";
  // Capturing starts before the provider opens the file, so an error logged during opening is
  // included.
  wm::LogCapture log;
  {
    auto p = Open();
    EXPECT_TRUE(p->IsInitialized());  // the local profile signs in anyway
    std::string error;
    EXPECT_TRUE(Scores(*p, "ldb_hard", &error).empty());
    EXPECT_NE(error.find(Db()), std::string::npos) << error;
    EXPECT_NE(error.find("not a database"), std::string::npos) << error;
    p->ReportScore("ldb_hard", 321);
    Settle(*p);
    EXPECT_EQ(p->PendingReports(), 1u);
  }
  bool logged = false;
  // One error line naming the database path is enough; other log lines are ignored.
  for (auto& l : log.Lines()) logged |= l.level == wm::LogLevel::Error && l.text.find(Db()) != std::string::npos;
  EXPECT_TRUE(logged);
  // The player replaces the broken file; the kept report is stored at the next start.
  std::filesystem::remove(Db());
  // The provider that took the report is gone and the database file was deleted, so the report can
  // only have been kept on disk outside the database.
  auto p = Open();
  auto s = Scores(*p, "ldb_hard");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].score, 321);
  EXPECT_EQ(p->PendingReports(), 0u);
}

TEST_F(LocalServicesTest, AForeignOrNewerFileIsLeftAlone) {
  std::filesystem::create_directories(folder.File("services"));
  // The first file has a table the provider does not know; the second is empty of tables but
  // carries a schema version of 9. Both must be refused without being changed.
  for (const char* setup : {"CREATE TABLE customers (id INTEGER, name TEXT); INSERT INTO customers VALUES (1, 'x');",
                            "PRAGMA user_version = 9;"}) {
    std::filesystem::remove(Db());
    Exec(Db(), setup);
    auto before = std::filesystem::file_size(Db());
    auto p = Open();
    std::string error;
    Scores(*p, "ldb_easy", &error);
    EXPECT_FALSE(p->StorageReady());
    EXPECT_NE(error.find(Db()), std::string::npos) << error;
    // The provider is destroyed before the size is compared, so anything it might still write on
    // closing would be noticed.
    p.reset();
    EXPECT_EQ(std::filesystem::file_size(Db()), before);
  }
}

TEST_F(LocalServicesTest, ALockedDatabaseKeepsTheReportUntilItCanBeStored) {
  { auto p = Open(); }  // create the schema
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
  // An exclusive transaction on a second connection keeps the provider from writing for as long as
  // it stays open.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    auto p = Open();
    p->ReportScore("ldb_normal", 77);
    Settle(*p);
    // The provider is destroyed while the lock is still held, so the report must outlive it
    // without having reached the database.
    EXPECT_EQ(p->PendingReports(), 1u);
  }
  // The lock has to be released before the next Open, which is the start expected to store the
  // kept report.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  auto p = Open();
  auto s = Scores(*p, "ldb_normal");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].score, 77);
}

TEST_F(LocalServicesTest, SchemaCarriesItsVersionAndPicturesArriveOffTheCaller) {
  auto p = Open();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // The version is read through a separate connection, so the test sees what is in the file and
  // not what the provider believes.
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), LocalGameServices::kSchemaVersion);
  sqlite3_finalize(st);
  sqlite3_close(db);

  wm::PictureRef pic;
  p->RequestPicture("someone", [&](wm::PictureRef r) { pic = r; });
  EXPECT_FALSE(pic);  // never inside the call
  Settle(*p);
  ASSERT_TRUE(pic);
  // The picture depends on the id alone, so making it again gives the same pattern, while
  // different ids give different ones.
  EXPECT_EQ(pic->pattern, wm::MakeProfilePicture("someone").pattern);
  EXPECT_NE(wm::MakeProfilePicture("a").pattern, wm::MakeProfilePicture("b").pattern);
}

}  // namespace

namespace {

// A file of the first schema, as an earlier build left it, is brought forward with its scores.
TEST(LocalServicesMigration, AFirstSchemaFileKeepsItsPlayersAndScores) {
  wm::test::TempFolder folder;
  std::string path = folder.File("lb.sqlite");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The meta row names 'me' as the local player, which is how the migrated file yields "Old Name"
  // as the display name. Version 1 is what marks the file as one to bring forward.
  ASSERT_EQ(sqlite3_exec(db, R"(
      CREATE TABLE players (id TEXT PRIMARY KEY, name TEXT NOT NULL, named INTEGER NOT NULL DEFAULT 0);
      CREATE TABLE scores (leaderboard TEXT NOT NULL, player_id TEXT NOT NULL, score INTEGER NOT NULL,
                           reported_at INTEGER NOT NULL, PRIMARY KEY (leaderboard, player_id));
      CREATE INDEX scores_by_rank ON scores (leaderboard, score, reported_at);
      CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
      INSERT INTO meta VALUES ('local_player', 'me');
      INSERT INTO players VALUES ('me', 'Old Name', 1), ('x', 'Xan', 1);
      INSERT INTO scores VALUES ('ldb_hard', 'x', 50, 1), ('ldb_hard', 'me', 70, 2);
      PRAGMA user_version = 1;)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  wm::LocalGameServices p({.databasePath = path});
  // The callback may be empty, so the outcome is read from StorageReady and LastError.
  p.Initialize(nullptr);
  p.Flush();
  p.Poll();
  EXPECT_TRUE(p.StorageReady()) << p.LastError();
  EXPECT_EQ(p.LocalPlayer().displayName, "Old Name");
  std::vector<wm::ScoreEntry> s;
  p.LoadScores("ldb_hard", [&](const wm::ServiceError&, std::vector<wm::ScoreEntry> e) { s = std::move(e); });
  p.Flush();
  p.Poll();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].playerId, "x");
  // 'x' has 50 and 'me' has 70, so the local player comes second.
  EXPECT_EQ(s[1].rank, 2);
}

}  // namespace
