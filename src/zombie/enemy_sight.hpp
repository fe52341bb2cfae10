#pragma once
// EnemySight: an enemy that stays in its investigating stance: every frame it faces
// investigateSpot and casts `ray` for the player, cycling a timer. EndGame() announces
// damage through OnEnemySight one second later; nothing in the game calls it.
#include <array>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/nav/components/nav_mesh_agent.hpp"
#include "platform/physics/components/physics.hpp"
#include "platform/render/ray.hpp"

class EnemySight : public wm::Component {
  WM_COMPONENT(EnemySight, wm::Component)
 public:
  enum class State : int32_t { patrol = 0, chase = 1, investigate = 2 };

  static constexpr int kDamage = 100;
  static constexpr float kDamageDelay = 1.0f;
  static constexpr int kMaxHits = 8;

  // Raised with (the component, kDamage) one second after EndGame.
  static inline wm::Signal<EnemySight*, int32_t> OnEnemySight;

  wm::Ref<wm::NavMeshAgent> agent;
  wm::Ref<wm::Animator> anim;
  wm::Ref<wm::GameObject> player;
  float dist = 0;
  State state = State::investigate;
  bool alive = false;
  std::vector<wm::Ref<wm::GameObject>> waypoints;
  int32_t waypointInd = 0;
  float partrolSpeed = 0.3f;
  float fieldOfViewAngle = 110;  // not read
  float chaseSpeed = 1;
  wm::Ref<wm::GameObject> target, raycast;  // not read by the investigate step
  wm::Vec3 investigateSpot;
  float timer = 0;
  float investigateWait = 10;
  float heightMultilier = 0;  // set at start; not read
  float sightDist = 10;       // not read
  int32_t raycastLayer = -1;
  wm::Vec3 rayOrigin, rayDirection{0, 0, 1};  // configure `ray` (a world-space half-line)
  wm::Ray ray;                                 // made from the two at start
  std::array<wm::Physics::RaycastHit, kMaxHits> results{};
  float range = 10;

  void EndGame();

 protected:
  void OnCreated() override;
  // After the physics step: reports a player entering the trigger.
  void OnTriggerEnter(wm::Collider& other) override;

 private:
  wm::Routine Think();
  wm::Routine DealDamageLater();
  void Investigate();
};
