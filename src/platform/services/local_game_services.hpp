#pragma once
// The local game-services provider: one player profile on this machine and its
// leaderboards, in an SQLite file of the data folder. Every statement binds its
// values; the schema carries a version (PRAGMA user_version) and is migrated
// forward when opened. All database work runs in order on one lane of the job
// queue; the main thread only queues jobs and runs completions in Poll().
//
// A report that cannot be stored (full disk, locked database) is kept in a
// pending file beside the database (PendingScores: checked, bounded) and stored
// when the database next opens: at the next start, or in this run once a lock
// has passed (retried every retryIntervalMs). A damaged database is kept beside
// as "<name>.broken-<date>" and a new one is started, into which the pending
// reports go. Quitting waits only for the jobs queued: no retry is begun then.
//
// Limits and quirks:
//  - A name is 1..kMaxNameLength code points of valid UTF-8 without control
//    characters; anything else is refused with a message.
//  - Until the player types a name the profile is named after the system's user.
//  - A file that is not ours (a foreign schema, a newer version) is never
//    changed: loads fail with the reason, reports go to the pending file.
//  - Reports for a leaderboard not in `leaderboards`, or with a score outside
//    0..PendingScores::kMaxScore, are refused with a message.
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/job_queue.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/pending_scores.hpp"

namespace wm {

struct LocalGameServicesDef {
  std::string databasePath;  // e.g. <data>/services/leaderboards.sqlite
  std::string pendingPath;   // reports kept for the next start; default: databasePath + ".pending"
  std::string systemUserName;  // the profile's name until one is typed; default: $USER, else "Player"
  int busyTimeoutMs = 250;   // how long a locked database is waited for
  int retryIntervalMs = 5000;  // between attempts to open a locked or unopenable database
  std::vector<std::string> leaderboards;  // the boards that exist; empty: any well-formed name
};

class LocalGameServices : public IGameServices {
 public:
  static constexpr int kSchemaVersion = 3;
  static constexpr size_t kMaxNameLength = 24;
  // Poll runs completions for at most this long, so a flood of answers (pictures
  // of a long board) spreads over frames instead of stalling one.
  static constexpr double kPollBudgetMs = 1.0;
  static constexpr size_t kPicturesPerCompletion = 256;
  static constexpr size_t kProblemsLogged = 5;  // refused pending lines named in the log; the rest counted

  explicit LocalGameServices(LocalGameServicesDef def);
  ~LocalGameServices() override;

  void Initialize(std::function<void(const ServiceError&)> done) override;
  bool IsInitialized() const override { return m_signedIn; }
  void SignOut() override;
  UserProfile LocalPlayer() const override;

  void ReportScore(const std::string& leaderboard, int64_t score) override;
  void LoadScores(const std::string& leaderboard,
                  std::function<void(const ServiceError&, std::vector<ScoreEntry>)> done) override;
  void LoadLocalUserScore(const std::string& leaderboard,
                          std::function<void(const ServiceError&, std::optional<ScoreEntry>)> done) override;
  void LoadUsers(const std::vector<std::string>& ids,
                 std::function<void(const ServiceError&, std::vector<UserProfile>)> done) override;
  void RequestPicture(const std::string& id, std::function<void(PictureRef)> done) override;
  void RequestPictures(const std::vector<std::string>& ids,
                       std::function<void(const std::string& id, PictureRef)> each) override;
  void ShowLeaderboardUI() override;
  void ShowAlert(const std::string& title, const std::string& message) override;
  void Poll() override;
  // The verifier opens the database itself: reachable means it opens and reads.
  std::string ReachabilityTarget() const override { return "sqlite://" + m_def.databasePath; }

  // --- the local profile ---
  enum class NameProblem { None, Empty, TooLong, ControlCharacters, NotText };
  static NameProblem CheckPlayerName(const std::string& name);
  // Empty when `name` is acceptable, otherwise why not.
  static std::string ValidatePlayerName(const std::string& name);
  // Stores the typed name (asynchronously); returns the refusal, or empty.
  std::string SetPlayerName(const std::string& name);
  // True until the player has typed a name.
  bool NeedsPlayerName() const { return !m_named; }
  // Whether the database opened and is usable (false: see LastError()).
  bool StorageReady() const;
  std::string LastError() const;
  // Waits until every queued job has run (tests, benchmarks, shutdown).
  void Flush();
  // Reports waiting in the pending file (each board's and player's best).
  size_t PendingReports() const;

  // Writes many scores at once (benchmarks, tools): players "id" named "name".
  struct SeedRow {
    std::string playerId, name;
    int64_t score;
  };
  void SeedScores(const std::string& leaderboard, std::vector<SeedRow> rows);

  struct Db;  // the worker's connection (defined in the source)

 private:
  using Job = std::function<void(Db&)>;
  void Queue(Job job);
  void Post(std::function<void()> completion);
  void Connect(Db& d);       // worker
  void StorePending(Db& d);  // worker

  LocalGameServicesDef m_def;
  std::unique_ptr<Db> m_db;  // worker-only
  PendingScores m_pending;   // worker-only
  std::atomic<bool> m_stopping{false};
  std::atomic<bool> m_storageReady{false};
  mutable std::mutex m_mutex;
  std::deque<std::function<void()>> m_done;  // completions, under m_mutex
  // Main-thread view of the profile.
  bool m_signedIn = false;
  bool m_named = false;
  std::string m_playerId, m_playerName;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  JobLane m_worker{"Game services"};  // last: its jobs finish before what they use goes
};

}  // namespace wm
