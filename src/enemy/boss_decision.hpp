#pragma once
// The boss's decision table: the first rule that holds names the behaviour.
//   1 player dead → Howl        5 reachable noise       → ChaseSound
//   2 in attack range → Attack  6 player in detect range → ChasePlayer
//   3 look around → LookAround  7 patrolling             → Pantrol
//   4 player seen → ChasePlayer 8 otherwise              → Idle
#include "enemy/boss_senses.hpp"
#include "enemy/type_behavior.hpp"

TypeBehavior DecideBehavior(const BossSenses& senses);
