/*
 * Registers each base value under a key equal to its member name, so renaming a member here means
 * keeping the old key for existing data.
 */
#include "core/enemy_data_base.hpp"

WM_REGISTER_RECORD(EnemyDataBase) {
  r.Field("id", &EnemyDataBase::id).Field("name", &EnemyDataBase::name);
  r.Field("vision", &EnemyDataBase::vision).Field("detectionRange", &EnemyDataBase::detectionRange);
  r.Field("listeningArea", &EnemyDataBase::listeningArea).Field("chasingSpeed", &EnemyDataBase::chasingSpeed);
  r.Field("walkSpeed", &EnemyDataBase::walkSpeed).Field("range", &EnemyDataBase::range);
  r.Field("timeToOpenDoor", &EnemyDataBase::timeToOpenDoor);
}
