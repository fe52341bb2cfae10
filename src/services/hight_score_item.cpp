/*
 * Fills one leaderboard row from a PlayerScore and fills it again when that player's picture
 * arrives. InitData records the player's id first, then sets the widgets and joins the picture
 * signal, whose handler compares ids before it touches the row. Widgets that are not linked are
 * skipped.
 */
#include "services/hight_score_item.hpp"

#include "services/game_services_manager.hpp"

WM_REGISTER_COMPONENT(HightScoreItem) {
  r.Field("rankText", &HightScoreItem::rankText).Field("nameText", &HightScoreItem::nameText);
  r.Field("timeText", &HightScoreItem::timeText).Field("imgComponent", &HightScoreItem::imgComponent);
  r.Field("rankImage", &HightScoreItem::rankImage).Field("PlayerId", &HightScoreItem::PlayerId);
  r.Field("background", &HightScoreItem::background);
}

std::string HightScoreItem::FormatTime(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // Each unit is cut to its own range: 93784 seconds are 26 hours, 3 minutes and 4 seconds, shown
  // as 02:03:04.
  return fmt::format("{:02}:{:02}:{:02}", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

// When the row starts (a pooled copy starts before its first fill).
void HightScoreItem::OnCreated() {
  if (!background.Get()) background = GetGameObject().GetComponent<wm::Image>();
}

void HightScoreItem::Fill(const PlayerScore& data) {
  if (auto* l = rankText.Get()) l->text = std::to_string(data.rank);
  if (auto* i = imgComponent.Get()) i->picture = data.image;
  if (auto* l = nameText.Get()) l->text = data.displayName;
  if (auto* l = timeText.Get()) l->text = FormatTime(data.score);
  SetColorDisplayRank(data.rank);
}

void HightScoreItem::InitData(const PlayerScore& data) {
  try {
    PlayerId = data.id;
    Fill(data);
    // A pooled row is filled many times; subscribing each time would run the handler once more per
    // picture.
    if (m_subs.Empty())
      m_subs.Add(GameServicesManager::LoadImagesProfileSuccess, [this](const PlayerScore& s) { OnLoadImagesProfileSuccess(s); });
  } catch (const std::exception& e) {
    wm::Log::Error("Exeption when InitData for HightScoreItem: {}", e.what());
  }
}

void HightScoreItem::OnLoadImagesProfileSuccess(const PlayerScore& userScore) {
  // The signal goes to every listening row, and PlayerId says whose picture this one shows.
  if (userScore.id != PlayerId) return;
  try {
    Fill(userScore);
  } catch (const std::exception& e) {
    wm::Log::Error("Exeption when InitData for HightScoreItem: {}", e.what());
  }
}

void HightScoreItem::SetColorDisplayRank(int64_t rank) {
  float r = float(rank);
  wm::Color c;
  if (r == 1) c = {1.0f, 0.682f, 0.0f, 1};
  else if (r == 2) c = {0.6117647f, 0.6196079f, 0.6235294f, 1};
  else if (r == 3) c = {0.6431373f, 0.5058824f, 0.3647059f, 1};
  else {
    // Ranks other than 1 to 3, 0 included, lose the medal and the background.
    if (auto* i = rankImage.Get()) i->SetEnabled(false);
    if (auto* b = background.Get()) b->SetEnabled(false);
    return;
  }
  // A recycled row that showed a rank above 3 gets its medal and background back.
  if (auto* i = rankImage.Get()) {
    i->color = c;
    i->SetEnabled(true);
  }
  if (auto* b = background.Get()) b->SetEnabled(true);
}
