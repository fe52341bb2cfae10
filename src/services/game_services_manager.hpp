#pragma once
// GameServicesManager: the game's one gateway to the game-services platform
// (sign-in, the four leaderboards, profiles with pictures). A process-wide
// object, created on first use, which also starts sign-in. What it loads stays
// in DicPlayerScore for the life of the process.
//
// Completions run on the main thread (the provider's answers arrive in the
// frame's services step). Only one leaderboard load and one own-entry load are
// pending at a time: a new request replaces the remembered callback.
//
// Without a provider installed, the first use installs the local one (an SQLite
// file in the data folder).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/lazy_singleton.hpp"
#include "platform/core/signal.hpp"
#include "services/player_score.hpp"

namespace wm {
class IGameServices;
struct UserProfile;
struct ScoreEntry;
}  // namespace wm

class GameServicesManager : public LazySingleton<GameServicesManager> {
  friend class LazySingleton<GameServicesManager>;
  GameServicesManager();

 public:
  // The entries are the callee's to keep (moved in).
  using ScoresCallback = std::function<void(const std::string& leaderboard, std::vector<PlayerScore> entries)>;
  using LocalScoreCallback = std::function<void(const std::string& leaderboard, const PlayerScore& entry)>;

  ScoresCallback OnGetPlayerScoreSucces;
  LocalScoreCallback OnGetLocalScoreSucces;
  std::string leaderboardIsWatting;

  // One leaderboard's cached entries, in the order their players were first cached.
  struct CachedBoard {
    std::vector<PlayerScore> entries;
    std::unordered_map<std::string, size_t> byId;
    PlayerScore* Find(const std::string& id);
    PlayerScore& Add(const std::string& id);
  };
  static std::map<std::string, CachedBoard>& DicPlayerScore();

  static inline wm::Signal<const PlayerScore&> LoadImagesProfileSuccess;
  // A load the platform answered with an error (the screen says it cannot load).
  static inline wm::Signal<const std::string& /*leaderboard*/, const std::string& /*reason*/> OnLoadScoreFailed;

  // The leaderboard of a mode, or null (Practice and unknown modes have none).
  static const char* LeaderboardOf(int gameMode);

  void Init();
  bool IsInitialized() const;
  void ReportScore(int gameMode, int score);
  void LoadScore(const std::string& leaderboardName, ScoresCallback callback);
  void LoadLocalUserScore(const std::string& leaderboardName, LocalScoreCallback callback);
  void LoadUser(const std::vector<std::string>& userId);
  void SignOut();
  void ShowLeaderboardUI();

  // --- completions (main thread) ---
  void OnScoreLoaded(const std::string& leaderboardName, const std::vector<wm::ScoreEntry>& scoreArray);
  void OnUserProfileLoaded(const std::vector<wm::UserProfile>& userProfilesArray);
  void OnLocalUserScoreLoaded(const std::string& leaderboardName, const wm::ScoreEntry* score);
  void OnPictureArrived(const std::string& playerId, wm::PictureRef picture);

  // --- the local profile's name ---
  bool NeedsPlayerName() const;
  // Empty when stored; otherwise the term that says why the name was refused.
  std::string SetPlayerName(const std::string& name);

  // The provider in use (installs the local one when there is none).
  static wm::IGameServices& Provider();
  // Forgets the cache and pending work (tests use a fresh provider each).
  static void ResetForNewProvider();

 private:
  std::vector<PlayerScore> SortedEntries(const std::string& leaderboard);
  void FlushHeldReports();
  struct HeldReport {
    std::string leaderboard;
    int score;
  };
  std::vector<HeldReport> m_held;  // reports made before sign-in completed
  bool m_initializing = false;
};
