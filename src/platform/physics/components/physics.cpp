/*
 * Static physics queries and settings for game code, forwarded to the simulation of the current
 * world. Raw hits carry a user value, which is turned back into the Collider it stands for before
 * the caller sees it. The multi-hit queries borrow scratch buffers kept on the PhysicsSystem, so
 * their growth carries over to later calls.
 */
#include "platform/physics/components/physics.hpp"

#include "platform/physics/components/physics_system.hpp"

namespace wm {
namespace {

PhysicsSystem& Current() { return World::Current().GetSystem<PhysicsSystem>(); }

Physics::RaycastHit ToHit(const wm::RaycastHit& h) {
  Collider* c = PhysicsSystem::ColliderOf(h.user);
  return {.collider = c,
          .rigidbody = c ? c->attachedRigidbody() : nullptr,
          .point = h.point,
          .normal = h.normal,
          .distance = h.distance};
}

}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask, RaycastHit& hit,
                      QueryTriggers triggers) {
  auto found = Current().Simulation().Raycast(origin, direction, maxDistance, {.layers = layerMask, .triggers = triggers});
  if (!found) return false;
  hit = ToHit(*found);
  // A hit that maps to no Collider reports false, although `hit` has already been overwritten by
  // then.
  return hit.collider != nullptr;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask, QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

int Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                        std::span<RaycastHit> out, QueryTriggers triggers) {
  PhysicsSystem& system = Current();
  auto& scratch = system.m_rayScratch;
  if (scratch.size() < out.size()) scratch.resize(out.size());  // grows once to the largest caller
  // The span is cut to out.size() because the scratch buffer may be larger from an earlier caller,
  // and the loop below writes one `out` entry per hit.
  const int n = system.Simulation().RaycastAll(origin, direction, maxDistance, std::span(scratch.data(), out.size()),
                                               {.layers = layerMask, .triggers = triggers});
  for (int i = 0; i < n; ++i) out[i] = ToHit(scratch[i]);
  return n;
}

int Physics::OverlapSphere(Vec3 center, float radius, LayerMask layerMask, std::vector<Collider*>& out,
                           QueryTriggers triggers) {
  PhysicsSystem& system = Current();
  auto& scratch = system.m_overlapScratch;
  int n = 0;
  for (;;) {
    n = system.Simulation().OverlapSphere(center, radius, scratch, {.layers = layerMask, .triggers = triggers});
    // A completely filled buffer cannot be told from a truncated result, so the query repeats with
    // double the room: 64 hits in 64 slots retries with 128. The buffer must not start empty,
    // since doubling zero gives no room.
    if (static_cast<size_t>(n) < scratch.size()) break;
    scratch.resize(scratch.size() * 2);  // full: there may be more
  }
  // Earlier contents of `out` are discarded, and the returned count covers only overlaps that map
  // to a Collider.
  out.clear();
  for (int i = 0; i < n; ++i)
    if (Collider* c = PhysicsSystem::ColliderOf(scratch[i].user)) out.push_back(c);
  return static_cast<int>(out.size());
}

// The simulation stores whether layers collide, the opposite of `ignore`, so both the setter and
// the getter negate.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { Current().Simulation().SetLayersCollide(a, b, !ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !Current().Simulation().LayersCollide(a, b); }
Vec3 Physics::Gravity() { return Current().Simulation().Gravity(); }
void Physics::SetGravity(Vec3 g) { Current().Simulation().SetGravity(g); }

}  // namespace wm
