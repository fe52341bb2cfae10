#pragma once
// PlayerScore: one leaderboard entry, with the player's picture once it arrives.
#include <cstdint>
#include <string>

#include "platform/ui/picture.hpp"

struct PlayerScore {
  int64_t score = 0;  // whole seconds
  int64_t rank = 0;   // 1 for the best
  std::string displayName;
  std::string id;
  wm::PictureRef image;

  int64_t Score() const { return score; }
  void Score(int64_t v) { score = v; }
  int64_t Rank() const { return rank; }
  void Rank(int64_t v) { rank = v; }
  const std::string& DisplayName() const { return displayName; }
  void DisplayName(std::string v) { displayName = std::move(v); }
  const std::string& Id() const { return id; }
  void Id(std::string v) { id = std::move(v); }
  const wm::PictureRef& Image() const { return image; }
  void Image(wm::PictureRef v) { image = std::move(v); }
};
