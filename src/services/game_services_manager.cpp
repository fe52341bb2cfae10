/*
 * Signs in to the installed game service, or to a local one created on demand, posts scores and
 * feeds the leaderboard screen. Loaded scores go into a cache per board; players new to it need a
 * profile request before the sorted list reaches the callback, and pictures follow one by one
 * through an event. The callbacks and the watched board's name are single slots that each new load
 * overwrites. Provider answers are dropped when another provider has been installed since the
 * request.
 */
#include "services/game_services_manager.hpp"

#include <algorithm>

#include "core/game_constant.hpp"
#include "platform/app/input_journal.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/connectivity_verifier.hpp"
#include "platform/services/services_pump.hpp"
#include "services/internet_manager.hpp"

namespace {

// The completions come in the world's services step.
void EnsurePump() {
  if (wm::World::HasCurrent()) wm::World::Current().GetSystem<wm::ServicesPump>();
}

// The manager's requests belong to the provider they were made to.
wm::IGameServices* g_providerOfRequests = nullptr;

}  // namespace

// The index maps ids to positions, not pointers, so it stays valid when entries grows. The
// returned pointer does not: use it before the next Add.
PlayerScore* GameServicesManager::CachedBoard::Find(const std::string& id) {
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : &entries[it->second];
}

// Call only for an id that Find does not know. For a known id, emplace would keep the old position
// and the pushed entry could not be found. The position is taken before the push, so the first
// player gets 0.
PlayerScore& GameServicesManager::CachedBoard::Add(const std::string& id) {
  byId.emplace(id, entries.size());
  entries.push_back(PlayerScore{});
  return entries.back();
}

// The cache is one static shared by the whole process, so it does not end with a manager instance.
std::map<std::string, GameServicesManager::CachedBoard>& GameServicesManager::DicPlayerScore() {
  static std::map<std::string, CachedBoard> cache;
  return cache;
}

// A provider installed beforehand is kept; the local one is only made when there is none. Its
// boards come from LeaderboardOf, so they match the names ReportScore uses.
wm::IGameServices& GameServicesManager::Provider() {
  if (!wm::GameServices::Get()) {
    std::string folder = wm::DataFolder::Path() + "/services";
    wm::GameServices::Install(std::make_unique<wm::LocalGameServices>(
        wm::LocalGameServicesDef{.databasePath = folder + "/leaderboards.sqlite",
                                 .leaderboards = {LeaderboardOf(1), LeaderboardOf(2), LeaderboardOf(3), LeaderboardOf(4)}}));
  }
  EnsurePump();
  return *wm::GameServices::Get();
}

// Scores, callbacks and held reports all belong to the previous provider. Held reports are
// discarded here, not passed on to the new one.
void GameServicesManager::ResetForNewProvider() {
  DicPlayerScore().clear();
  GameServicesManager& m = Instance();
  m.OnGetPlayerScoreSucces = nullptr;
  m.OnGetLocalScoreSucces = nullptr;
  m.leaderboardIsWatting.clear();
  m.m_held.clear();
  m.m_initializing = false;
}

GameServicesManager::GameServicesManager() {
  Provider();
  Init();
}

// Modes outside 1 to 4 have no board, and ReportScore sends nothing on null.
const char* GameServicesManager::LeaderboardOf(int gameMode) {
  switch (gameMode) {
    case 1: return "ldb_easy";
    case 2: return "ldb_normal";
    case 3: return "ldb_hard";
    case 4: return "ldb_extreme";
    default: return nullptr;
  }
}

bool GameServicesManager::IsInitialized() const { return Provider().IsInitialized(); }

// May be called repeatedly: it does nothing when signed in or while a request to the same provider
// is pending. A pending request to a different provider does not block a new one.
void GameServicesManager::Init() {
  wm::IGameServices& p = Provider();
  if (p.IsInitialized() || (m_initializing && g_providerOfRequests == &p)) return;
  // Both are set before Initialize, because an answer given during that call would clear the flag,
  // and setting it afterwards would leave it true and block later attempts.
  m_initializing = true;
  g_providerOfRequests = &p;
  p.Initialize([this, &p](const wm::ServiceError& err) {
    // A late answer from a replaced provider must not clear the flag of the current provider's
    // request. After a failed sign-in the held reports stay queued for the next success.
    if (&p != wm::GameServices::Get()) return;
    m_initializing = false;
    if (err) wm::Log::Error("Sign-in failed: {}", err.message);
    else FlushHeldReports();
    // The provider may have just become reachable (the local one creates its file here).
    if (wm::ConnectivityVerifier* v = InternetManager::verifier.Get()) v->CheckNow();
  });
}

void GameServicesManager::ReportScore(int gameMode, int score) {
  const char* board = LeaderboardOf(gameMode);
  if (!board) return;
  // This comes before the sign-in test, so a tester's score is not put in the held queue either.
  if (wm::World::HasCurrent() && wm::World::Current().GetSystem<wm::InputJournal>().Marked(GameConstant::MarkTester)) {
    wm::Log::Info("A tester's run posts no score ({} to {} not sent)", score, board);
    return;
  }
  if (!IsInitialized()) {
    // Kept until sign-in completes rather than lost.
    wm::Log::Warn("Score {} for {} waits for sign-in", score, board);
    // Queued before Init, so that the report is already in the list when sign-in completes and
    // flushes it.
    m_held.push_back({board, score});
    Init();
    return;
  }
  wm::Log::Info("Report score {} to {}", score, board);
  Provider().ReportScore(board, int64_t(score));
}

void GameServicesManager::FlushHeldReports() {
  // The list is moved out first, so a report held while these are being sent cannot disturb the
  // loop. The clear puts the moved-from vector in a known empty state.
  auto held = std::move(m_held);
  m_held.clear();
  for (const auto& r : held) {
    wm::Log::Info("Report score {} to {} (held until sign-in)", r.score, r.leaderboard);
    Provider().ReportScore(r.leaderboard, int64_t(r.score));
  }
}

// Before sign-in this only starts signing in. The callback is not stored, so the caller has to ask
// again afterwards.
void GameServicesManager::LoadScore(const std::string& leaderboardName, ScoresCallback callback) {
  if (!IsInitialized()) {
    wm::Log::Info("LoadScore {}: not signed in; signing in", leaderboardName);
    Init();
    return;
  }
  // Both slots are filled before the request goes out, so that even an immediate answer finds
  // them.
  OnGetPlayerScoreSucces = std::move(callback);
  leaderboardIsWatting = leaderboardName;
  wm::IGameServices* p = &Provider();
  p->LoadScores(leaderboardName, [this, p, leaderboardName](const wm::ServiceError& err, std::vector<wm::ScoreEntry> scores) {
    if (p != wm::GameServices::Get()) return;
    if (err) {
      wm::Log::Error("Leaderboard {} cannot load: {}", leaderboardName, err.message);
      OnLoadScoreFailed.Raise(leaderboardName, err.message);
      return;
    }
    OnScoreLoaded(leaderboardName, scores);
  });
}

// As with LoadScore, a call before sign-in drops the callback. Failures raise the same event as a
// failed board load, and a player without a score is passed on as null.
void GameServicesManager::LoadLocalUserScore(const std::string& leaderboardName, LocalScoreCallback callback) {
  if (!IsInitialized()) {
    Init();
    return;
  }
  OnGetLocalScoreSucces = std::move(callback);
  wm::IGameServices* p = &Provider();
  p->LoadLocalUserScore(leaderboardName,
                        [this, p, leaderboardName](const wm::ServiceError& err, std::optional<wm::ScoreEntry> mine) {
                          if (p != wm::GameServices::Get()) return;
                          if (err) {
                            OnLoadScoreFailed.Raise(leaderboardName, err.message);
                            return;
                          }
                          OnLocalUserScoreLoaded(leaderboardName, mine ? &*mine : nullptr);
                        });
}

// The error is not examined; OnUserProfileLoaded treats an empty profile list as the failure.
void GameServicesManager::LoadUser(const std::vector<std::string>& userId) {
  wm::IGameServices* p = &Provider();
  p->LoadUsers(userId, [this, p](const wm::ServiceError&, std::vector<wm::UserProfile> profiles) {
    if (p == wm::GameServices::Get()) OnUserProfileLoaded(profiles);
  });
}

// Acts as a toggle: when nobody is signed in, it starts signing in instead.
void GameServicesManager::SignOut() {
  if (IsInitialized()) Provider().SignOut();
  else Init();
}

void GameServicesManager::ShowLeaderboardUI() {
  if (IsInitialized()) Provider().ShowLeaderboardUI();
}

// Lowest score first. Scores 30, 10, 10 start as order 0, 1, 2 and end as 1, 2, 0. A board not
// cached yet gives an empty list.
std::vector<PlayerScore> GameServicesManager::SortedEntries(const std::string& leaderboard) {
  const std::vector<PlayerScore>& all = DicPlayerScore()[leaderboard].entries;
  // Sorted by index, then copied once (ties keep the order the players were first cached in).
  std::vector<uint32_t> order(all.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return all[a].score < all[b].score; });
  std::vector<PlayerScore> out;
  out.reserve(all.size());
  for (uint32_t i : order) out.push_back(all[i]);
  return out;
}

void GameServicesManager::OnScoreLoaded(const std::string& leaderboardName, const std::vector<wm::ScoreEntry>& scoreArray) {
  CachedBoard& board = DicPlayerScore()[leaderboardName];
  if (scoreArray.empty()) {  // a board nobody has a time on yet: the screen says so in its own words
    if (OnGetPlayerScoreSucces) OnGetPlayerScoreSucces(leaderboardName, {});
    return;
  }
  std::vector<std::string> lookUp;
  board.entries.reserve(board.entries.size() + scoreArray.size());
  board.byId.reserve(board.entries.size() + scoreArray.size());
  for (const wm::ScoreEntry& s : scoreArray) {
    PlayerScore* entry = board.Find(s.playerId);
    if (!entry) {
      lookUp.push_back(s.playerId);
      // The pointer is used only within this pass of the loop, because the next Add may move the
      // entries.
      entry = &board.Add(s.playerId);
    }
    entry->score = s.score;
    entry->rank = s.rank;
  }
  // The callback waits for names when there are new players. If A is cached and the answer holds A
  // and C, only C is looked up, and OnUserProfileLoaded then delivers the whole list.
  if (!lookUp.empty()) {
    LoadUser(lookUp);
    return;
  }
  if (OnGetPlayerScoreSucces) OnGetPlayerScoreSucces(leaderboardName, SortedEntries(leaderboardName));
}

void GameServicesManager::OnUserProfileLoaded(const std::vector<wm::UserProfile>& userProfilesArray) {
  if (userProfilesArray.empty()) {
    Provider().ShowAlert("userProfiles Load Failed", "fail roi");
    return;
  }
  CachedBoard& board = DicPlayerScore()[leaderboardIsWatting];
  wm::IGameServices* p = &Provider();
  // The pictures arrive later (the provider makes them off the frame), asked for all at once.
  std::vector<std::string> ids;
  ids.reserve(userProfilesArray.size());
  for (const wm::UserProfile& profile : userProfilesArray) ids.push_back(profile.id);
  // Pictures must arrive after this method has returned: the loop below sets each image to
  // profile.picture and would overwrite an earlier arrival.
  p->RequestPictures(ids, [this, p](const std::string& id, wm::PictureRef picture) {
    if (p == wm::GameServices::Get()) OnPictureArrived(id, std::move(picture));
  });
  for (const wm::UserProfile& profile : userProfilesArray) {
    PlayerScore* entry = board.Find(profile.id);
    if (!entry) entry = &board.Add(profile.id);
    entry->displayName = profile.displayName;
    entry->id = profile.id;
    entry->image = profile.picture;
  }
  // The list is delivered without waiting for the pictures, which reach the screen through
  // LoadImagesProfileSuccess.
  if (OnGetPlayerScoreSucces) OnGetPlayerScoreSucces(leaderboardIsWatting, SortedEntries(leaderboardIsWatting));
}

// The picture goes to the board being watched now, not the one it was requested for. If the player
// has no entry there, it is dropped.
void GameServicesManager::OnPictureArrived(const std::string& playerId, wm::PictureRef picture) {
  PlayerScore* entry = DicPlayerScore()[leaderboardIsWatting].Find(playerId);
  if (!entry) {
    wm::Log::Debug("Picture of {} arrived, but {} has no entry for it", playerId, leaderboardIsWatting);
    return;
  }
  entry->image = std::move(picture);
  LoadImagesProfileSuccess.Raise(*entry);
}

// Builds the player's own row from the local profile without touching the cache. Rank 0 with score
// -1 marks a player without a time.
void GameServicesManager::OnLocalUserScoreLoaded(const std::string& leaderboardName, const wm::ScoreEntry* score) {
  wm::UserProfile me = Provider().LocalPlayer();
  PlayerScore entry;
  entry.displayName = me.displayName;
  entry.image = me.picture;
  entry.id = me.id;
  if (score) {
    entry.rank = score->rank;
    entry.score = score->score;
  } else {  // no time on this board yet
    entry.rank = 0;
    entry.score = -1;
  }
  if (OnGetLocalScoreSucces) OnGetLocalScoreSucces(leaderboardName, entry);
}

// Asks GameServices directly, because Provider would install a local service just to answer. With
// another kind of provider, or none, the cast gives null and no name is needed.
bool GameServicesManager::NeedsPlayerName() const {
  auto* local = dynamic_cast<wm::LocalGameServices*>(wm::GameServices::Get());
  return local && local->IsInitialized() && local->NeedsPlayerName();
}

// Returns a short word for the problem, or an empty text when the name is acceptable. The name is
// checked before it reaches the service, and it is stored only if the provider is the local one.
std::string GameServicesManager::SetPlayerName(const std::string& name) {
  using P = wm::LocalGameServices::NameProblem;
  switch (wm::LocalGameServices::CheckPlayerName(name)) {
    case P::Empty: return "NameEmpty";
    case P::TooLong: return "NameTooLong";
    case P::ControlCharacters:
    case P::NotText: return "NameInvalid";
    case P::None: break;
  }
  if (auto* local = dynamic_cast<wm::LocalGameServices*>(wm::GameServices::Get())) local->SetPlayerName(name);
  return {};
}
