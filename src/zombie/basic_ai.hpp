#pragma once
// BasicAI: patrols random "Wapoints" until the player touches its trigger, then follows
// that player for good. A routine of its own steps it once a frame; it turns toward the
// agent's steering target after every frame's updates.
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/nav/components/nav_mesh_agent.hpp"

class BasicAI : public wm::Component {
  WM_COMPONENT(BasicAI, wm::Component)
 public:
  enum class State : int32_t { patrol = 0, chase = 1 };

  static constexpr float kWaypointArrival = 2.0f;
  static constexpr float kTurnRate = 5.0f;  // slerp factor per second

  wm::Ref<wm::NavMeshAgent> agent;
  wm::Ref<wm::Animator> anim;
  State state = State::patrol;
  bool alive = false;
  std::vector<wm::Ref<wm::GameObject>> waypoints;
  int32_t waypointInd = 0;
  float partrolSpeed = 0.3f;
  float chaseSpeed = 1;
  wm::Ref<wm::GameObject> target;

 protected:
  void OnCreated() override;
  void OnLateFrame() override;
  // After the physics step: a player touching the trigger is chased from then on.
  void OnTriggerEnter(wm::Collider& other) override;

 private:
  wm::Routine Think();
  void Patrol();
  void Chase();
};
