#include "platform/physics/internal/sleep_aware_world.hpp"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace wm::physics {
namespace {

// +0 in every component, as sleep writes it (a -0 would be rewritten): all bits clear.
bool Zero(const btVector3& v) {
  using Bits = std::conditional_t<sizeof(btScalar) == 8, uint64_t, uint32_t>;
  Bits x, y, z;
  std::memcpy(&x, &v.m_floats[0], sizeof x);
  std::memcpy(&y, &v.m_floats[1], sizeof y);
  std::memcpy(&z, &v.m_floats[2], sizeof z);
  return (x | y | z) == 0;
}

// A sleeping body at rest: Bullet's step would damp zero velocities, write the same predicted
// pose as last step and zero the velocities again.
bool AtRest(const btRigidBody& body) { return Zero(body.getLinearVelocity()) && Zero(body.getAngularVelocity()); }

int IslandOf(const btPersistentManifold* m) {
  const int tag = m->getBody0()->getIslandTag();
  return tag >= 0 ? tag : m->getBody1()->getIslandTag();
}

struct ByIsland {
  bool operator()(const btPersistentManifold* a, const btPersistentManifold* b) const {
    return IslandOf(a) < IslandOf(b);
  }
};

}  // namespace

SleepAwareWorld::SleepAwareWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                 btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {}

void SleepAwareWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    if (!m_predictAll && body->getActivationState() == ISLAND_SLEEPING) {
      if (AtRest(*body)) continue;
      // Given a velocity without being woken: predicted with it now, at rest after the step.
      m_comingToRest.push_back(body);
    }
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

// btDiscreteDynamicsWorld::updateActivationState, without the bodies asleep and at rest.
void SleepAwareWorld::updateActivationState(btScalar timeStep) {
  const bool sleepAllowed = !gDisableDeactivation && gDeactivationTime != btScalar(0);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (sleepAllowed && body->getActivationState() == ISLAND_SLEEPING && AtRest(*body)) continue;
    body->updateDeactivation(timeStep);
    if (!body->wantsSleeping()) {
      if (body->getActivationState() != DISABLE_DEACTIVATION) body->setActivationState(ACTIVE_TAG);
    } else if (body->isStaticOrKinematicObject()) {
      body->setActivationState(ISLAND_SLEEPING);
    } else {
      if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
      if (body->getActivationState() == ISLAND_SLEEPING) {
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
      }
    }
  }
  // What the next step's prediction would write for them, and then keep writing.
  for (int i = 0; i < m_comingToRest.size(); ++i) {
    btRigidBody* body = m_comingToRest[i];
    if (body->getActivationState() != ISLAND_SLEEPING || !AtRest(*body)) continue;
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
  m_comingToRest.resize(0);
}

void SleepAwareWorld::solveConstraints(btContactSolverInfo& solverInfo) {
  // With joints, Bullet's own island pass; it does not say who fell asleep, so the next
  // step predicts every body.
  m_predictAll = getNumConstraints() > 0 || !m_islandManager->getSplitIslands();
  if (m_predictAll) return btDiscreteDynamicsWorld::solveConstraints(solverInfo);
  btDispatcher* dispatcher = getDispatcher();
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), dispatcher->getNumManifolds());
  BuildIslands();
  ProcessIslands(solverInfo);
  SolveBatch(solverInfo);  // Bullet solves what is left, even nothing
  m_constraintSolver->allSolved(solverInfo, getDebugDrawer());
}

// Bullet's element sort is not stable, so the order it gives islands and the bodies in them
// is kept as it came: the same elements as last step get last step's order, copied.
void SleepAwareWorld::SortIslands() {
  btUnionFind& islands = m_islandManager->getUnionFind();
  const int count = islands.getNumElements();
  // What Bullet's sort starts from: each element's root, and (already) its object's index.
  for (int i = 0; i < count; ++i) islands.getElement(i).m_id = islands.find(i);
  const size_t bytes = sizeof(btElement) * size_t(count);
  if (count > 0 && m_lastUnsorted.size() == count &&
      std::memcmp(&m_lastUnsorted[0], &islands.getElement(0), bytes) == 0) {
    std::memcpy(&islands.getElement(0), &m_lastSorted[0], bytes);
    return;
  }
  m_lastUnsorted.resize(count);
  m_lastSorted.resize(count);
  if (count > 0) std::memcpy(&m_lastUnsorted[0], &islands.getElement(0), bytes);
  islands.sortIslands();
  if (count > 0) std::memcpy(&m_lastSorted[0], &islands.getElement(0), bytes);
}

// btSimulationIslandManager::buildIslands with the cached sort. It also notes where each
// island's elements are and whether a body of it is awake afterwards, for ProcessIslands.
void SleepAwareWorld::BuildIslands() {
  btCollisionObject* const* objects = getNumCollisionObjects() ? &getCollisionObjectArray()[0] : nullptr;
  btUnionFind& islands = m_islandManager->getUnionFind();
  m_islandManifolds.resize(0);
  m_islandRanges.resize(0);
  SortIslands();

  const int count = islands.getNumElements();
  if (count == 0) return BuildIslandManifolds();
  const btElement* elements = &islands.getElement(0);
  m_islandAwake.resize(count);
  for (int start = 0, end = 0; start < count; start = end) {
    const int island = elements[start].m_id;
    bool allSleeping = true, asleepAlready = true;
    for (end = start; end < count && elements[end].m_id == island; ++end) {
      const btCollisionObject* o = objects[elements[end].m_sz];
      const int state = o->getActivationState();
      const bool member = o->getIslandTag() == island;
      asleepAlready = asleepAlready && member && state == ISLAND_SLEEPING;
      if (member && (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION)) allSleeping = false;
    }
    m_islandRanges.push_back({start, end});
    // A sleeping island stays as it is, and most islands sleep.
    m_islandAwake[island] = 0;
    if (asleepAlready) continue;
    bool awake = false;
    for (int e = start; e < end; ++e) {
      btCollisionObject* o = objects[elements[e].m_sz];
      if (o->getIslandTag() == island) {
        if (allSleeping) {
          if (o->getActivationState() != ISLAND_SLEEPING) {
            o->setActivationState(ISLAND_SLEEPING);
            if (o->getActivationState() == ISLAND_SLEEPING)
              if (btRigidBody* body = btRigidBody::upcast(o)) m_comingToRest.push_back(body);
          }
        } else if (o->getActivationState() == ISLAND_SLEEPING) {
          o->setActivationState(WANTS_DEACTIVATION);
          o->setDeactivationTime(0.f);
        }
      }
      awake = awake || o->isActive();
    }
    m_islandAwake[island] = awake;
  }
  BuildIslandManifolds();
}

// The contacts the solver may need: those with a body not asleep.
void SleepAwareWorld::BuildIslandManifolds() {
  btDispatcher* dispatcher = getDispatcher();
  const int manifolds = dispatcher->getNumManifolds();
  btPersistentManifold** all = manifolds > 0 ? dispatcher->getInternalManifoldPointer() : nullptr;
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = all[i];
    btCollisionObject* a = const_cast<btCollisionObject*>(m->getBody0());
    btCollisionObject* b = const_cast<btCollisionObject*>(m->getBody1());
    if (a->getActivationState() == ISLAND_SLEEPING && b->getActivationState() == ISLAND_SLEEPING) continue;
    // Kinematic objects do not join islands, but wake what they touch.
    if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING && a->hasContactResponse()) Wake(b);
    if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING && b->hasContactResponse()) Wake(a);
    if (dispatcher->needsResponse(a, b)) m_islandManifolds.push_back(m);
  }
}

void SleepAwareWorld::Wake(btCollisionObject* o) {
  o->activate();
  if (o->isActive() && o->getIslandTag() >= 0) m_islandAwake[o->getIslandTag()] = 1;
}

// btSimulationIslandManager::buildAndProcessIslands after the build, split islands: awake
// islands go to the solver in island order with their contacts.
void SleepAwareWorld::ProcessIslands(const btContactSolverInfo& info) {
  btCollisionObject* const* objects = getNumCollisionObjects() ? &getCollisionObjectArray()[0] : nullptr;
  btUnionFind& islands = m_islandManager->getUnionFind();
  const int manifoldCount = m_islandManifolds.size();
  m_islandManifolds.quickSort(ByIsland());

  int nextManifold = 0;
  int nextManifoldIsland = manifoldCount > 0 ? IslandOf(m_islandManifolds[0]) : -1;
  for (int r = 0; r < m_islandRanges.size(); ++r) {
    const IslandRange range = m_islandRanges[r];
    const int island = islands.getElement(range.start).m_id;
    int islandManifolds = 0;
    btPersistentManifold** first = nullptr;
    if (nextManifold < manifoldCount && nextManifoldIsland == island) {
      first = &m_islandManifolds[nextManifold];
      int end = nextManifold + 1;
      while (end < manifoldCount && IslandOf(m_islandManifolds[end]) == island) ++end;
      islandManifolds = end - nextManifold;
      nextManifold = end;
      nextManifoldIsland = end < manifoldCount ? IslandOf(m_islandManifolds[end]) : -1;
    }
    if (!m_islandAwake[island]) continue;
    m_islandBodies.resize(0);
    for (int e = range.start; e < range.end; ++e) m_islandBodies.push_back(objects[islands.getElement(e).m_sz]);
    AddToBatch(&m_islandBodies[0], m_islandBodies.size(), first, islandManifolds, info);
  }
}

void SleepAwareWorld::AddToBatch(btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds,
                                 int manifoldCount, const btContactSolverInfo& info) {
  if (info.m_minimumSolverBatchSize <= 1) {
    m_constraintSolver->solveGroup(bodies, bodyCount, manifolds, manifoldCount, nullptr, 0, info, getDebugDrawer(),
                                   getDispatcher());
    return;
  }
  for (int i = 0; i < bodyCount; ++i) m_batch.bodies.push_back(bodies[i]);
  for (int i = 0; i < manifoldCount; ++i) m_batch.manifolds.push_back(manifolds[i]);
  if (m_batch.manifolds.size() > info.m_minimumSolverBatchSize) SolveBatch(info);
}

void SleepAwareWorld::SolveBatch(const btContactSolverInfo& info) {
  btCollisionObject** bodies = m_batch.bodies.size() ? &m_batch.bodies[0] : nullptr;
  btPersistentManifold** manifolds = m_batch.manifolds.size() ? &m_batch.manifolds[0] : nullptr;
  m_constraintSolver->solveGroup(bodies, m_batch.bodies.size(), manifolds, m_batch.manifolds.size(), nullptr, 0,
                                 info, getDebugDrawer(), getDispatcher());
  m_batch.bodies.resize(0);
  m_batch.manifolds.resize(0);
}

void DispatchAwakePair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!a->isActive() && !b->isActive()) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace wm::physics
