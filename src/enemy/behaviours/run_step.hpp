#pragma once
// The step both chases share: the agent runs, the body walks in the animation,
// and no attack or look-around is left pending.
namespace wm {
class NavMeshAgent;
}
class EnemyBase;

// Returns the boss's agent, or null when it has none.
wm::NavMeshAgent* StartRunning(EnemyBase& e);
