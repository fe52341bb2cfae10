#pragma once
// ZombieObject: the simplest zombie. It walks toward the player while within
// kFollowRange and looks the player up again by tag otherwise.
#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/nav/components/nav_mesh_agent.hpp"

class ZombieObject : public wm::Component {
  WM_COMPONENT(ZombieObject, wm::Component)
 public:
  static constexpr float kFollowRange = 20;

  wm::Ref<wm::Animator> animator;
  wm::Ref<wm::GameObject> player;
  float dist = 0;
  wm::Ref<wm::NavMeshAgent> navComponent;
  float moveSpeed = 0;  // drawn at start; the agent keeps its own speed
  float minMoveSpeed = 0.1f;
  float maxMoveSpeed = 0.3f;

 protected:
  void OnCreated() override;
  void OnFrame() override;
};
