#pragma once
// HightScoreItem: one row of the best-times list (rank, medal, picture, name,
// time). A row keeps listening for pictures from its first fill on.
#include <string>

#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"
#include "services/player_score.hpp"

class HightScoreItem : public wm::Component {
  WM_COMPONENT(HightScoreItem, wm::Component)
 public:
  wm::Ref<wm::Label> rankText, nameText, timeText;
  wm::Ref<wm::Image> imgComponent, rankImage;
  std::string PlayerId;
  wm::Ref<wm::Image> background;

  void InitData(const PlayerScore& data);
  void SetColorDisplayRank(int64_t rank);
  void OnLoadImagesProfileSuccess(const PlayerScore& userScore);

  // "hh:mm:ss" of whole seconds; whole days are not shown.
  static std::string FormatTime(int64_t seconds);

 protected:
  void OnCreated() override;

 private:
  void Fill(const PlayerScore& data);
  wm::Subscriptions m_subs;
};
