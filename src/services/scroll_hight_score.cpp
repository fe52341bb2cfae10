#include "services/scroll_hight_score.hpp"

#include "services/game_services_manager.hpp"
#include "services/hight_score_item.hpp"
#include "services/internet_manager.hpp"

WM_REGISTER_COMPONENT(ScrollHightScore) {
  r.Field("scrollHightScore", &ScrollHightScore::scrollHightScore);
  r.Field("rankLocalUser", &ScrollHightScore::rankLocalUser).Field("nameLocalUser", &ScrollHightScore::nameLocalUser);
  r.Field("timeLocalUser", &ScrollHightScore::timeLocalUser).Field("imgLocalUser", &ScrollHightScore::imgLocalUser);
  r.Field("LoadingObject", &ScrollHightScore::LoadingObject).Field("WifiConnect", &ScrollHightScore::WifiConnect);
  r.Field("PlayerId", &ScrollHightScore::PlayerId).Field("LoadFailed", &ScrollHightScore::LoadFailed);
  r.Field("NoTimes", &ScrollHightScore::NoTimes);
  r.Field("tabEasy", &ScrollHightScore::tabEasy).Field("tabNormal", &ScrollHightScore::tabNormal);
  r.Field("tabHard", &ScrollHightScore::tabHard).Field("tabExtreme", &ScrollHightScore::tabExtreme);
}

namespace {
void Show(const wm::Ref<wm::GameObject>& o, bool on) {
  if (auto* g = o.Get()) g->SetActive(on);
}
}  // namespace

void ScrollHightScore::BindTabs() {
  // A second binding would run each tab's handler twice per change and so load twice.
  if (m_tabsBound) return;
  m_tabsBound = true;
  // The tabs stay bound while the screen is hidden (only its other subscriptions end then).
  auto bind = [this](wm::Toggle* t, void (ScrollHightScore::*handler)(bool)) {
    if (t) m_tabs.Add(t->onValueChanged, [this, handler](bool on) { (this->*handler)(on); });
  };
  bind(tabEasy.Get(), &ScrollHightScore::OnToggleEasyChanged);
  bind(tabNormal.Get(), &ScrollHightScore::OnToggleNormalChanged);
  bind(tabHard.Get(), &ScrollHightScore::OnToggleHardChanged);
  bind(tabExtreme.Get(), &ScrollHightScore::OnToggleExtremeChanged);
}

void ScrollHightScore::OnCreated() {
  BindTabs();
  m_subs.Add(InternetManager::OnNetworkChange, [this](bool on) { OnHasInternetProcess(on); });
  m_subs.Add(GameServicesManager::LoadImagesProfileSuccess, [this](const PlayerScore& s) { OnLoadImagesProfileSuccess(s); });
  m_subs.Add(GameServicesManager::OnLoadScoreFailed, [this](const std::string& board, const std::string&) {
    Show(LoadingObject, false);
    Show(LoadFailed, true);
  });
  // One word at a time in the list's place: loading, offline, failed or no times.
  Show(LoadFailed, false);
  Show(NoTimes, false);
  if (InternetManager::isNetVerified()) {
    Show(WifiConnect, false);
    Show(LoadingObject, true);
    LoadHightScore("ldb_easy");
    GameServicesManager::Instance().LoadLocalUserScore(
        "ldb_easy", [this](const std::string& b, const PlayerScore& s) { OnGetLocalScoreSucessded(b, s); });
  } else {
    Show(WifiConnect, true);
    Show(LoadingObject, false);
  }
  if (auto* list = scrollHightScore.Get())
    list->Init(kInitialRows, [this](wm::ListView& l, int i) { return OnGetItemByIndex(l, i); });
}

// Hidden: the screen stops listening (and does not listen again when shown).
void ScrollHightScore::OnDisabled() { m_subs.Reset(); }

void ScrollHightScore::LoadHightScore(const std::string& leaderBroadName) {
  if (!InternetManager::HasInternet()) return;
  Show(LoadFailed, false);
  Show(NoTimes, false);
  GameServicesManager& gs = GameServicesManager::Instance();
  gs.LoadScore(leaderBroadName, [this](const std::string& b, std::vector<PlayerScore> l) { OnGetScoreSucessded(b, std::move(l)); });
  gs.LoadLocalUserScore(leaderBroadName, [this](const std::string& b, const PlayerScore& s) { OnGetLocalScoreSucessded(b, s); });
}

// Only the tab turned on loads; the one being left reports false and is ignored, so a switch makes
// one request. The other three handlers work alike.
void ScrollHightScore::OnToggleEasyChanged(bool isOn) {
  if (isOn) LoadHightScore("ldb_easy");
}
void ScrollHightScore::OnToggleNormalChanged(bool isOn) {
  if (isOn) LoadHightScore("ldb_normal");
}
void ScrollHightScore::OnToggleHardChanged(bool isOn) {
  if (isOn) LoadHightScore("ldb_hard");
}
void ScrollHightScore::OnToggleExtremeChanged(bool isOn) {
  if (isOn) LoadHightScore("ldb_extreme");
}

void ScrollHightScore::OnGetScoreSucessded(const std::string& leaderBroadName, std::vector<PlayerScore> lstPlayerscore) {
  Show(LoadingObject, false);
  LstPlayerscore = std::move(lstPlayerscore);
  Show(NoTimes, LstPlayerscore.empty());
  m_board = leaderBroadName;
  // Rank -> first entry in list order holding it, so a row is found at once.
  m_firstOfRank.assign(LstPlayerscore.size(), -1);
  for (size_t i = 0; i < LstPlayerscore.size(); ++i) {
    int64_t rank = LstPlayerscore[i].rank;
    if (rank >= 1 && rank <= int64_t(m_firstOfRank.size()) && m_firstOfRank[size_t(rank - 1)] < 0)
      m_firstOfRank[size_t(rank - 1)] = int(i);
  }
  // Every answer sets the row count (a first answer too, so a long board is not cut at the first 50 rows).
  if (wm::ListView* list = scrollHightScore.Get()) list->SetRowCount(int(LstPlayerscore.size()), true);
}

wm::GameObject* ScrollHightScore::OnGetItemByIndex(wm::ListView& listView, int idx) {
  if (idx < 0 || size_t(idx) >= LstPlayerscore.size()) return nullptr;
  // Row 0 stands for rank 1, so a row's place follows the rank the platform gave and not the order
  // of the list.
  int at = size_t(idx) < m_firstOfRank.size() ? m_firstOfRank[size_t(idx)] : -1;
  if (at < 0) {
    wm::Log::Debug("Best times: no entry holds rank {}", idx + 1);
    return nullptr;
  }
  wm::GameObject* row = listView.NewRow();
  if (!row) return nullptr;
  // Held by reference, so a picture taken from the cache stays in the list and need not be looked
  // up again.
  PlayerScore& entry = LstPlayerscore[size_t(at)];
  // A picture that arrived after the list did is in the cache: rows scrolled into view later show it too.
  if (!entry.image)
    if (PlayerScore* cached = GameServicesManager::DicPlayerScore()[m_board].Find(entry.id)) entry.image = cached->image;
  if (auto* item = row->GetComponent<HightScoreItem>()) item->InitData(entry);
  return row;
}

void ScrollHightScore::ShowOwn(const PlayerScore& s) {
  // Without a time on this board the row says so with a dash, not a made-up rank or time.
  if (auto* l = rankLocalUser.Get()) l->text = s.rank > 0 ? std::to_string(s.rank) : "-";
  if (auto* i = imgLocalUser.Get()) {
    i->picture = s.image;
    i->color = {1, 1, 1, 1};
  }
  if (auto* l = nameLocalUser.Get()) l->text = s.displayName;
  if (auto* l = timeLocalUser.Get()) l->text = s.score >= 0 ? HightScoreItem::FormatTime(s.score) : "-";
}

void ScrollHightScore::OnGetLocalScoreSucessded(const std::string&, const PlayerScore& playerscore) {
  // Kept for OnLoadImagesProfileSuccess, which refreshes the player's own row only for this id.
  PlayerId = playerscore.id;
  ShowOwn(playerscore);
}

void ScrollHightScore::OnLoadImagesProfileSuccess(const PlayerScore& playerScore) {
  if (playerScore.id != PlayerId) return;
  try {
    ShowOwn(playerScore);
  } catch (const std::exception& e) {
    wm::Log::Error("Best times: {}", e.what());
  }
}

// Only the notices change; entries already listed stay, and no load starts here.
void ScrollHightScore::OnHasInternetProcess(bool hasInternet) {
  if (hasInternet) {
    Show(WifiConnect, false);
  } else {
    Show(WifiConnect, true);
    Show(LoadingObject, false);
  }
}
