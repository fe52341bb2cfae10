#pragma once
// The game-services platform as the game sees it: sign-in, per-leaderboard
// scores, player profiles with pictures, the platform's own leaderboard screen
// and its alert dialog. A provider implements IGameServices; the local one keeps
// everything in an SQLite file (local_game_services.hpp), an online one can
// replace it without the game noticing.
//
// Threads: a provider may work on its own threads, but every completion it was
// given runs on the main thread, inside Poll() (the ServicesPump calls it once a
// frame). Callbacks are never called after the provider is destroyed.
//
// Limits and quirks:
//  - Scores are whole seconds; a smaller score ranks better. Equal scores share
//    a rank (1, 2, 2, 4).
//  - Only a player's best score is kept per leaderboard.
//  - A report the provider cannot store is kept and stored at the next start.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/picture.hpp"

namespace wm {


struct ScoreEntry {
  std::string playerId;
  int64_t score = 0;
  int64_t rank = 0;
};

struct UserProfile {
  std::string id;
  std::string displayName;
  // Filled in when RequestPicture's completion has run; empty before.
  PictureRef picture;
};

enum class ServiceStatus { Ok, NotSignedIn, Failed };

// Why a call failed, for the log and the screens ("cannot open ... : file is not a database").
struct ServiceError {
  ServiceStatus status = ServiceStatus::Ok;
  std::string message;
  explicit operator bool() const { return status != ServiceStatus::Ok; }
};

class IGameServices {
 public:
  virtual ~IGameServices() = default;

  // --- sign-in ---
  // Starts sign-in; `done` runs on the main thread with the outcome.
  virtual void Initialize(std::function<void(const ServiceError&)> done) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SignOut() = 0;
  // The signed-in player (empty id when signed out).
  virtual UserProfile LocalPlayer() const = 0;

  // --- scores ---
  // Fire and forget; the provider keeps a report it could not store.
  virtual void ReportScore(const std::string& leaderboard, int64_t score) = 0;
  // Entries by rank, best first (at most kMaxEntries).
  virtual void LoadScores(const std::string& leaderboard,
                          std::function<void(const ServiceError&, std::vector<ScoreEntry>)> done) = 0;
  // The signed-in player's entry; none when it has no score there.
  virtual void LoadLocalUserScore(const std::string& leaderboard,
                                  std::function<void(const ServiceError&, std::optional<ScoreEntry>)> done) = 0;
  virtual void LoadUsers(const std::vector<std::string>& ids,
                         std::function<void(const ServiceError&, std::vector<UserProfile>)> done) = 0;
  // The picture of one player, made or fetched off the main thread.
  virtual void RequestPicture(const std::string& id, std::function<void(PictureRef)> done) = 0;
  // The pictures of many players: `each` runs once a player, as they arrive.
  virtual void RequestPictures(const std::vector<std::string>& ids,
                               std::function<void(const std::string& id, PictureRef)> each) = 0;

  // --- the platform's own screens ---
  virtual void ShowLeaderboardUI() = 0;
  virtual void ShowAlert(const std::string& title, const std::string& message) = 0;

  // Runs the completions that are ready (main thread).
  virtual void Poll() = 0;

  // Where the connectivity verifier checks that this provider is reachable
  // ("tcp://host:port" or "file:///path").
  virtual std::string ReachabilityTarget() const = 0;

  static constexpr size_t kMaxEntries = 100000;
};

// The provider of this process (main thread). Install(nullptr) removes it.
struct GameServices {
  static void Install(std::unique_ptr<IGameServices> provider);
  static IGameServices* Get();
};

// The picture a local profile gets: stable for an id.
Picture MakeProfilePicture(const std::string& id);

}  // namespace wm
