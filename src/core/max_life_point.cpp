/*
 * Binds the per-mode limits to their record names and picks one of them by game mode.
 */
#include "core/max_life_point.hpp"

WM_REGISTER_RECORD(MaxLifePoint) {
  r.Field("Practice", &MaxLifePoint::Practice).Field("Easy", &MaxLifePoint::Easy);
  r.Field("Normal", &MaxLifePoint::Normal).Field("Hard", &MaxLifePoint::Hard).Field("Extreme", &MaxLifePoint::Extreme);
}

int MaxLifePoint::ForMode(GameModeEnum mode) const {
  switch (mode) {
    case GameModeEnum::Practice: return Practice;
    case GameModeEnum::Easy: return Easy;
    case GameModeEnum::Normal: return Normal;
    case GameModeEnum::Hard: return Hard;
    case GameModeEnum::Extreme: return Extreme;
  }
  // An enum variable can hold a number that matches no case; such a mode is granted nothing.
  return 0;
}
