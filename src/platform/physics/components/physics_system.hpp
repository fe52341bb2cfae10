#pragma once
// PhysicsSystem: the physics of one world. Get it with world.GetSystem<PhysicsSystem>().
//
// Each fixed step: colliders, bodies and controllers pick up what game code changed
// (transforms, layers, body flags), the world steps, dynamic bodies write their poses back
// to their objects, then the step's trigger and collision events are delivered to every
// enabled component of each collider's object and, when different, of its body's object.
// Targets destroyed or switched off by an earlier event of the same step are skipped.
//
// Layer rules come from the activated scene's settings:
//   "settings": {"physics": {"ignoreLayers": [[11, 12], [12, 0]], "gravity": [0, -9.81, 0]}}
// Without "ignoreLayers", the project's pairs apply (SetProjectIgnoredLayers; the game
// hands them over at start-up); without those, every layer collides with every other.
//
// Queries (wm::Physics) see the simulation as of the last step plus colliders added since.
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/engine.hpp"
#include "platform/physics/components/collider.hpp"
#include "platform/physics/physics_event.hpp"
#include "platform/physics/physics_world.hpp"

namespace wm {

class Rigidbody;

using LayerPair = std::pair<int, int>;

class PhysicsSystem : public EngineSystem {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;

  PhysicsWorld& Simulation() { return *m_simulation; }
  const PhysicsWorld& Simulation() const { return *m_simulation; }
  World& GetWorld() const { return m_world; }

  // Resets the layer rules to everything colliding, then ignores the given pairs, or the
  // project's pairs when `physicsSettings` has no "ignoreLayers".
  void ApplySettings(const nlohmann::json& physicsSettings);
  // The pairs of layers that do not meet in scenes that set none of their own. Applies at
  // once to the active scene when it sets none. Pairs outside 0..31 are warned of and skipped.
  void SetProjectIgnoredLayers(std::vector<LayerPair> pairs);
  const std::vector<LayerPair>& ProjectIgnoredLayers() const { return m_projectIgnored; }

  // The components behind physics ids; null when gone.
  static Collider* ColliderOf(uint64_t user);
  static Rigidbody* RigidbodyOf(uint64_t user);
  static uint64_t UserOf(const Component& c);

  void OnFixedStep(float dt) override;
  void OnSceneActivated(Scene& scene) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;
  friend class Physics;

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  // Puts a shape collider on the body it belongs to now (recreating it).
  void AttachShape(Collider& c);
  void DetachShape(Collider& c);
  void SyncShape(Collider& c);
  void AddRigidbody(Rigidbody& rb);
  void RemoveRigidbody(Rigidbody& rb);
  void SyncRigidbody(Rigidbody& rb);
  // Colliders under `root` whose body changed re-attach.
  void RehomeColliders(GameObject& root);
  void Deliver(const PhysicsEvent& e);
  // The objects a collider's events go to: its own, then its body's when that is another.
  static int TargetObjects(Collider& self, GameObject* (&out)[2]);
  // Whether any component on the objects `self`'s events go to overrides `hook`.
  static bool Listens(Collider& self, uint32_t hook);
  template <typename Call>
  void DeliverTo(Collider& self, Collider& other, uint32_t hook, Call call);

  World& m_world;
  std::unique_ptr<PhysicsWorld> m_simulation;
  std::vector<Collider*> m_colliders;
  std::vector<Rigidbody*> m_bodies;
  ShapeScratch m_scratch;
  std::vector<PhysicsEvent> m_events;
  struct Target {
    Component* component;
    ObjectHandle handle;
  };
  std::vector<Target> m_targets;
  std::vector<wm::RaycastHit> m_rayScratch;
  std::vector<OverlapHit> m_overlapScratch;
  std::vector<LayerPair> m_projectIgnored;
  bool m_sceneSetsLayers = false;  // the active scene's settings name their own pairs
};

}  // namespace wm
