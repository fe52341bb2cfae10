#pragma once
// LittleGirlControl: Lily walking after the player. Her agent alone moves her (the walk
// animation's own motion is not applied); she turns toward where the agent steers.
// She is lost when her object is switched off (the lost-daughter cutscene does that).
#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/nav/components/nav_mesh_agent.hpp"

class LittleGirlControl : public wm::Component {
  WM_COMPONENT(LittleGirlControl, wm::Component)
 public:
  static constexpr float kTurnRate = 5;  // fraction of the turn per second

  wm::Ref<wm::NavMeshAgent> agent;
  wm::Ref<wm::Animator> anim;  // boolean "isMoving"
  wm::Ref<wm::GameObject> player;  // the player's body, found on her first frame

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
};
