/*
 * Binds the player's data fields to their names in the record.
 */
#include "core/player_data.hpp"

WM_REGISTER_RECORD(PlayerData) {
  r.Field("StandSpeed", &PlayerData::StandSpeed).Field("CrouchSpeed", &PlayerData::CrouchSpeed);
  r.Field("heath", &PlayerData::heath);
}
