/*
 * Turns one step's gathered flags into a movement and an attack flag without touching any world
 * state, and gives the movements printable names.
 */
#include "zombie/zombie_decision.hpp"

ZombieDecision DecideZombieMove(const ZombieSenses& s) {
  // Starts as Hold, which stands when no branch below applies.
  ZombieDecision d;
  if (s.playerInSight)
    d.move = ZombieMove::Investigate;
  else if (s.noisePending)
    d.move = s.noisePathLength >= kZombieMinNoisePath ? ZombieMove::FollowNoise : ZombieMove::NoiseUnderFoot;
  else if (s.isPlayerWalk)
    d.move = ZombieMove::FollowPlayerSteps;
  else if (!s.isSoundPositonItem)
    d.move = ZombieMove::Patrol;
  // Copied whatever the movement, so a zombie can walk and attack in the same step.
  d.attack = s.attackPlayer;
  return d;
}

const char* ToString(ZombieMove move) {
  switch (move) {
    case ZombieMove::Investigate: return "Investigate";
    case ZombieMove::FollowNoise: return "FollowNoise";
    case ZombieMove::NoiseUnderFoot: return "NoiseUnderFoot";
    case ZombieMove::FollowPlayerSteps: return "FollowPlayerSteps";
    case ZombieMove::Patrol: return "Patrol";
    case ZombieMove::Hold: return "Hold";
  }
  return "?";
}
