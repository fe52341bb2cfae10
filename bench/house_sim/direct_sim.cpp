/*
 * Runs the house workload with this code owning the Bullet world, shapes and bodies itself.
 * RunDirect times three navigation bakes, builds one DirectSim on the last mesh and passes it to
 * RunFrames. Within a frame UpdateAgents must come before Query so that the queries see the
 * agents' new bounds, and MovePlayer must too, because it stores the track point whose tangent
 * aims the ray. StepPhysics and SyncPoses then advance the boxes and copy their poses. The
 * counters gather in m_diag, which Finish completes and returns.
 */
#include "direct_sim.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "direct_controller.hpp"
#include "direct_nav.hpp"
#include "frame_loop.hpp"
#include "house_layout.hpp"
#include "platform/physics/internal/loose_bounds.hpp"
#include "platform/physics/internal/sleep_aware_world.hpp"
#include "workload.hpp"

namespace wm::house {
namespace {

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }

// Contact groups and masks (Bullet checks both sides).
constexpr int kWorldGroup = Bit(kWorldLayer), kAgentGroup = Bit(kAgentLayer), kBoxGroup = Bit(kBoxLayer),
              kPlayerGroup = Bit(kPlayerLayer);

// Same pool sizes as the engine's world, so neither side allocates contacts from the heap.
btDefaultCollisionConstructionInfo CollisionInfo() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 16384;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 16384;
  return info;
}

struct HeadRay : btCollisionWorld::ClosestRayResultCallback {
  HeadRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestRayResultCallback(from, to), self(self) {}
  // One-sided, by the hit object's group: agents have no contact mask.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // The inherited test also checks the object's own mask, which is 0 for agents when
    // boxesHitAgents is off, so the ray would pass through them. The player's capsule is left out
    // because the ray starts from the player.
    return proxy->m_clientObject != self && (uint32_t(proxy->m_collisionFilterGroup) & kRayLayers) != 0;
  }
  const btCollisionObject* self;
};

// Gathers every object of the wanted groups whose broadphase bounds meet the query box. Bounds are
// coarser than shapes, so each candidate still has to pass SphereTouches.
struct OverlapCandidates : btBroadphaseAabbCallback {
  explicit OverlapCandidates(std::vector<const btCollisionObject*>& out) : out(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    if (uint32_t(proxy->m_collisionFilterGroup) & kOverlapLayers)
      out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*>& out;
};

// Exact sphere tests for the workload's two moving shapes.
bool SphereTouches(const btCollisionObject& o, const btVector3& centre, float radius) {
  // In the object's own frame a rotated box is axis-aligned, so the nearest point is found by
  // clamping each axis.
  const btVector3 local = o.getWorldTransform().invXform(centre);
  const btCollisionShape* shape = o.getCollisionShape();
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    // With a half extent of 0.5 and a local x of 0.8, the nearest x is 0.5 and the gap 0.3. A
    // centre inside the box clamps to itself, giving distance 0 and a hit.
    const btVector3 nearest(btClamped(local.x(), -h.x(), h.x()), btClamped(local.y(), -h.y(), h.y()),
                            btClamped(local.z(), -h.z(), h.z()));
    return (local - nearest).length2() <= radius * radius;
  }
  if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
    const int axis = capsule->getUpAxis();
    btVector3 nearest(0, 0, 0);
    // getHalfHeight leaves out the round caps, so this clamps to the segment between the cap
    // centres. The capsule's radius is then added to the sphere's to cover the caps and the side.
    nearest[axis] = btClamped(local[axis], -capsule->getHalfHeight(), capsule->getHalfHeight());
    const float reach = radius + capsule->getRadius();
    return (local - nearest).length2() <= reach * reach;
  }
  return false;
}

// A walker on the navigation mesh plus the kinematic body that follows it. nextCorner indexes
// corners and is valid only for the path last found.
struct Agent {
  Lcg rng{0};
  Vec3 position;
  int target = 0;
  int nextCorner = 0;
  std::vector<Vec3> corners;
  std::unique_ptr<btRigidBody> body;
};

class DirectSim {
 public:
  DirectSim(const RunConfig& config, const DirectNav& nav)
      : m_nav(nav), m_boxShape(btVector3(kBoxHalf, kBoxHalf, kBoxHalf)) {
    physics::UseAwakePairDispatch(m_dispatcher);
    m_world.setGravity(btVector3(0, -kGravity, 0));
    m_world.setForceUpdateAllAabbs(false);  // static boxes never move
    // A contact needs both masks to agree, so boxesHitAgents changes the agents' mask and the
    // boxes' mask together.
    const int agentMask = config.boxesHitAgents ? kBoxGroup : 0;
    const int boxMask = kWorldGroup | kBoxGroup | kPlayerGroup | (config.boxesHitAgents ? kAgentGroup : 0);

    for (const StaticBox& box : StaticBoxes()) {
      // Bodies keep a raw pointer to their shape. Holding each shape through a unique_ptr keeps
      // its address fixed while the vector grows.
      m_staticShapes.push_back(std::make_unique<btBoxShape>(ToBt(box.halfExtents)));
      // A mass of 0 makes the body static in Bullet.
      btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, m_staticShapes.back().get());
      info.m_startWorldTransform.setOrigin(ToBt(box.centre));
      m_statics.push_back(std::make_unique<btRigidBody>(info));
      m_world.addRigidBody(m_statics.back().get(), kWorldGroup, kBoxGroup);
    }

    // btCapsuleShape takes the length between the cap centres, not the full height: a capsule 1.8
    // high with radius 0.3 would need 1.2.
    m_agentShape = std::make_unique<btCapsuleShape>(kAgentRadius, kAgentHeight - 2.0f * kAgentRadius);
    m_agents.resize(config.agents);
    for (int i = 0; i < config.agents; ++i) {
      Agent& a = m_agents[i];
      const AgentStart start = DrawAgentStart(i);
      a.rng = start.rng;
      // When no mesh point lies within the snap box, the agent starts at the unsnapped wish.
      a.position = m_nav.Nearest(start.wish).value_or(start.wish);
      a.target = start.target;
      // Reserved before the first Repath. FindPath keeps the capacity, so later paths of up to
      // kMaxPathCorners corners need no allocation.
      a.corners.reserve(kMaxPathCorners);
      Repath(a);
      btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, m_agentShape.get());
      info.m_startWorldTransform.setOrigin(ToBt(BodyCentre(a)));
      a.body = std::make_unique<btRigidBody>(info);
      // Zero mass alone would leave the body merely static; this flag marks it as moved by code.
      // It is set before the body joins the world.
      a.body->setCollisionFlags(a.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // The agent is moved by setting its transform, so Bullet's sleep timer must not deactivate
      // it.
      a.body->setActivationState(DISABLE_DEACTIVATION);
      m_world.addRigidBody(a.body.get(), kAgentGroup, agentMask);
    }

    // Every box has the same shape and mass, so one inertia serves them all.
    btVector3 inertia(0, 0, 0);
    m_boxShape.calculateLocalInertia(kBoxMass, inertia);
    const std::vector<Vec3> centres = DrawBoxCentres(config.boxes);
    for (const Vec3& centre : centres) {
      btRigidBody::btRigidBodyConstructionInfo info(kBoxMass, nullptr, &m_boxShape, inertia);
      info.m_startWorldTransform.setOrigin(ToBt(centre));
      info.m_friction = kBoxFriction;
      info.m_restitution = 0.0f;
      info.m_linearDamping = kBoxDamping;
      info.m_angularDamping = kBoxDamping;
      m_boxes.push_back(std::make_unique<btRigidBody>(info));
      m_world.addRigidBody(m_boxes.back().get(), kBoxGroup, boxMask);  // takes the world's gravity
    }
    // SyncPoses skips inactive boxes, so each slot needs a valid pose from the start.
    m_poses.resize(m_boxes.size());
    for (size_t j = 0; j < m_boxes.size(); ++j) m_poses[j] = m_boxes[j]->getWorldTransform();

    // The two masks do different work: contacts form with boxes alone, which the capsule pushes,
    // while kPlayerBlockers says what stops its sweeps.
    m_player = std::make_unique<DirectController>(m_world, kPlayerStart, kPlayerRadius, kPlayerHeight, kPlayerGroup,
                                                  kBoxGroup, kPlayerBlockers);
    // Sized after everything has been added, so the broadphase cannot report more objects than fit
    // and Query does not grow the list.
    m_candidates.reserve(m_world.getNumCollisionObjects());
    m_overlaps.reserve(kOverlapLimit);
  }

  // The bodies are declared after m_world and would be destroyed before it, while it still pointed
  // at them. They are therefore taken out first, and the player is released while the world still
  // exists.
  ~DirectSim() {
    for (Agent& a : m_agents) m_world.removeRigidBody(a.body.get());
    for (auto& b : m_boxes) m_world.removeRigidBody(b.get());
    for (auto& b : m_statics) m_world.removeRigidBody(b.get());
    m_player.reset();
  }

  void UpdateAgents() {
    // The distance an agent may walk in one frame.
    const float budget = kAgentSpeed * kDt;
    for (Agent& a : m_agents) {
      if (AdvanceWalker(a.position, a.nextCorner, a.corners, budget)) {
        ++m_diag.arrivals;
        a.target = a.rng.OtherRoom(a.target);
        Repath(a);
      }
      // A teleport: no velocity from the jump, bounds current for this frame's queries
      // (the tree's leaf grown as the engine grows a kinematic body's).
      const btTransform pose(btQuaternion::getIdentity(), ToBt(BodyCentre(a)));
      a.body->setWorldTransform(pose);
      a.body->setInterpolationWorldTransform(pose);
      physics::UpdateLooseBounds(m_world, *a.body);
    }
  }

  void MovePlayer(int frame) {
    m_track = PlayerTrackAt(frame);
    // The velocity left over from the last slide feeds the next wish, so what a wall took away
    // carries into the following frame.
    const Vec3 wish = PlayerWishVelocity(m_velocity, m_player->Centre(), m_track);
    m_velocity = m_player->MoveAndSlide(wish, kDt, Vec3::Up(), kMaxSlides, kFloorMaxAngle);
  }

  void Query() {
    const btVector3 head = ToBt(m_player->Centre() + Vec3{0, kHeadOffset, 0});
    const btVector3 end = head + ToBt(m_track.tangent * kRayLength);
    HeadRay ray(head, end, m_player->Object());
    m_world.rayTest(head, end, ray);
    if (ray.hasHit()) ++m_diag.rayHitFrames;

    // The sphere follows agent 0, so a run needs at least one agent.
    const btVector3 centre = ToBt(BodyCentre(m_agents[0]));
    const btVector3 reach(kOverlapRadius, kOverlapRadius, kOverlapRadius);
    m_candidates.clear();
    OverlapCandidates candidates(m_candidates);
    m_world.getBroadphase()->aabbTest(centre - reach, centre + reach, candidates);
    m_overlaps.clear();
    for (const btCollisionObject* o : m_candidates)
      if (SphereTouches(*o, centre, kOverlapRadius) && m_overlaps.size() < kOverlapLimit) m_overlaps.push_back(o);
    // The count stops at kOverlapLimit, so the sum and the maximum are of capped values.
    const int found = static_cast<int>(m_overlaps.size());
    m_diag.overlapSum += found;
    m_diag.overlapMax = std::max(m_diag.overlapMax, found);
  }

  // With 0 substeps Bullet takes a single step of exactly kDt, with no accumulator and no
  // interpolated poses.
  void StepPhysics() { m_world.stepSimulation(kDt, 0, kDt); }

  // The poses a scene would copy back: those of the boxes that were simulated.
  void SyncPoses() {
    for (size_t j = 0; j < m_boxes.size(); ++j)
      if (m_boxes[j]->isActive()) m_poses[j] = m_boxes[j]->getWorldTransform();
  }

  // Call once, after the last frame: the sleeping and fallen counts are added to m_diag, so a
  // second call would double them.
  Diagnostics Finish() {
    for (const auto& box : m_boxes) {
      if (box->getActivationState() == ISLAND_SLEEPING) ++m_diag.boxesSleeping;
      if (box->getWorldTransform().getOrigin().y() < kFallenBelowY) ++m_diag.boxesFallen;
    }
    const Vec3 p = m_player->Centre();
    m_diag.playerR = std::hypot(p.x - kCircleCentre.x, p.z - kCircleCentre.z);
    m_diag.polygons = m_nav.Polygons();
    return m_diag;
  }

 private:
  // The body's height is fixed and ignores the path's y, so small height differences in the mesh
  // do not move the capsule.
  static Vec3 BodyCentre(const Agent& a) { return {a.position.x, kAgentBodyY, a.position.z}; }

  void Repath(Agent& a) {
    ++m_diag.pathQueries;
    // A failed search is counted and nothing more; the agent goes on with whatever corners the
    // call left.
    if (!m_nav.FindPath(a.position, RoomCentre(a.target), a.corners)) ++m_diag.pathFail;
    a.nextCorner = 0;
  }

  // Held by reference, so the mesh must outlive the sim.
  const DirectNav& m_nav;
  // The world is built from pointers to the configuration, dispatcher, broadphase and solver. They
  // are declared before it so that they are constructed earlier and destroyed later.
  btDefaultCollisionConfiguration m_config{CollisionInfo()};
  btCollisionDispatcher m_dispatcher{&m_config};
  btDbvtBroadphase m_broadphase;
  btSequentialImpulseConstraintSolver m_solver;
  // The engine's world class, so the two differ only in the engine layer.
  physics::DynamicsWorld m_world{&m_dispatcher, &m_broadphase, &m_solver, &m_config};
  std::vector<std::unique_ptr<btBoxShape>> m_staticShapes;
  std::vector<std::unique_ptr<btRigidBody>> m_statics;
  std::unique_ptr<btCapsuleShape> m_agentShape;
  std::vector<Agent> m_agents;
  btBoxShape m_boxShape;
  std::vector<std::unique_ptr<btRigidBody>> m_boxes;
  std::vector<btTransform> m_poses;
  std::unique_ptr<DirectController> m_player;
  Vec3 m_velocity;
  PlayerTrack m_track;
  std::vector<const btCollisionObject*> m_candidates;
  std::vector<const btCollisionObject*> m_overlaps;
  Diagnostics m_diag;
};

}  // namespace

RunResult RunDirect(const RunConfig& config) {
  RunResult result;
  std::array<double, 3> bakes;
  std::unique_ptr<DirectNav> nav;
  for (double& ms : bakes) {
    const int64_t started = NowNs();
    auto baked = std::make_unique<DirectNav>();
    // The clock is read before the previous mesh is replaced, so freeing that mesh is not part of
    // the time.
    ms = (NowNs() - started) * 1e-6;
    nav = std::move(baked);
  }
  // Sorting puts the median in the middle: bakes of 41, 38 and 55 ms report 41.
  std::sort(bakes.begin(), bakes.end());
  result.bakeMs = bakes[1];

  // Declared after nav, so the sim is destroyed before the mesh it refers to.
  auto sim = std::make_unique<DirectSim>(config, *nav);
  RunFrames(*sim, config, result);
  result.diag = sim->Finish();
  return result;
}

}  // namespace wm::house
