#pragma once
// Bullet's discrete world without the per-step cost of bodies that sleep. Bullet 3.24 damps,
// re-predicts and re-checks for sleep every dynamic body each step, asleep or not, and sorts
// every body into islands each step even when no island changed. This world leaves sleeping
// bodies at rest out of those passes, reuses the last step's island order when the islands are
// the same, and looks at a sleeping island once, so every body ends each step exactly as in
// Bullet's own world (tests/platform/physics/sleep_aware_world_test.cpp compares the two bit
// for bit). Bodies are expected to fall asleep through the island pass, and to be woken
// (activate()) when moved by hand, as the engine does.
//
// The island pass is Bullet 3.24's, restated: cmake/Dependencies.cmake pins that version, and
// WM_STOCK_BULLET_WORLD builds with Bullet's own world instead.
#include <BulletCollision/CollisionDispatch/btUnionFind.h>
#include <btBulletDynamicsCommon.h>

namespace wm::physics {

class SleepAwareWorld : public btDiscreteDynamicsWorld {
 public:
  SleepAwareWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config);

  void solveConstraints(btContactSolverInfo& solverInfo) override;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
  void updateActivationState(btScalar timeStep) override;

 private:
  // Bullet's island callback for worlds without joints: islands are gathered into one solver
  // call until they hold more than the batch size of contacts.
  struct IslandBatch {
    btAlignedObjectArray<btCollisionObject*> bodies;
    btAlignedObjectArray<btPersistentManifold*> manifolds;
  };

  void BuildIslands();
  void BuildIslandManifolds();
  void SortIslands();
  void ProcessIslands(const btContactSolverInfo& info);
  void AddToBatch(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds, int manifoldCount,
                  const btContactSolverInfo& info);
  void SolveBatch(const btContactSolverInfo& info);
  void Wake(btCollisionObject* o);  // by a kinematic object it touches

  btAlignedObjectArray<btPersistentManifold*> m_islandManifolds;
  btAlignedObjectArray<btCollisionObject*> m_islandBodies;
  struct IslandRange {
    int start, end;  // elements of the union find, sorted
  };
  btAlignedObjectArray<IslandRange> m_islandRanges;  // in island order
  btAlignedObjectArray<char> m_islandAwake;          // by island id: a body of it is awake
  IslandBatch m_batch;
  // The islands' element array before and after the last sort.
  btAlignedObjectArray<btElement> m_lastUnsorted, m_lastSorted;
  // Sleeping bodies whose predicted pose this step is not the one of a body at rest (the island
  // pass put them to sleep, or they had a velocity): at the end of the step it is brought to
  // where Bullet's next step would put it, so later steps can leave it alone.
  btAlignedObjectArray<btRigidBody*> m_comingToRest;
  bool m_predictAll = true;  // the first step, and after a step with Bullet's own island pass
};

// The near callback for a plain btCollisionDispatcher: a pair asleep on both sides returns
// before Bullet's virtual needsCollision, which would refuse it anyway.
void DispatchAwakePair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

#ifdef WM_STOCK_BULLET_WORLD
using DynamicsWorld = btDiscreteDynamicsWorld;
inline void UseAwakePairDispatch(btCollisionDispatcher&) {}
#else
using DynamicsWorld = SleepAwareWorld;
inline void UseAwakePairDispatch(btCollisionDispatcher& dispatcher) { dispatcher.setNearCallback(&DispatchAwakePair); }
#endif

}  // namespace wm::physics
