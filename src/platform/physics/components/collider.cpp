/*
 * Shared collider behaviour: joining and leaving the world's physics, finding the Rigidbody to
 * ride, and exporting navigation triangles. Enabling and disabling go through PhysicsSystem, while
 * the three virtual hooks at the end hand the shape work back to it unless a subclass overrides
 * them.
 */
#include "platform/physics/components/collider.hpp"

#include "platform/physics/components/physics_system.hpp"
#include "platform/physics/components/rigidbody.hpp"

namespace wm {

WM_REGISTER_COMPONENT(Collider) {
  r.Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center)
      .Field("navigationStatic", &Collider::navigationStatic)
      .Field("friction", &Collider::friction)
      .Field("restitution", &Collider::restitution);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!RidesBodies()) return nullptr;
  // While in physics the answer is the recorded body; the hierarchy is searched only when the
  // collider has not been added.
  if (InPhysics()) return m_rigidbody.Get();
  return NearestRigidbody();
}

Rigidbody* Collider::NearestRigidbody() const {
  // The search starts at the object itself and passes over disabled or destroy-marked bodies, so
  // an enabled one on a parent can still be found.
  for (const GameObject* o = &GetGameObject(); o; o = o->Parent())
    for (auto& c : o->Components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->IsActiveAndEnabled() && !rb->IsDestroyMarked())
        return rb;
  return nullptr;
}

bool Collider::AppendNavigationTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
  if (!navigationStatic || isTrigger) return false;
  // The output may already hold other colliders' triangles, so the later passes start from these
  // marks and leave earlier entries alone.
  const size_t firstVertex = vertices.size(), firstIndex = indices.size();
  AppendLocalTriangles(vertices, indices);
  if (indices.size() == firstIndex) return false;
  // Convex primitives face away from their centre; fixing winding here keeps the shape
  // generators simple.
  if (IsConvexPrimitive()) {
    for (size_t i = firstIndex; i + 2 < indices.size(); i += 3) {
      Vec3 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
      // A negative dot product means the face normal points toward `center`; swapping two corners
      // turns it around. This must run before the vertices go to world space, because `center` is
      // local.
      if (Dot(Cross(b - a, c - a), (a + b + c) * (1.0f / 3.0f) - center) < 0) std::swap(indices[i + 1], indices[i + 2]);
    }
  }
  const Transform& t = GetTransform();
  const Vec3 s = t.LossyScale();
  // An odd number of negative axes reverses winding: scale (-1, 1, 1) needs the swap, (-1, -1, 1)
  // does not.
  const bool mirrored = s.x * s.y * s.z < 0;
  for (size_t i = firstVertex; i < vertices.size(); ++i) vertices[i] = t.TransformPoint(vertices[i]);
  if (mirrored)
    for (size_t i = firstIndex; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
  return true;
}

void Collider::OnEnabled() { GetWorld().GetSystem<PhysicsSystem>().AddCollider(*this); }

void Collider::OnDisabled() {
  if (auto* system = GetWorld().FindSystem<PhysicsSystem>()) system->RemoveCollider(*this);
}

void Collider::AddToPhysics(PhysicsSystem& system) { system.AttachShape(*this); }
void Collider::RemoveFromPhysics(PhysicsSystem& system) { system.DetachShape(*this); }
void Collider::SyncToPhysics(PhysicsSystem& system) { system.SyncShape(*this); }

}  // namespace wm
