/*
 * Runs the house workload through the engine's PhysicsWorld and NavMesh, with the same steps and
 * counters as the direct sim so that the two can be compared. RunEngine times three bakes, builds
 * one EngineSim on the last mesh and passes it to RunFrames. Bodies and the player are held as
 * ids, and every read or move goes through m_world. MovePlayer must run before Query, which aims
 * its ray along the track tangent stored there. Finish completes the counters once the frames are
 * done.
 */
#include "engine_sim.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "frame_loop.hpp"
#include "house_layout.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/physics/physics_world.hpp"
#include "workload.hpp"

namespace wm::house {
namespace {

// Single tile and watershed regions, as in the direct bake. The agent's size, the snap box and the
// path limits come from shared constants, while the other numbers are set here. Changing them can
// alter the mesh, and with it the paths walked and the polygon count that Finish reports.
NavMeshSettings HouseNavSettings() {
  NavMeshSettings s;
  s.mode = NavBakeMode::SingleTile;
  s.partition = NavPartition::Watershed;
  s.cellSize = 0.1f;
  s.cellHeight = 0.1f;
  s.agentMaxSlope = 45.0f;
  s.agentHeight = kAgentHeight;
  s.agentRadius = kAgentRadius;
  s.agentMaxClimb = 0.4f;
  s.regionMinSize = 8.0f;
  s.regionMergeSize = 20.0f;
  s.edgeMaxLength = 12.0f;
  s.edgeMaxError = 1.3f;
  s.vertsPerPoly = 6;
  s.detailSampleDistance = 0.6f;
  s.detailSampleMaxError = 0.1f;
  s.filterLowHangingObstacles = false;
  s.filterLedgeSpans = false;
  s.filterWalkableLowHeightSpans = false;
  s.snapHalfExtents = kSnapHalfExtents;
  s.maxSearchNodes = kMaxSearchNodes;
  s.maxPathPolygons = kMaxPathPolygons;
  s.maxPathCorners = kMaxPathCorners;
  return s;
}

// The whole bake: gathering the boxes' triangles, then the engine's bake call.
std::unique_ptr<NavMesh> BakeHouse(double& milliseconds) {
  // The clock starts before the triangles are gathered, because the direct bake's time includes
  // that work too.
  const int64_t started = NowNs();
  NavGeometry geometry;
  for (const StaticBox& box : StaticBoxes()) geometry.AddBox(box.centre, box.halfExtents);
  NavBakeResult baked = NavMesh::Bake(geometry, HouseNavSettings());
  milliseconds = (NowNs() - started) * 1e-6;
  // A missing mesh is the sign of failure. Throwing here means no sim is ever built on a null
  // mesh.
  if (!baked.mesh) throw std::runtime_error("engine nav bake failed: " + baked.error);
  // The mesh is a member of baked, not a local of its own, so it needs an explicit move to leave
  // the function.
  return std::move(baked.mesh);
}

// A walker on the navigation mesh and the id of the kinematic body that follows it. nextCorner
// indexes path.corners and has to restart whenever the path is replaced.
struct Agent {
  Lcg rng{0};
  Vec3 position;
  int target = 0;
  int nextCorner = 0;
  NavPath path;  // its corner buffer is reused by every query
  BodyId body;
};

struct BoxPose {
  Vec3 position;
  Quat rotation;
};

class EngineSim {
 public:
  EngineSim(const RunConfig& config, const NavMesh& nav) : m_nav(nav), m_overlaps(kOverlapLimit) {
    // Rules are symmetric here: the player's moves must meet agents, so the agent layer keeps
    // the player. No contact pair forms from it (neither side is dynamic).
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b) m_world.SetLayersCollide(a, b, false);
    // All pairs among layers 0 to 3 are switched off above, so the pairs enabled from here on are
    // the complete set of rules for those layers.
    m_world.SetLayersCollide(kBoxLayer, kWorldLayer, true);
    m_world.SetLayersCollide(kBoxLayer, kBoxLayer, true);
    m_world.SetLayersCollide(kBoxLayer, kPlayerLayer, true);
    m_world.SetLayersCollide(kPlayerLayer, kWorldLayer, true);
    m_world.SetLayersCollide(kPlayerLayer, kAgentLayer, true);
    if (config.boxesHitAgents) m_world.SetLayersCollide(kBoxLayer, kAgentLayer, true);

    for (const StaticBox& box : StaticBoxes()) {
      BodyDef def;
      def.type = BodyType::Static;
      def.position = box.centre;
      ColliderDef collider;
      collider.shape = Box{box.halfExtents};
      collider.layer = kWorldLayer;
      m_world.CreateCollider(m_world.CreateBody(def), collider);
    }

    m_agents.resize(config.agents);
    for (int i = 0; i < config.agents; ++i) {
      Agent& a = m_agents[i];
      const AgentStart start = DrawAgentStart(i);
      a.rng = start.rng;
      // When no mesh point lies within the snap box, the agent starts at the unsnapped wish.
      a.position = m_nav.SamplePosition(start.wish, kSnapHalfExtents).value_or(start.wish);
      a.target = start.target;
      Repath(a);
      BodyDef def;
      def.type = BodyType::Kinematic;
      def.position = BodyCentre(a);
      def.user = static_cast<uint64_t>(i);
      ColliderDef collider;
      // The full height is given here, whereas the direct sim hands Bullet the height less two
      // radii.
      collider.shape = Capsule{kAgentRadius, kAgentHeight};
      collider.layer = kAgentLayer;
      a.body = m_world.CreateBody(def);
      m_world.CreateCollider(a.body, collider);
    }

    const std::vector<Vec3> centres = DrawBoxCentres(config.boxes);
    m_boxes.reserve(centres.size());
    m_poses.resize(centres.size());
    for (size_t j = 0; j < centres.size(); ++j) {
      BodyDef def;
      def.type = BodyType::Dynamic;
      def.mass = kBoxMass;
      def.position = centres[j];
      def.linearDamping = kBoxDamping;
      def.angularDamping = kBoxDamping;
      def.allowSleep = true;
      // The box's index in m_poses, by which SyncPoses gets from a body back to its slot.
      def.user = j;
      ColliderDef collider;
      collider.shape = Box{{kBoxHalf, kBoxHalf, kBoxHalf}};
      collider.layer = kBoxLayer;
      collider.friction = kBoxFriction;
      collider.restitution = 0.0f;
      const BodyId body = m_world.CreateBody(def);
      m_world.CreateCollider(body, collider);
      m_boxes.push_back(body);
      // The starting pose is stored at once, so a box that has not moved yet already has a valid
      // entry.
      m_poses[j] = {centres[j], Quat::Identity()};
    }

    // The controller gets no blocker mask as the direct one does; what stops it follows from its
    // layer and the collision rules set above.
    CharacterControllerDef player;
    player.position = kPlayerStart;
    player.height = kPlayerHeight;
    player.radius = kPlayerRadius;
    player.skinWidth = kPlayerSkin;
    player.layer = kPlayerLayer;
    m_player = m_world.CreateController(player);

    // Both filters are built once and reused each frame. The ray's filter needs the controller's
    // id, so it is filled after the player is created; without it the ray could hit the capsule it
    // starts from.
    m_rayFilter.layers = kRayLayers;
    m_rayFilter.ignoreController = m_player;
    m_overlapFilter.layers = kOverlapLayers;
    m_overlapFilter.triggers = QueryTriggers::Ignore;
  }

  void UpdateAgents() {
    const float budget = kAgentSpeed * kDt;
    for (Agent& a : m_agents) {
      // A true result means the path is used up: the agent draws another room and searches from
      // where it now stands.
      if (AdvanceWalker(a.position, a.nextCorner, a.path.corners, budget)) {
        ++m_diag.arrivals;
        a.target = a.rng.OtherRoom(a.target);
        Repath(a);
      }
      // Done for every agent in every frame, so that Query finds the bodies where the walkers are.
      m_world.SetBodyPose(a.body, BodyCentre(a), Quat::Identity());
    }
  }

  void MovePlayer(int frame) {
    m_track = PlayerTrackAt(frame);
    const Vec3 wish = PlayerWishVelocity(m_velocity, m_world.ControllerPosition(m_player), m_track);
    // The returned velocity is kept, since the next frame's wish is worked out from it.
    m_velocity = m_world.MoveAndSlide(m_player, wish, kDt, Vec3::Up(), kMaxSlides, kFloorMaxAngle);
  }

  void Query() {
    const Vec3 head = m_world.ControllerPosition(m_player) + Vec3{0, kHeadOffset, 0};
    // Takes a direction and a length, where the direct sim passes Bullet the end point.
    if (m_world.Raycast(head, m_track.tangent, kRayLength, m_rayFilter)) ++m_diag.rayHitFrames;
    // The sphere is centred on agent 0, so a run needs at least one agent.
    const int found =
        m_world.OverlapSphere(BodyCentre(m_agents[0]), kOverlapRadius, m_overlaps, m_overlapFilter);
    m_diag.overlapSum += found;
    m_diag.overlapMax = std::max(m_diag.overlapMax, found);
  }

  void StepPhysics() { m_world.Step(kDt); }

  // What a scene does after the step: copy the poses of the bodies that moved to their objects.
  void SyncPoses() {
    for (BodyId body : m_world.MovedBodies())
      m_poses[m_world.BodyUser(body)] = {m_world.BodyPosition(body), m_world.BodyRotation(body)};
  }

  // Call once, after the last frame, because the box counts are added to the running totals.
  Diagnostics Finish() {
    for (BodyId box : m_boxes) {
      if (m_world.IsSleeping(box)) ++m_diag.boxesSleeping;
      if (m_world.BodyPosition(box).y < kFallenBelowY) ++m_diag.boxesFallen;
    }
    const Vec3 p = m_world.ControllerPosition(m_player);
    // Horizontal distance from the circle's centre: offsets of 3 and 4 give 5, whatever the
    // player's height.
    m_diag.playerR = std::hypot(p.x - kCircleCentre.x, p.z - kCircleCentre.z);
    m_diag.polygons = m_nav.Stats().polygons;
    return m_diag;
  }

 private:
  static Vec3 BodyCentre(const Agent& a) { return {a.position.x, kAgentBodyY, a.position.z}; }

  void Repath(Agent& a) {
    ++m_diag.pathQueries;
    // Any status other than Complete counts as a failure, yet the agent still follows the corners
    // the path holds.
    if (m_nav.FindPath(a.position, RoomCentre(a.target), a.path) != NavPath::Status::Complete) ++m_diag.pathFail;
    a.nextCorner = 0;
  }

  // Held by reference, so the mesh must outlive the sim.
  const NavMesh& m_nav;
  PhysicsWorld m_world{PhysicsWorldDef{.contactPool = 16384}};  // as the direct world's pools
  std::vector<Agent> m_agents;
  std::vector<BodyId> m_boxes;
  std::vector<BoxPose> m_poses;
  ControllerId m_player;
  Vec3 m_velocity;
  PlayerTrack m_track;
  QueryFilter m_rayFilter;
  QueryFilter m_overlapFilter;
  std::vector<OverlapHit> m_overlaps;
  Diagnostics m_diag;
};

}  // namespace

RunResult RunEngine(const RunConfig& config) {
  RunResult result;
  std::array<double, 3> bakes;
  std::unique_ptr<NavMesh> nav;
  // BakeHouse stores its time before it returns, so freeing the previous mesh in this assignment
  // is not measured. The last mesh is the one the sim uses.
  for (double& ms : bakes) nav = BakeHouse(ms);
  std::sort(bakes.begin(), bakes.end());
  // The median of the three sorted times, which one unusually slow bake cannot shift far.
  result.bakeMs = bakes[1];

  auto sim = std::make_unique<EngineSim>(config, *nav);
  RunFrames(*sim, config, result);
  result.diag = sim->Finish();
  return result;
}

}  // namespace wm::house
