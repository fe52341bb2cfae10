// The local game-services provider against real SQLite files in a temporary folder.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "platform/core/log.hpp"
#include "platform/services/connectivity_verifier.hpp"
#include "platform/services/pending_scores.hpp"
#include "platform/services/local_game_services.hpp"
#include "support/test_world.hpp"

namespace {

using wm::LocalGameServices;
using wm::ScoreEntry;

class LocalServicesTest : public ::testing::Test {
 protected:
  // The services subfolder does not exist at first. A test that writes a file there before any
  // provider has run creates it first.
  std::string Db() const { return folder.File("services/leaderboards.sqlite"); }
  std::string Pending() const { return Db() + ".pending"; }
  std::unique_ptr<LocalGameServices> Open(bool signIn = true, int retryMs = 5000) {
    auto p = std::make_unique<LocalGameServices>(wm::LocalGameServicesDef{
        .databasePath = Db(), .systemUserName = "tester", .retryIntervalMs = retryMs, .leaderboards = kBoards});
    if (signIn) {
      bool done = false;
      // The callback writes to a local of this block, so Settle has to deliver the answer before
      // the block ends. The check on done also holds for a database that cannot be opened:
      // Initialize must answer either way.
      p->Initialize([&](const wm::ServiceError&) { done = true; });
      Settle(*p);
      EXPECT_TRUE(done);
    }
    return p;
  }
  // Requests are answered through callbacks, not inside the call. Each round flushes the queued
  // work and then polls for answers; repeating it leaves room for work that an answer sets off.
  static void Settle(LocalGameServices& p) {
    for (int i = 0; i < 4; ++i) {
      p.Flush();
      p.Poll();
    }
  }
  // Settling before the return keeps the captured locals alive while the callback runs. An empty
  // result can mean an empty board or a failure; pass error to tell them apart.
  static std::vector<ScoreEntry> Scores(LocalGameServices& p, const std::string& board, std::string* error = nullptr) {
    std::vector<ScoreEntry> out;
    p.LoadScores(board, [&](const wm::ServiceError& e, std::vector<ScoreEntry> s) {
      out = std::move(s);
      if (error) *error = e.message;
    });
    Settle(p);
    return out;
  }
  // The ASSERT macros need a void function, and a failure leaves this helper without ending the
  // test that called it.
  static void Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // Files beside the database whose names start with `prefix`.
  std::vector<std::string> Beside(const std::string& prefix) const {
    std::vector<std::string> out;
    // The folder has to exist, since the iterator throws on a missing one.
    for (auto& e : std::filesystem::directory_iterator(folder.File("services")))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    return out;
  }
  // Drops names and ranks but keeps the order, so a comparison also checks the sorting.
  static std::vector<std::pair<std::string, int64_t>> IdsAndScores(const std::vector<ScoreEntry>& s) {
    std::vector<std::pair<std::string, int64_t>> out;
    for (auto& e : s) out.push_back({e.playerId, e.score});
    return out;
  }
  inline static const std::vector<std::string> kBoards = {"ldb_easy", "ldb_normal", "ldb_hard", "ldb_extreme"};
  // Providers opened one after another in a test use the same path here, which is how a later one
  // finds what an earlier one stored.
  wm::test::TempFolder folder;
};

TEST_F(LocalServicesTest, RanksSmallerTimesFirstKeepsEachPlayersBestAndSharesTies) {
  auto p = Open();
  // With the local player's 400 the order is 120, 300, 300, 400, 500. A rank is one more than the
  // number of strictly smaller scores: both 300s have one before them and get 2, and 400 has three
  // before it and gets 4, so rank 3 is skipped.
  p->SeedScores("ldb_hard", {{"a", "Ann", 300}, {"b", "Bo", 120}, {"c", "Cy", 300}, {"d", "Di", 500}});
  p->ReportScore("ldb_hard", 400);  // the local player
  p->ReportScore("ldb_hard", 450);  // worse: the best stays
  auto s = Scores(*p, "ldb_hard");
  ASSERT_EQ(s.size(), 5u);
  std::vector<std::pair<int64_t, int64_t>> got;
  for (auto& e : s) got.push_back({e.score, e.rank});
  EXPECT_EQ(got, (std::vector<std::pair<int64_t, int64_t>>{{120, 1}, {300, 2}, {300, 2}, {400, 4}, {500, 5}}));

  std::optional<ScoreEntry> mine;
  p->LoadLocalUserScore("ldb_hard", [&](const wm::ServiceError&, std::optional<ScoreEntry> e) { mine = e; });
  bool answeredEmpty = false;
  // Having no score on a board is not an error: the answer carries neither an error nor an entry.
  // The flag starts false, so an answer that never comes fails too.
  p->LoadLocalUserScore("ldb_easy", [&](const wm::ServiceError& e, std::optional<ScoreEntry> x) { answeredEmpty = !e && !x; });
  Settle(*p);
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->score, 400);
  EXPECT_EQ(mine->rank, 4);
  EXPECT_TRUE(answeredEmpty);
  EXPECT_TRUE(Scores(*p, "ldb_normal").empty());
}

TEST_F(LocalServicesTest, NamesWithQuotesSemicolonsAndSqlRoundTripUnchanged) {
  const std::vector<std::string> names = {"O'Brien", "\"); DROP TABLE scores;--", "1 OR 1=1", "';DELETE FROM players;--",
                                          "SELECT * FROM meta", "名前は長い名前", "Thảo Nguyễn", "%_\\"};
  // Every name goes through the real path the name field uses, and comes back as typed.
  for (const auto& name : names) {
    {
      // The inner block destroys this provider before the next one opens, so the name compared
      // below has to come from the file.
      auto p = Open();
      EXPECT_TRUE(p->SetPlayerName(name).empty());
      Settle(*p);
    }
    EXPECT_EQ(Open()->LocalPlayer().displayName, name);
  }
  {
    auto p = Open();
    EXPECT_TRUE(p->SetPlayerName(names[1]).empty());
    std::vector<LocalGameServices::SeedRow> rows;
    // The name is part of the id as well, so ids carry the same awkward characters through storage
    // and lookup. Scores start at 10 and rise with i, which fixes the order the rows come back in.
    for (size_t i = 0; i < names.size(); ++i) rows.push_back({"id" + std::to_string(i) + names[i], names[i], int64_t(10 + i)});
    p->SeedScores("ldb_easy", rows);
    // With 5 against 10 and up, the local player comes first and pushes each seeded row one place
    // down.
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
  // Profiles are expected in the order the ids were asked for: index 0 is the local player, and i
  // + 1 is the seeded row i.
  EXPECT_EQ(profiles[0].displayName, names[1]);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(profiles[i + 1].displayName, names[i]);
    EXPECT_EQ(profiles[i + 1].id, "id" + std::to_string(i) + names[i]);
  }
}

TEST_F(LocalServicesTest, PlayerNamesAreCheckedBeforeTheyAreStored) {
  using P = LocalGameServices::NameProblem;
  // Length is counted in characters, not bytes: 25 letters are too many, while 24 Japanese
  // characters pass with 72 bytes. A lone 0xff byte can't occur in UTF-8, so it counts as not
  // text.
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
  // SetPlayerName returns the problem as text, and empty text means the name was taken. After a
  // refusal the player still goes by the system user name and still needs a name.
  EXPECT_FALSE(p->SetPlayerName("").empty());
  EXPECT_TRUE(p->NeedsPlayerName());
  EXPECT_EQ(p->LocalPlayer().displayName, "tester");
}

// A damaged file is kept beside and a new one started: the reports kept from earlier runs
// and this run's go into it.
TEST_F(LocalServicesTest, ADamagedFileIsKeptBesideAndANewOneTakesThePendingScores) {
  struct Case {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"text, not a database",
       [&] { std::ofstream(Db()) << "this is not a database at all, just text that fills a page or two of garbage"; }},
      {"a database with damaged pages",
       [&] {
         {
           auto p = Open();
           std::vector<LocalGameServices::SeedRow> rows;
           // 3000 rows make the file long enough to reach past the region overwritten below.
           for (int i = 0; i < 3000; ++i) rows.push_back({"id" + std::to_string(i), "player name " + std::to_string(i), i});
           p->SeedScores("ldb_easy", rows);
           Settle(*p);
         }
         // Opening for both reading and writing keeps the content, where writing alone would
         // truncate it. The garbage covers bytes 12288 to 28671, so the SQLite header at the start
         // survives and the damage shows up further in.
         std::fstream f(Db(), std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4096 * 3);
         for (int i = 0; i < 4096 * 4; ++i) f.put(char(i * 131 + 7));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the folder per case removes the broken copy of the case before, so the count of one
    // below belongs to this case.
    std::filesystem::remove_all(folder.File("services"));
    std::filesystem::create_directories(folder.File("services"));
    c.damage();
    // A pending line is board, player id and score, split by tabs. It is written before the
    // provider opens, so it stands for a report from an earlier run.
    std::ofstream(Pending()) << "ldb_hard\tlocal-0123456789abcdef\t321\n";
    auto p = Open();
    EXPECT_TRUE(p->StorageReady()) << p->LastError();
    EXPECT_EQ(Beside("leaderboards.sqlite.broken-").size(), 1u);
    p->ReportScore("ldb_hard", 400);
    auto s = Scores(*p, "ldb_hard");
    EXPECT_EQ(IdsAndScores(s), (std::vector<std::pair<std::string, int64_t>>{{"local-0123456789abcdef", 321},
                                                                             {p->LocalPlayer().id, 400}}));
    EXPECT_EQ(p->PendingReports(), 0u);
    EXPECT_FALSE(std::filesystem::exists(Pending()));
  }
}

TEST_F(LocalServicesTest, AForeignOrNewerFileIsLeftAlone) {
  std::filesystem::create_directories(folder.File("services"));
  // The first setup has a table of its own and no schema version; the second has no tables but
  // carries version 9. Neither may be taken over or moved aside as a damaged file.
  for (const char* setup : {"CREATE TABLE customers (id INTEGER, name TEXT); INSERT INTO customers VALUES (1, 'x');",
                            "PRAGMA user_version = 9;"}) {
    std::filesystem::remove(Db());
    Exec(Db(), setup);
    auto before = std::filesystem::file_size(Db());
    auto p = Open();
    std::string error;
    // The reason reaches the caller through the answer to an ordinary request, and it has to name
    // the file.
    Scores(*p, "ldb_easy", &error);
    EXPECT_FALSE(p->StorageReady());
    EXPECT_NE(error.find(Db()), std::string::npos) << error;
    // The provider is closed before the size is compared, so anything written on closing would
    // count as well.
    p.reset();
    EXPECT_EQ(std::filesystem::file_size(Db()), before);
  }
}

// Locked at start: the run's score waits in the pending file under the player (not an
// offline id) and is stored once the lock passes, in the same run; the connectivity target
// follows the database, not the file's existence.
TEST_F(LocalServicesTest, ALockedDatabaseKeepsTheScorePendingAndStoresItForThePlayerOnceFree) {
  std::string playerId;
  {
    // This first run creates the database and the player, whose id must come back later in place
    // of an offline one.
    auto p = Open();
    playerId = p->LocalPlayer().id;
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
  // The open transaction on this second connection holds the lock until the COMMIT below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // A retry interval of 0 lets the next job try the database again without a wait; the default of
  // 5000 would hold it back.
  auto p = Open(true, 0);
  EXPECT_FALSE(wm::ConnectivityVerifier::Check(p->ReachabilityTarget(), 50));
  p->ReportScore("ldb_normal", 77);
  Settle(*p);
  EXPECT_EQ(p->PendingReports(), 1u);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(wm::ConnectivityVerifier::Check(p->ReachabilityTarget(), 50));
  // 90 is worse than the waiting 77, so this report sets off the retry without changing the
  // expected score.
  p->ReportScore("ldb_normal", 90);  // the next job opens the database and stores what waited
  auto s = Scores(*p, "ldb_normal");
  EXPECT_EQ(IdsAndScores(s), (std::vector<std::pair<std::string, int64_t>>{{playerId, 77}}));
  EXPECT_EQ(p->LocalPlayer().id, playerId);
  EXPECT_EQ(p->PendingReports(), 0u);
}

// Pending lines are outside input: only well-formed reports for boards that exist are stored,
// a report kept offline goes to the local player, and the file as it was is kept beside.
TEST_F(LocalServicesTest, PendingLinesAreCheckedAndOfflineReportsBelongToThePlayer) {
  std::string playerId;
  {
    auto p = Open();
    playerId = p->LocalPlayer().id;
  }
  // Binary mode writes the line ends and odd bytes exactly as given.
  std::ofstream(Pending(), std::ios::binary)
      << "ldb_hard\tlocal-offline\t50\n"          // kept while the database could not open
      << "ldb_hard\tlocal-offline\t70\n"          // worse: the best counts
      << "ldb_easy\tother\t12\n"
      << "ldb_easy\tneg\t-5\n"
      << "ldb_fake\tx\t10\n"
      << "ldb_easy\tx\t99999999999999999999\n"
      << "ldb_easy\tx\t12abc\n"
      << "ldb_easy\tx\t\n"
      << "ldb_easy\t\t5\n"
      << "ldb_easy\tx\t1\textra\n"
      << std::string("\xff\xfe\x00\x01garbage\trow\t3\n", 21) << "just words\n"
      << "ldb_normal\t" << std::string(300, 'a') << "\t4\n";
  // Refusals are logged while the provider takes in the file, so the capture has to be in place
  // before Open.
  wm::LogCapture log;
  auto p = Open();
  // Both offline lines go to the stored player id, and of 50 and 70 the smaller counts.
  EXPECT_EQ(IdsAndScores(Scores(*p, "ldb_hard")), (std::vector<std::pair<std::string, int64_t>>{{playerId, 50}}));
  EXPECT_EQ(IdsAndScores(Scores(*p, "ldb_easy")), (std::vector<std::pair<std::string, int64_t>>{{"other", 12}}));
  EXPECT_TRUE(Scores(*p, "ldb_normal").empty());
  EXPECT_TRUE(Scores(*p, "ldb_fake").empty());
  EXPECT_EQ(p->PendingReports(), 0u);
  // The message gives the line's place in the file counted from 1: the negative score is the
  // fourth line and the unknown board the fifth.
  EXPECT_TRUE(log.Contains(Pending() + ":4: the score -5"));
  EXPECT_TRUE(log.Contains(Pending() + ":5: there is no leaderboard 'ldb_fake'"));
  // Of the 13 lines, the two for ldb_hard and the one for "other" are taken and the remaining 10
  // refused. 99999999999999999999 is among them, as it does not fit in 64 bits.
  EXPECT_TRUE(log.Contains("10 line(s) of " + Pending() + " refused"));
  EXPECT_EQ(Beside("leaderboards.sqlite.pending.broken-").size(), 1u);
  // Reports are checked the same way before they are taken.
  p->ReportScore("ldb_easy", -5);
  p->ReportScore("ldb_fake", 10);
  // Had -5 been taken, the local player would now stand ahead of "other".
  EXPECT_EQ(IdsAndScores(Scores(*p, "ldb_easy")), (std::vector<std::pair<std::string, int64_t>>{{"other", 12}}));
}

// The pending file is bounded; at the bound each board's best report is kept, and a long file
// of an earlier build is stored as its best reports in one go.
TEST_F(LocalServicesTest, ThePendingFileIsBoundedAndKeepsEachBoardsBest) {
  std::filesystem::create_directories(folder.File("services"));
  Exec(Db(), "PRAGMA user_version = 9;");  // not ours: every report waits
  const size_t reports = wm::PendingScores::kMaxLines * 3 + 8;  // even: the last is hard
  {
    auto p = Open();
    // Even i goes to ldb_easy and odd i to ldb_hard, with scores falling from 5000, so the best
    // reports are the last ones and a file that just stopped growing at its bound would lose them.
    // This needs reports to be at most 4000: beyond that i % 4000 wraps and the expected values
    // below no longer hold.
    for (size_t i = 0; i < reports; ++i) p->ReportScore(i % 2 ? "ldb_hard" : "ldb_easy", int64_t(5000 - i % 4000));
    Settle(*p);
  }
  wm::PendingScores file(Pending(), kBoards);
  auto kept = file.Read();
  EXPECT_LE(kept.lines, wm::PendingScores::kMaxLines);
  EXPECT_TRUE(kept.problems.empty());
  std::map<std::string, int64_t> best;
  for (const auto& [key, score] : kept.best) {
    // Entries are keyed by board and player, so a board may appear more than once; the smallest
    // score over its players is kept.
    auto [it, fresh] = best.emplace(key.first, score);
    if (!fresh) it->second = std::min(it->second, score);
  }
  EXPECT_EQ(best, (std::map<std::string, int64_t>{{"ldb_easy", 5000 - int64_t(reports - 2)}, {"ldb_hard", 5000 - int64_t(reports - 1)}}));

  // An earlier build's unbounded file: 20,000 lines of one player.
  std::filesystem::remove(Db());
  {
    // Opening for writing discards the pending lines left from the first half, and the block
    // closes the file before the provider reads it. With the version 9 database removed, Open can
    // start a new one.
    std::ofstream out(Pending());
    // The last line has i = 19999: 19999 % 4 is 3, which picks ldb_extreme, and 100000 - 19999
    // gives the 80001 expected below.
    for (int i = 0; i < 20000; ++i) out << kBoards[size_t(i) % 4] << "\tlocal-offline\t" << (100000 - i) << '\n';
  }
  auto p = Open();
  EXPECT_EQ(IdsAndScores(Scores(*p, "ldb_extreme")), (std::vector<std::pair<std::string, int64_t>>{{p->LocalPlayer().id, 80001}}));
  EXPECT_FALSE(std::filesystem::exists(Pending()));
}

TEST_F(LocalServicesTest, SchemaCarriesItsVersionAndPicturesArriveOffTheCaller) {
  auto p = Open();
  // A separate connection reads the version from the file itself while the provider is still open.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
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
  // The picture depends on the id alone, so making it again for the same id gives the same
  // pattern.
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
  // The script ends by setting version 1, which marks the file as the first schema. The local
  // player is the id stored in meta, here 'me', and has the worse of the two scores.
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
  // Just the path is given, so the player's name has to come from the file.
  wm::LocalGameServices p({.databasePath = path});
  // Initialize accepts a null callback; the outcome is read from the provider after the flush and
  // poll.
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
  // 50 comes before 70, so "x" leads and the local player is second with rank 2.
  EXPECT_EQ(s[0].playerId, "x");
  EXPECT_EQ(s[1].rank, 2);
}

}  // namespace
