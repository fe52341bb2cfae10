/*
 * Tests the flags in order of priority and keeps no state.
 */
#include "enemy/boss_decision.hpp"

TypeBehavior DecideBehavior(const BossSenses& s) {
  if (s.isPlayerDead) return TypeBehavior::Howl;
  if (s.isInAttackRange) return TypeBehavior::Attack;
  if (s.isLookAround) return TypeBehavior::LookAround;
  if (s.isCanSeePlayer) return TypeBehavior::ChasePlayer;
  // A noise outranks a player who is near but unseen: with both flags set the result is
  // ChaseSound.
  if (s.isHaveSoundLocation) return TypeBehavior::ChaseSound;
  if (s.isPlayerInDetectRange) return TypeBehavior::ChasePlayer;
  if (s.isPantrol) return TypeBehavior::Pantrol;
  return TypeBehavior::Idle;
}
