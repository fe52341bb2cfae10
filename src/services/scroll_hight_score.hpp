#pragma once
// ScrollHightScore: the best-times list of one leaderboard and the player's own
// strip. Rows follow the platform's ranks: the row of index i shows the first
// entry ranked i + 1 (none when no entry holds that rank).
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/list_view.hpp"
#include "platform/ui/widgets.hpp"
#include "services/player_score.hpp"

class ScrollHightScore : public wm::Component {
  WM_COMPONENT(ScrollHightScore, wm::Component)
 public:
  wm::Ref<wm::ListView> scrollHightScore;
  std::vector<PlayerScore> LstPlayerscore;
  wm::Ref<wm::Label> rankLocalUser, nameLocalUser, timeLocalUser;
  wm::Ref<wm::Image> imgLocalUser;
  wm::Ref<wm::GameObject> LoadingObject, WifiConnect;
  std::string PlayerId;
  // Shown when the platform answers with an error (optional).
  wm::Ref<wm::GameObject> LoadFailed;
  wm::Ref<wm::GameObject> NoTimes;  // the board has no time on it yet
  // The four tabs, bound to the four leaderboards (optional).
  wm::Ref<wm::Toggle> tabEasy, tabNormal, tabHard, tabExtreme;

  static constexpr int kInitialRows = 50;

  void LoadHightScore(const std::string& leaderBroadName);
  void OnToggleEasyChanged(bool isOn);
  void OnToggleNormalChanged(bool isOn);
  void OnToggleHardChanged(bool isOn);
  void OnToggleExtremeChanged(bool isOn);
  void OnGetScoreSucessded(const std::string& leaderBroadName, std::vector<PlayerScore> lstPlayerscore);
  void OnGetLocalScoreSucessded(const std::string& leaderBroadName, const PlayerScore& playerscore);
  void OnHasInternetProcess(bool hasInternet);
  void OnLoadImagesProfileSuccess(const PlayerScore& playerScore);
  wm::GameObject* OnGetItemByIndex(wm::ListView& listView, int idx);

 protected:
  void OnCreated() override;
  void OnDisabled() override;

 private:
  void ShowOwn(const PlayerScore& s);
  void BindTabs();
  wm::Subscriptions m_subs;
  std::vector<int> m_firstOfRank;  // rank - 1 -> index into LstPlayerscore, -1 when none
  std::string m_board;  // the leaderboard of LstPlayerscore
  wm::Subscriptions m_tabs;
  bool m_tabsBound = false;
};
