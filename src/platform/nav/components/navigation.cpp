/*
 * Forwards static queries to the mesh held by the current world's NavigationSystem. Fetching that
 * mesh bakes the active scene if nothing was baked yet, so a first query can be slow or raise a
 * content error.
 */
#include "platform/nav/components/navigation.hpp"

#include "platform/core/world.hpp"
#include "platform/nav/components/navigation_system.hpp"

namespace wm {
namespace {

NavMesh* CurrentMesh() { return World::Current().GetSystem<NavigationSystem>().Mesh(); }

}  // namespace

bool Navigation::CalculatePath(Vec3 from, Vec3 to, NavPath& path) {
  NavMesh* mesh = CurrentMesh();
  if (!mesh) {
    // The caller may reuse the path object, so corners from an earlier query are cleared.
    path.status = NavPath::Status::Invalid;
    path.corners.clear();
    return false;
  }
  return mesh->FindPath(from, to, path) != NavPath::Status::Invalid;
}

bool Navigation::SamplePosition(Vec3 position, float maxDistance, NavHit& hit) {
  NavMesh* mesh = CurrentMesh();
  if (!mesh) return false;
  // The search volume is a box, so the reported distance can exceed maxDistance: with 1, a box
  // corner lies about 1.73 away.
  auto found = mesh->SamplePosition(position, {maxDistance, maxDistance, maxDistance});
  if (!found) return false;
  hit = {.position = *found, .normal = {}, .distance = Distance(position, *found)};
  return true;
}

bool Navigation::FindClosestEdge(Vec3 position, float radius, NavHit& hit) {
  NavMesh* mesh = CurrentMesh();
  if (!mesh) return false;
  auto found = mesh->FindClosestEdge(position, radius);
  if (!found) return false;
  hit = *found;
  return true;
}

bool Navigation::Raycast(Vec3 from, Vec3 to, NavRaycastHit& hit) {
  NavMesh* mesh = CurrentMesh();
  if (!mesh) return false;
  // Written whether or not the way is blocked, unlike the hits of the two queries above.
  hit = mesh->Raycast(from, to);
  return hit.blocked;
}

}  // namespace wm
