/*
 * Keeps players and scores in an SQLite file and answers requests through jobs on a worker lane. A
 * public call queues a job that receives the Db, the job hands its result to Post, and Poll runs
 * it on the main thread. Connect opens, checks and migrates the file, loads the local player and
 * stores reports that waited; score jobs call it first, so a passing error is retried as calls
 * come in. Reports that cannot be stored go to the pending file. The Db belongs to the worker:
 * other code may read it only after Flush.
 */
#include "platform/services/local_game_services.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unordered_map>

#include "platform/core/log.hpp"
#include "platform/io/file_io.hpp"
#include "platform/ui/system_dialog.hpp"

namespace wm {
namespace {

// Schema steps: entry i brings a database from version i to i + 1.
const char* const kMigrations[] = {
    R"(CREATE TABLE players (id TEXT PRIMARY KEY, name TEXT NOT NULL, named INTEGER NOT NULL DEFAULT 0);
       CREATE TABLE scores (leaderboard TEXT NOT NULL, player_id TEXT NOT NULL, score INTEGER NOT NULL,
                            reported_at INTEGER NOT NULL, PRIMARY KEY (leaderboard, player_id));
       CREATE INDEX scores_by_rank ON scores (leaderboard, score, reported_at);
       CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);)",
    // 2: the rank order reads from the index alone.
    R"(DROP INDEX scores_by_rank;
       CREATE INDEX scores_by_rank ON scores (leaderboard, score, reported_at, player_id);)",
    // 3: players keyed by their id alone, so each name on a board is one search.
    R"(CREATE TABLE players_by_id (id TEXT PRIMARY KEY, name TEXT NOT NULL, named INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;
       INSERT INTO players_by_id (id, name, named) SELECT id, name, named FROM players;
       DROP TABLE players;
       ALTER TABLE players_by_id RENAME TO players;)",
};
// OpenDatabase indexes kMigrations by each version below kSchemaVersion, so the two must grow
// together. A step already applied to a file is not run on it again: a schema change needs a new
// entry at the end.
static_assert(std::size(kMigrations) == LocalGameServices::kSchemaVersion);

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Called once per database, by LoadPlayer, which stores the result. The zero padding keeps each id
// at the same length, "local-" and 16 hex digits.
std::string NewPlayerId() {
  std::random_device rd;
  std::mt19937_64 rng((uint64_t(rd()) << 32) ^ rd() ^ uint64_t(NowSeconds()));
  return fmt::format("local-{:016x}", rng());
}

// One prepared statement, reset and unbound after each use.
class Statement {
 public:
  // SQL that does not compile leaves m_stmt null, and Step then answers SQLITE_ERROR, so callers
  // can check the step's result alone.
  Statement(sqlite3* db, const char* sql) : m_db(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) m_stmt = nullptr;
  }
  ~Statement() { sqlite3_finalize(m_stmt); }
  explicit operator bool() const { return m_stmt != nullptr; }
  Statement& Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away before Step.
    // Parameters count from 1, while the columns read by Int and Text count from 0.
    sqlite3_bind_text(m_stmt, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, int64_t v) {
    sqlite3_bind_int64(m_stmt, i, v);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
  int64_t Int(int c) const { return sqlite3_column_int64(m_stmt, c); }
  std::string Text(int c) const {
    // The text is fetched before its byte count, so the count is that of the UTF-8 form. NULL, as
    // from a LEFT JOIN without a match, becomes an empty string.
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c));
    return t ? std::string(t, size_t(sqlite3_column_bytes(m_stmt, c))) : std::string();
  }
  // SQLite refuses new bindings on a statement that has been stepped and not reset, so a loop that
  // reuses one must call this between rounds. A reset alone would keep the old values bound.
  void Reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
  }

 private:
  sqlite3* m_db;
  sqlite3_stmt* m_stmt = nullptr;
};

// Counts code points, not bytes. On a malformed sequence it stops, and both the count and
// `control` then cover only what came before it, so callers must look at `valid` first.
size_t Utf8Length(const std::string& s, bool& valid, bool& control) {
  size_t count = 0;
  valid = true;
  control = false;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Length 0 means a byte that cannot start a sequence, such as a stray continuation byte; the
    // second test catches a sequence cut off by the end of the string.
    if (len == 0 || i + len > s.size()) {
      valid = false;
      return count;
    }
    // The mask keeps the payload bits of the lead byte: 0x1f for two bytes, 0x0f for three, 0x07
    // for four. For C3 A9, C3 & 0x1f is 3, and (3 << 6) | 0x29 gives U+00E9.
    uint32_t cp = len == 1 ? c : c & (0x7f >> len);
    for (int k = 1; k < len; ++k) {
      unsigned char cc = s[i + k];
      if ((cc & 0xc0) != 0x80) {
        valid = false;
        return count;
      }
      cp = (cp << 6) | (cc & 0x3f);
    }
    // The line and paragraph separators U+2028 and U+2029 count as control characters too, as do
    // DEL and the range from 0x80 to 0x9f.
    if (cp < 0x20 || cp == 0x7f || (cp >= 0x80 && cp < 0xa0) || cp == 0x2028 || cp == 0x2029) control = true;
    i += size_t(len);
    ++count;
  }
  return count;
}

}  // namespace

// The worker's connection and what it has learnt.
struct LocalGameServices::Db {
  std::string path;
  sqlite3* db = nullptr;
  std::string error;  // why storage is unusable; empty when ready
  bool retry = false;  // the error may pass (a lock, a folder that cannot be written yet)
  std::chrono::steady_clock::time_point nextAttempt{};
  std::string playerId;    // the local player's id once the database has given it
  std::string nameToStore;  // a name typed while the database could not be opened
  std::unordered_map<std::string, std::string> names;  // id -> display name, from loads
  // Boards read since their last change, best first (the worker answers repeats from here).
  std::unordered_map<std::string, std::shared_ptr<const std::vector<ScoreEntry>>> boards;

  // sqlite3_close refuses while a statement is open. The Statements here are locals of a job or a
  // helper, so none is left by the time the Db goes.
  ~Db() { sqlite3_close(db); }
  // An open connection with an error noted is not ready: jobs leave it alone until OpenDatabase
  // clears the error.
  bool Ready() const { return db && error.empty(); }
  std::string Message(const char* what) const {
    return fmt::format("{}: {}: {}", path, what, db ? sqlite3_errmsg(db) : "cannot open");
  }
  bool Exec(const char* sql, std::string& err) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    err = fmt::format("{}: {}", path, msg ? msg : sqlite3_errmsg(db));
    sqlite3_free(msg);
    return false;
  }
  // Notes a failed step: a damaged file is set aside at the next attempt, a lock is retried.
  void Failed(int rc, const std::string& message) {
    // The low byte of an extended result code is its primary code: 517 (SQLITE_BUSY_SNAPSHOT) &
    // 0xff is 5, SQLITE_BUSY. Codes other than damage and locks leave `error` as it was, so one
    // failed step of another kind does not close the storage.
    const int primary = rc & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) error = message, corrupt = true, retry = true;
    else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) error = message, retry = true;
  }
  // Set by Failed and cleared by OpenDatabase; in between, Connect reads it to move the file away
  // before opening again.
  bool corrupt = false;
};

namespace {
// Runs while m_def is initialised, because m_pending is built from the finished path; m_def has to
// stay declared before m_pending. A database "a.db" gets "a.db.pending".
LocalGameServicesDef WithDefaults(LocalGameServicesDef def) {
  if (def.pendingPath.empty()) def.pendingPath = def.databasePath + ".pending";
  return def;
}
}  // namespace

LocalGameServices::LocalGameServices(LocalGameServicesDef def)
    : m_def(WithDefaults(std::move(def))), m_pending(m_def.pendingPath, m_def.leaderboards) {
  // The name shown until the player types one. A USER variable that is set but empty counts as
  // unset.
  if (m_def.systemUserName.empty()) {
    const char* user = std::getenv("USER");
    m_def.systemUserName = user && *user ? user : "Player";
  }
  m_playerName = m_def.systemUserName;
  m_db = std::make_unique<Db>();
  m_db->path = m_def.databasePath;
}

// Queued jobs still run (a score being stored is stored); the lane waits for them.
LocalGameServices::~LocalGameServices() {
  *m_alive = false;
  // Keeps Connect from making further attempts while the lane empties. A first attempt is still
  // made, so reports queued before any opening can reach the database.
  m_stopping = true;
}

// The job returns no continuation: whatever the main thread must see goes through Post and waits
// for Poll.
void LocalGameServices::Queue(Job job) {
  m_worker.Post([this, job = std::move(job)]() -> JobQueue::Continuation {
    job(*m_db);
    return nullptr;
  });
}

// Called from the worker while Poll takes from the same queue on the main thread, hence the lock.
// Completions run in the order they were posted.
void LocalGameServices::Post(std::function<void()> completion) {
  std::lock_guard lock(m_mutex);
  m_done.push_back(std::move(completion));
}

void LocalGameServices::Flush() { m_worker.WaitIdle(); }

// Each completion is moved out under the lock and called without it, so it may call back into the
// provider and the worker can go on posting. The budget is tested after a call, so at least one
// ready completion runs each time and the rest keep their order for the next frame.
void LocalGameServices::Poll() {
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    std::function<void()> next;
    {
      std::lock_guard lock(m_mutex);
      if (m_done.empty()) return;
      next = std::move(m_done.front());
      m_done.pop_front();
    }
    next();
    if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() > kPollBudgetMs) return;
  }
}

// Waits for the queued jobs first, so the answer includes their outcome; the caller blocks for as
// long as they take.
bool LocalGameServices::StorageReady() const {
  const_cast<LocalGameServices*>(this)->Flush();
  return m_storageReady;
}

std::string LocalGameServices::LastError() const {
  // `error` is a plain string written by the worker, so the lane has to be idle before it is read.
  const_cast<LocalGameServices*>(this)->Flush();
  return m_db->error;
}

// ---------------------------------------------------------------------------
// Opening, checking, pending reports (worker)

namespace {

bool IsDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// Sets a damaged database aside with its journals, so the next open starts a new one and
// nothing of the old is lost.
void SetAside(LocalGameServices::Db& d) {
  // The connection is closed before the file is renamed, and the null handle makes OpenDatabase
  // open a new one.
  sqlite3_close(d.db);
  d.db = nullptr;
  const std::string aside = MoveAside(d.path);
  // SQLite finds these files by the database's name, so one left behind would be taken for a
  // journal of the new database.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::error_code ec;
    if (std::filesystem::exists(d.path + suffix, ec)) std::filesystem::rename(d.path + suffix, aside + suffix, ec);
  }
  if (aside.empty()) Log::Error("{}: damaged, and it cannot be moved aside", d.path);
  else Log::Error("{}: damaged; kept as {} and a new database started", d.path, aside);
}

// Opens the file, checks it is ours and whole, and brings its schema forward. Sets d.error
// (and d.retry when a later attempt may succeed). A damaged file is set aside and replaced.
void OpenDatabase(LocalGameServices::Db& d, int busyMs) {
  // At most two rounds: damage found in the first sets the file aside and starts again with a new
  // one, and damage in the second is reported as an error.
  for (int attempt = 0; attempt < 2; ++attempt) {
    d.error.clear();
    d.retry = d.corrupt = false;
    if (!d.db) {
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(d.path).parent_path(), ec);
      if (sqlite3_open_v2(d.path.c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        d.error = d.Message("cannot open");
        d.retry = true;
        // A failed open can still hand out a handle. The message is read from it first, then it is
        // closed.
        sqlite3_close(d.db);
        d.db = nullptr;
        return;
      }
      sqlite3_busy_timeout(d.db, busyMs);
      // A larger page cache and mapped reads: a board of 100,000 entries is read in one go.
      std::string ignored;
      // A negative cache size is in KiB, so this is 16 MiB of cache and 256 MiB of mapped reads.
      // Both only affect speed, so a failure is ignored.
      d.Exec("PRAGMA cache_size = -16384; PRAGMA mmap_size = 268435456;", ignored);
    }
    // Stays -1 when the version cannot be read, which skips the full check below.
    int64_t version = -1;
    int rc;
    {  // finished before any migration: an open statement would lock the schema
      Statement ver(d.db, "PRAGMA user_version");
      rc = ver.Step();
      if (rc == SQLITE_ROW) version = ver.Int(0);
    }
    // A file with a higher version skips the check and falls through to the message about a newer
    // schema.
    if (rc == SQLITE_ROW && version >= 0 && version <= LocalGameServices::kSchemaVersion) {
      // The whole file is read once: a damaged page found now costs nothing, found later a board.
      Statement check(d.db, "PRAGMA quick_check");
      rc = check.Step();
      // quick_check reports problems as rows of text, not as a result code. Any text but "ok"
      // becomes SQLITE_CORRUPT, so it takes the same path as damage SQLite finds itself.
      if (rc == SQLITE_ROW && check.Text(0) != "ok") rc = SQLITE_CORRUPT;
      else if (rc == SQLITE_ROW) rc = SQLITE_OK;
    }
    if (IsDamage(rc) && attempt == 0) {
      SetAside(d);
      continue;
    }
    // SQLITE_ROW is let through because it remains when the version is out of range and
    // quick_check did not run.
    if (rc != SQLITE_OK && rc != SQLITE_ROW) {
      d.Failed(rc, d.Message("cannot read"));
      // Failed notes only damage and locks. Any other code gets its message here with `retry`
      // still false, so Connect makes no further attempt.
      if (d.error.empty()) d.error = d.Message("cannot read");
      return;
    }
    if (version > LocalGameServices::kSchemaVersion) {
      d.error = fmt::format("{}: made by a newer version (schema {} > {})", d.path, version, LocalGameServices::kSchemaVersion);
      return;
    }
    // A new file has version 0, but so does a database of another program that never set it.
    // Existing tables tell the two apart, and such a file is left unchanged.
    if (version == 0) {
      Statement tables(d.db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'");
      if (tables.Step() == SQLITE_ROW && tables.Int(0) > 0) {
        d.error = fmt::format("{}: not a leaderboard database (it holds other tables)", d.path);
        return;
      }
    }
    // A file at version 1 runs entries 1 and 2 and ends at 3; a new file runs all three; a current
    // one runs none.
    for (int64_t v = std::max<int64_t>(version, 0); v < LocalGameServices::kSchemaVersion; ++v) {
      std::string err;
      // The version number changes in the same transaction as the schema, so an interrupted step
      // leaves both as they were and is run again at the next opening.
      std::string sql = std::string("BEGIN;") + kMigrations[v] + fmt::format("PRAGMA user_version = {}; COMMIT;", v + 1);
      if (!d.Exec(sql.c_str(), err)) {
        std::string ignored;
        d.Exec("ROLLBACK", ignored);
        d.error = "cannot prepare the schema: " + err;
        d.retry = true;  // a lock taken by another process between the check and here
        return;
      }
    }
    return;
  }
}

// The local player's id and name from a ready database (created on first use).
void LoadPlayer(LocalGameServices::Db& d, const std::string& fallbackName, std::string& name, bool& named) {
  std::string id;
  named = false;
  name = fallbackName;
  Statement get(d.db, "SELECT value FROM meta WHERE key = 'local_player'");
  if (get.Step() == SQLITE_ROW) id = get.Text(0);
  // The first use of a database makes the id and keeps it in `meta`; later runs find it there, so
  // the scores stay with the same player.
  if (id.empty()) {
    id = NewPlayerId();
    Statement put(d.db, "INSERT INTO meta (key, value) VALUES ('local_player', ?1)");
    put.Bind(1, id).Step();
    Statement add(d.db, "INSERT OR IGNORE INTO players (id, name, named) VALUES (?1, ?2, 0)");
    add.Bind(1, id).Bind(2, name).Step();
  }
  Statement who(d.db, "SELECT name, named FROM players WHERE id = ?1");
  if (who.Bind(1, id).Step() == SQLITE_ROW) {
    named = who.Int(1) != 0;
    // A stored name counts only when the player typed it. Otherwise the system's user name stays,
    // and the row is brought up to date below.
    if (named) name = who.Text(0);
  }
  if (!d.nameToStore.empty()) {
    // Taken out as it is used, so a later reopening does not write it over a newer name.
    name = std::exchange(d.nameToStore, {});
    named = true;
    Statement upd(d.db, "INSERT INTO players (id, name, named) VALUES (?1, ?2, 1) "
                        "ON CONFLICT (id) DO UPDATE SET name = excluded.name, named = 1");
    upd.Bind(1, id).Bind(2, name).Step();
  } else if (!named) {  // follows the system's user until the player types a name
    Statement upd(d.db, "UPDATE players SET name = ?2 WHERE id = ?1");
    upd.Bind(1, id).Bind(2, name).Step();
  }
  d.playerId = id;
  // Lets LoadUsers answer for the local player without a query.
  d.names[id] = name;
}

// Stores one score unless a better one of the player is there; the step's result code.
int StoreScore(LocalGameServices::Db& d, const std::string& board, const std::string& player, int64_t score) {
  // A smaller score is better. With 90 stored, a report of 95 changes nothing and still ends in
  // SQLITE_DONE, while 80 replaces the score and its time. An equal score keeps the earlier time,
  // which places it first among equals.
  Statement put(d.db,
                "INSERT INTO scores (leaderboard, player_id, score, reported_at) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT (leaderboard, player_id) DO UPDATE SET score = excluded.score, "
                "reported_at = excluded.reported_at WHERE excluded.score < scores.score");
  int rc = put.Bind(1, board).Bind(2, player).Bind(3, score).Bind(4, NowSeconds()).Step();
  // The board read earlier may no longer match the table, so the next LoadScores reads it again.
  if (rc == SQLITE_DONE) d.boards.erase(board);
  return rc;
}

}  // namespace

// Moves the reports in the pending file into the database and leaves there only what could not be
// stored. Connect calls it after LoadPlayer, because reports made under kOfflinePlayer need the
// real id. With the database not ready, it still tidies the file.
void LocalGameServices::StorePending(Db& d) {
  PendingScores::Contents kept = m_pending.Read();
  if (!kept.problems.empty()) {
    // The copy is made before Rewrite, which writes back only reports and so loses the refused
    // lines.
    const std::string copy = CopyAside(m_pending.Path());
    for (size_t i = 0; i < kept.problems.size() && i < kProblemsLogged; ++i) Log::Warn("{}", kept.problems[i]);
    Log::Warn("{} line(s) of {} refused{}{}", kept.problems.size(), m_pending.Path(),
              copy.empty() ? "" : "; the file as it was is kept as ", copy);
  }
  if (kept.lines == 0) return;
  std::map<PendingScores::Key, int64_t> rest;
  size_t stored = 0;
  if (d.Ready()) {
    // One transaction: the reports of many runs cost one write, not one each.
    std::string err;
    // IMMEDIATE takes the write lock at once, so another process's lock shows here and not halfway
    // through. Without the transaction, each report counts as busy and stays in `rest`.
    const bool began = d.Exec("BEGIN IMMEDIATE", err);
    for (const auto& [key, score] : kept.best) {
      // A report kept while the database could not be opened belongs to the local player.
      const std::string& player = key.second == PendingScores::kOfflinePlayer ? d.playerId : key.second;
      const int rc = began ? StoreScore(d, key.first, player, score) : SQLITE_BUSY;
      if (rc == SQLITE_DONE) ++stored;
      else rest[{key.first, player}] = score;
    }
    if (began && !d.Exec("COMMIT", err)) {
      d.Exec("ROLLBACK", err);
      // A failed commit stored nothing, so all the reports stay in the file, including those
      // counted as stored.
      rest = kept.best, stored = 0;
    }
  } else {
    rest = kept.best;
  }
  // The file is left alone when a rewrite would change nothing. The last test catches repeated
  // reports: five lines for one board and player leave one entry in `rest`, and 1 < 5 rewrites the
  // file.
  if (stored > 0 || !kept.problems.empty() || rest.size() < kept.lines) m_pending.Rewrite(rest);
  if (stored > 0) Log::Info("Stored {} score report(s) kept from an earlier run", stored);
}

// Opens the database when it is not open (at sign-in, and again after a lock or damage once
// kRetryInterval has passed), then stores what waited. Announces the profile when it changes.
void LocalGameServices::Connect(Db& d) {
  // Returns at once when the storage is ready, and also when the error is final, such as a file
  // with a newer schema.
  if (d.Ready() || (!d.error.empty() && !d.retry)) return;
  const auto now = std::chrono::steady_clock::now();
  // A handle or an error shows that an attempt was made; the very first call has neither and goes
  // ahead without waiting.
  if (d.db || !d.error.empty()) {  // an attempt was made before
    if (now < d.nextAttempt || m_stopping) return;
    // Damage met by a later read or write, after the file had opened well, is handled here, just
    // before the reopening.
    if (d.corrupt) SetAside(d);
  }
  d.nextAttempt = now + std::chrono::milliseconds(m_def.retryIntervalMs);
  OpenDatabase(d, m_def.busyTimeoutMs);
  std::string name;
  bool named = false;
  if (d.Ready()) LoadPlayer(d, m_def.systemUserName, name, named);
  StorePending(d);
  m_storageReady = d.Ready();
  if (!d.error.empty()) Log::Error("Leaderboards unavailable: {}", d.error);
  if (!d.Ready()) return;
  auto alive = m_alive;
  // The values are captured as copies because the Db stays with the worker, while these members
  // are changed on the main thread.
  Post([this, id = d.playerId, name, named, alive] {
    if (!*alive) return;
    m_playerId = id;
    m_playerName = name;
    m_named = named;
  });
}

void LocalGameServices::Initialize(std::function<void(const ServiceError&)> done) {
  auto alive = m_alive;
  Queue([this, done = std::move(done), alive](Db& d) {
    Connect(d);
    Post([this, done, alive] {
      if (!*alive) return;
      // Connect posts the profile before this completion is posted, so the id is already set if
      // the database opened. An empty one means it did not, and the player goes by the offline id.
      if (m_playerId.empty()) m_playerId = PendingScores::kOfflinePlayer;
      m_signedIn = true;  // the local profile always signs in; storage errors come with each call
      Log::Info("Signed in to the local game services as \"{}\"", m_playerName);
      if (done) done(ServiceError{});
    });
  });
}

void LocalGameServices::SignOut() {
  m_signedIn = false;
  Log::Info("Signed out of the local game services");
}

// The picture is made anew on each call, on the calling thread; callers that need it often should
// keep it.
UserProfile LocalGameServices::LocalPlayer() const {
  if (!m_signedIn) return {};
  UserProfile p{m_playerId, m_playerName, nullptr};
  p.picture = std::make_shared<Picture>(MakeProfilePicture(m_playerId));
  return p;
}

LocalGameServices::NameProblem LocalGameServices::CheckPlayerName(const std::string& name) {
  bool valid, control;
  size_t length = Utf8Length(name, valid, control);
  // This test comes first because after a malformed byte the length and the control flag cover
  // only part of the name. A name of spaces alone counts as empty, and the limit is in code
  // points, not bytes.
  if (!valid) return NameProblem::NotText;
  if (control) return NameProblem::ControlCharacters;
  if (name.find_first_not_of(' ') == std::string::npos) return NameProblem::Empty;
  if (length > kMaxNameLength) return NameProblem::TooLong;
  return NameProblem::None;
}

std::string LocalGameServices::ValidatePlayerName(const std::string& name) {
  switch (CheckPlayerName(name)) {
    case NameProblem::None: return {};
    case NameProblem::Empty: return "The name may not be empty.";
    case NameProblem::TooLong: return fmt::format("The name may be at most {} characters long.", kMaxNameLength);
    case NameProblem::ControlCharacters: return "The name may not hold control characters.";
    case NameProblem::NotText: return "The name is not valid text.";
  }
  return {};
}

// Returns the reason for a refusal, or an empty string when the name is taken. LocalPlayer shows
// the new name at once; the database follows on the worker.
std::string LocalGameServices::SetPlayerName(const std::string& name) {
  std::string refusal = ValidatePlayerName(name);
  if (!refusal.empty()) return refusal;
  m_playerName = name;
  m_named = true;
  Queue([this, name](Db& d) {
    Connect(d);
    if (!d.Ready()) {  // stored when the database opens
      // LoadPlayer picks this up when the database opens. A second name typed before then replaces
      // the first.
      d.nameToStore = name;
      return;
    }
    Statement upd(d.db, "INSERT INTO players (id, name, named) VALUES (?1, ?2, 1) "
                        "ON CONFLICT (id) DO UPDATE SET name = excluded.name, named = 1");
    if (upd.Bind(1, d.playerId).Bind(2, name).Step() != SQLITE_DONE) Log::Error("{}", d.Message("cannot store the name"));
    // LoadUsers looks in `names` before the table, so without this it would go on answering with
    // the old name.
    d.names[d.playerId] = name;
  });
  return {};
}

// ---------------------------------------------------------------------------
// Scores

void LocalGameServices::ReportScore(const std::string& leaderboard, int64_t score) {
  if (!m_signedIn) return;
  // Checked before queueing, so a refused report reaches neither the database nor the pending
  // file. The player's real id is settled on the worker, so kOfflinePlayer fills that argument
  // here.
  if (std::string why = m_pending.Check(leaderboard, PendingScores::kOfflinePlayer, score); !why.empty()) {
    Log::Error("Score report refused: {}", why);
    return;
  }
  Queue([this, leaderboard, score](Db& d) {
    Connect(d);
    std::string why = d.error;
    if (d.Ready()) {
      const int rc = StoreScore(d, leaderboard, d.playerId, score);
      if (rc == SQLITE_DONE) {
        Log::Info("Score {} stored on {}", score, leaderboard);
        return;
      }
      why = d.Message("cannot store the score");
      // After a lock or damage this makes the Db not ready, so a later job reopens it through
      // Connect. The report itself goes to the pending file below.
      d.Failed(rc, why);
      m_storageReady = d.Ready();
    }
    // The id is empty until a database has opened. StorePending later credits such a report to the
    // local player.
    const std::string player = d.playerId.empty() ? PendingScores::kOfflinePlayer : d.playerId;
    if (m_pending.Append(leaderboard, player, score))
      Log::Error("Score {} for {} kept in {} for the next start ({})", score, leaderboard, m_pending.Path(), why);
    else
      Log::Error("Score {} for {} could not be stored nor kept in {} ({})", score, leaderboard, m_pending.Path(), why);
  });
}

size_t LocalGameServices::PendingReports() const {
  // Reports still in the queue may yet end up in the file, so they are waited for. Repeated
  // reports for one board and player count once, since only the best is looked at.
  const_cast<LocalGameServices*>(this)->Flush();
  size_t n = 0;
  for (const auto& [key, score] : m_pending.Read().best) n += score >= 0;
  return n;
}

void LocalGameServices::LoadScores(const std::string& leaderboard,
                                   std::function<void(const ServiceError&, std::vector<ScoreEntry>)> done) {
  auto alive = m_alive;
  Queue([this, leaderboard, done = std::move(done), alive](Db& d) {
    Connect(d);
    ServiceError err;
    std::vector<ScoreEntry> out;
    if (!d.Ready()) {
      err = {ServiceStatus::Failed, d.error};
    } else if (auto cached = d.boards.find(leaderboard); cached != d.boards.end()) {
      // The caller gets its own copy, so it may change the list while the cached board stays as it
      // was read.
      out = *cached->second;
    } else {
      // The LEFT JOIN keeps a score whose player has no row; its name is then empty. Equal scores
      // are listed by the time they were reported, the earlier first.
      Statement q(d.db,
                  "SELECT s.player_id, s.score, p.name FROM scores s LEFT JOIN players p ON p.id = s.player_id "
                  "WHERE s.leaderboard = ?1 ORDER BY s.score ASC, s.reported_at ASC LIMIT ?2");
      q.Bind(1, leaderboard).Bind(2, int64_t(kMaxEntries));
      int rc;
      int64_t previous = 0, rank = 0;
      while ((rc = q.Step()) == SQLITE_ROW) {
        ScoreEntry e{q.Text(0), q.Int(1), 0};
        // A score equal to the one before shares its rank; any other gets its position in the
        // list. Scores 50, 60, 60, 70 get 1, 2, 2 and then 3 + 1 = 4.
        rank = (!out.empty() && e.score == previous) ? rank : int64_t(out.size()) + 1;
        e.rank = rank;
        previous = e.score;
        // The screen that asked for the board can then get the names through LoadUsers without
        // more queries.
        d.names[e.playerId] = q.Text(2);
        out.push_back(std::move(e));
      }
      // Any code but SQLITE_DONE means the read broke off, and an incomplete board must not enter
      // the cache.
      if (rc != SQLITE_DONE) {
        err = {ServiceStatus::Failed, d.Message("cannot read the leaderboard")};
        d.Failed(rc, err.message);
      } else d.boards[leaderboard] = std::make_shared<const std::vector<ScoreEntry>>(out);
    }
    if (err) Log::Error("Leaderboard {} cannot load: {}", leaderboard, err.message);
    Post([done, err, out = std::move(out), alive]() mutable {
      if (*alive) done(err, std::move(out));
    });
  });
}

void LocalGameServices::LoadLocalUserScore(const std::string& leaderboard,
                                           std::function<void(const ServiceError&, std::optional<ScoreEntry>)> done) {
  auto alive = m_alive;
  Queue([this, leaderboard, done = std::move(done), alive](Db& d) {
    Connect(d);
    const std::string id = d.playerId;
    ServiceError err;
    std::optional<ScoreEntry> mine;
    if (!d.Ready()) {
      err = {ServiceStatus::Failed, d.error};
    } else {
      Statement q(d.db, "SELECT score FROM scores WHERE leaderboard = ?1 AND player_id = ?2");
      int rc = q.Bind(1, leaderboard).Bind(2, id).Step();
      // No row is not an error: `mine` stays empty, which tells the caller that the player has no
      // score there.
      if (rc == SQLITE_ROW) {
        int64_t score = q.Int(0);
        // Counting the strictly better scores gives the same rank as LoadScores: among 50, 60, 60
        // a player with 60 has one better score and gets rank 2.
        Statement better(d.db, "SELECT count(*) FROM scores WHERE leaderboard = ?1 AND score < ?2");
        better.Bind(1, leaderboard).Bind(2, score).Step();
        mine = ScoreEntry{id, score, better.Int(0) + 1};
      } else if (rc != SQLITE_DONE) {
        err = {ServiceStatus::Failed, d.Message("cannot read the player's score")};
      }
    }
    Post([done, err, mine, alive] {
      if (*alive) done(err, mine);
    });
  });
}

// Answers in the order of `ids`, from the remembered names first and then from the table. Ids
// without a name are left out, so the result can be shorter than the request and must be matched
// by id, not by position. It is an error only when nothing was found for a non-empty request.
void LocalGameServices::LoadUsers(const std::vector<std::string>& ids,
                                  std::function<void(const ServiceError&, std::vector<UserProfile>)> done) {
  auto alive = m_alive;
  Queue([this, ids, done = std::move(done), alive](Db& d) {
    std::vector<UserProfile> out;
    out.reserve(ids.size());
    std::unique_ptr<Statement> q;
    for (const auto& id : ids) {
      auto it = d.names.find(id);
      if (it != d.names.end()) {
        out.push_back({id, it->second, nullptr});
        continue;
      }
      // Names already remembered are served even when the database is not ready; the others are
      // skipped.
      if (!d.Ready()) continue;
      // Prepared at the first unknown id and reused for the rest, so a request answered from
      // memory touches no SQL.
      if (!q) q = std::make_unique<Statement>(d.db, "SELECT name FROM players WHERE id = ?1");
      if (q->Bind(1, id).Step() == SQLITE_ROW) out.push_back({id, d.names[id] = q->Text(0), nullptr});
      q->Reset();
    }
    ServiceError err = out.empty() && !ids.empty() ? ServiceError{ServiceStatus::Failed, "no such players"} : ServiceError{};
    Post([done, err, out = std::move(out), alive]() mutable {
      if (*alive) done(err, std::move(out));
    });
  });
}

void LocalGameServices::RequestPicture(const std::string& id, std::function<void(PictureRef)> done) {
  auto alive = m_alive;
  Queue([this, id, done = std::move(done), alive](Db&) {
    auto picture = std::make_shared<const Picture>(MakeProfilePicture(id));
    Post([done, picture, alive] {
      if (*alive) done(picture);
    });
  });
}

void LocalGameServices::RequestPictures(const std::vector<std::string>& ids,
                                        std::function<void(const std::string& id, PictureRef)> each) {
  auto alive = m_alive;
  Queue([this, ids, each = std::move(each), alive](Db&) {
    // Each batch is posted as its own completion, so the first pictures arrive while later ones
    // are still being made, and Poll can stop between batches when its budget is spent.
    for (size_t start = 0; start < ids.size(); start += kPicturesPerCompletion) {
      size_t end = std::min(ids.size(), start + kPicturesPerCompletion);
      std::vector<std::pair<std::string, PictureRef>> batch;
      batch.reserve(end - start);
      for (size_t i = start; i < end; ++i) batch.emplace_back(ids[i], std::make_shared<const Picture>(MakeProfilePicture(ids[i])));
      Post([each, batch = std::move(batch), alive] {
        if (!*alive) return;
        for (const auto& [id, picture] : batch) each(id, picture);
      });
    }
  });
}

// Writes many rows in one transaction. Unlike StoreScore it replaces a stored score even when that
// one is better. It does not open the database, so it has an effect only after an earlier job has
// connected.
void LocalGameServices::SeedScores(const std::string& leaderboard, std::vector<SeedRow> rows) {
  Queue([leaderboard, rows = std::move(rows)](Db& d) {
    if (!d.Ready()) return;
    std::string err;
    d.Exec("BEGIN", err);
    Statement p(d.db, "INSERT OR REPLACE INTO players (id, name, named) VALUES (?1, ?2, 1)");
    Statement s(d.db, "INSERT OR REPLACE INTO scores (leaderboard, player_id, score, reported_at) VALUES (?1, ?2, ?3, ?4)");
    int64_t now = NowSeconds();
    for (const auto& r : rows) {
      p.Bind(1, r.playerId).Bind(2, r.name).Step();
      p.Reset();
      s.Bind(1, leaderboard).Bind(2, r.playerId).Bind(3, r.score).Bind(4, now).Step();
      s.Reset();
    }
    d.Exec("COMMIT", err);
    // A board read before the seeding would otherwise be served from the cache without the new
    // rows.
    d.boards.erase(leaderboard);
  });
}

// ---------------------------------------------------------------------------
// The platform's own screens

void LocalGameServices::ShowLeaderboardUI() {
  if (!m_signedIn) return;
  Queue([this](Db& d) {
    SystemDialogContent dialog{"Leaderboards", "", {}};
    if (!d.Ready()) {
      dialog.message = "The leaderboards cannot be loaded.";
    } else {
      Statement boards(d.db, "SELECT DISTINCT leaderboard FROM scores ORDER BY leaderboard");
      Statement top(d.db,
                    "SELECT p.name, s.score FROM scores s LEFT JOIN players p ON p.id = s.player_id "
                    "WHERE s.leaderboard = ?1 ORDER BY s.score ASC, s.reported_at ASC LIMIT 5");
      while (boards.Step() == SQLITE_ROW) {
        std::string board = boards.Text(0);
        dialog.lines.push_back(board);
        int rank = 0;
        // `top` is prepared once and used for each board, so it is reset after its rows are read
        // and before the next name is bound.
        top.Bind(1, board);
        while (top.Step() == SQLITE_ROW) {
          int64_t s = top.Int(1);
          // Tabs separate rank, name and time. A score of 3725 seconds is shown as 01:02:05: 3725
          // / 3600 is 1, 62 % 60 is 2 and 3725 % 60 is 5.
          dialog.lines.push_back(fmt::format("{}\t{}\t{:02}:{:02}:{:02}", ++rank, top.Text(0), s / 3600 % 24, s / 60 % 60, s % 60));
        }
        top.Reset();
      }
      if (dialog.lines.empty()) dialog.message = "No scores yet.";
    }
    // The completion owns the dialog's content and uses nothing of the provider, so it carries no
    // `alive` flag.
    Post([dialog = std::move(dialog)]() mutable { SystemDialog::Show(std::move(dialog)); });
  });
}

void LocalGameServices::ShowAlert(const std::string& title, const std::string& message) {
  SystemDialog::Show({title, message, {}});
}

// ---------------------------------------------------------------------------

namespace {
// Created at the first use, so it does not depend on the order in which other files' globals are
// built.
std::unique_ptr<IGameServices>& Installed() {
  static std::unique_ptr<IGameServices> provider;
  return provider;
}
}  // namespace

// The provider installed before is destroyed here, which waits for its queued jobs; pointers taken
// earlier from Get are then no longer valid.
void GameServices::Install(std::unique_ptr<IGameServices> provider) { Installed() = std::move(provider); }
IGameServices* GameServices::Get() { return Installed().get(); }

// Derives everything from a hash of the id, so a player keeps the same picture without storing it.
// The low 15 bits choose the cells, and the bits from 20 up choose the hue.
Picture MakeProfilePicture(const std::string& id) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : id) h = (h ^ c) * 1099511628211ull;
  Picture p;
  // Columns 0..2 drawn, 3..4 mirrored: a symmetric face-like mark.
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 3; ++col)
      if ((h >> (row * 3 + col)) & 1) p.pattern |= (1u << (row * 5 + col)) | (1u << (row * 5 + 4 - col));
  // The hue lies from 0 up to, but not including, 6: one unit for each sixth of the colour circle.
  float hue = float((h >> 20) % 360) / 60.0f;
  auto channel = [&](float offset) {
    // Each channel is the same curve shifted by its offset, running between a quarter of 230 and
    // 230. For hue 0, offset 5 gives 230 while offsets 3 and 1 give 57, a soft red.
    float k = std::fmod(offset + hue, 6.0f);
    float v = 1.0f - 0.75f * std::max(0.0f, std::min({k, 4.0f - k, 1.0f}));
    return uint32_t(v * 230.0f);
  };
  // Packed as 0xRRGGBB, red in the highest of the three bytes.
  p.color = (channel(5) << 16) | (channel(3) << 8) | channel(1);
  p.ground = 0x1c1a1e;
  return p;
}

}  // namespace wm
