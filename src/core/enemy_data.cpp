/*
 * Registers the enemy list under its key, leading underscore included.
 */
#include "core/enemy_data.hpp"

WM_REGISTER_RECORD(EnemyData) { r.Field("_EnemyData", &EnemyData::_EnemyData); }
