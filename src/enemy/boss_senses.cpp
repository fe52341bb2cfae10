#include "enemy/boss_senses.hpp"

void UpdateBossSenses(const BossSenseInput& in, BossSenses& s) {
  const float d = in.distanceToPlayer;
  s.isCanFindWayToPlayer = in.pathToPlayerComplete;
  // Seeing needs a way there: a player behind a locked door is not chased by sight.
  s.isCanSeePlayer = in.sightPasses && s.isCanFindWayToPlayer;
  s.isInAttackRange = d < in.attackRange && s.isCanSeePlayer;
  s.isHaveSoundLocation = in.noiseReachable;
  s.isPlayerInDetectRange = d <= in.detectRange;

  // A hidden player cannot be reached or attacked; sight keeps its value, so a hidden
  // player in view is still chased (to the bed), never attacked.
  if (in.playerHiding) {
    s.isCanFindWayToPlayer = false;
    s.isInAttackRange = false;
  }

  bool detected = false;
  if (d <= in.detectRange) {
    detected = true;
    if (!s.isCanFindWayToPlayer && !s.isPlayerDead) {
      // Close to a player it cannot reach: search the spot until the cool-down runs out.
      if (d < 2 * in.attackRange) s.isLookAround = true;
      if (in.lookAroundCoolDown <= 0) s.isLookAround = false;
      s.isPlayerInDetectRange = false;
      detected = false;
    }
  }

  if (in.currentState == TypeBehavior::LookAround && in.lookAroundCoolDown <= 0) s.isLookAround = false;

  if (!s.isInAttackRange && !s.isPlayerDead && !s.isLookAround && !detected) s.isPantrol = true;
}
