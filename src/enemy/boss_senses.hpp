#pragma once
// What the boss knows about the player this frame, and how the raw measurements become
// those flags. Kept apart from the component so the rules can be checked without a world.
#include "enemy/type_behavior.hpp"

// The sensor flags. Most are recomputed every frame; three are not:
// - isLookAround is set and cleared only by the look-around rules below;
// - isPantrol, once set, stays set (from then on the boss patrols rather than idles);
// - isPlayerDead follows the player's death and continue signals.
struct BossSenses {
  bool isPlayerDead = false;
  bool isInAttackRange = false;
  bool isLookAround = false;
  bool isCanSeePlayer = false;
  bool isHaveSoundLocation = false;
  bool isPlayerInDetectRange = false;
  bool isPantrol = false;
  bool isCanFindWayToPlayer = false;
};

// This frame's measurements.
struct BossSenseInput {
  float distanceToPlayer = 0;    // boss position to player position
  bool pathToPlayerComplete = false;
  bool sightPasses = false;      // the cone-and-ray sight test
  bool noiseReachable = false;   // a pending noise with a complete path and a mesh edge near it
  bool playerHiding = false;
  TypeBehavior currentState = TypeBehavior::Idle;
  float lookAroundCoolDown = 0;
  float attackRange = 0;
  float detectRange = 0;
};

// Turns the measurements into the flags (isPlayerDead is read, not written).
void UpdateBossSenses(const BossSenseInput& in, BossSenses& senses);
