#pragma once
// The zombie's choice of movement for one physics step, as a plain function:
// the flags it has gathered in, the movement out. The first case that holds wins:
//   1 player in sight            → Investigate (run to the player)
//   2 a fresh noise on the relay → FollowNoise when its path is at least 1 m long,
//                                  NoiseUnderFoot otherwise (nothing moves)
//   3 the player heard walking   → FollowPlayerSteps
//   4 not heading for a noise    → Patrol
//   5 otherwise                  → Hold (keeps what it was doing)
// After the movement, a zombie that has once reached the player attacks every step.

// How far the path to a noise must be for the zombie to walk to it.
inline constexpr float kZombieMinNoisePath = 1.0f;

enum class ZombieMove { Investigate, FollowNoise, NoiseUnderFoot, FollowPlayerSteps, Patrol, Hold };

struct ZombieSenses {
  bool playerInSight = false;
  bool noisePending = false;      // the relay's isFirst
  float noisePathLength = 0;      // path length to the relay's position (when pending)
  bool isPlayerWalk = false;
  bool isSoundPositonItem = false;
  bool attackPlayer = false;
};

struct ZombieDecision {
  ZombieMove move = ZombieMove::Hold;
  bool attack = false;
};

ZombieDecision DecideZombieMove(const ZombieSenses& senses);

const char* ToString(ZombieMove move);
