#pragma once
// FootStepsController (on the player): a step sound on the player's own source while the
// body moves. After every frame's updates, once the body is more than 0.1 units (the root
// of errorVariation) from where it last counted as moved, it counts as moving again; a
// step sounds then when more than timeStep seconds of game time have passed since the last
// one, at a random pitch from 0.4 to 1. Game time stops while paused, so do the steps.
#include <string>
#include <vector>

#include "platform/audio/components/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/components/character_controller.hpp"
#include "platform/physics/components/rigidbody.hpp"

class FootStepsController : public wm::Component {
  WM_COMPONENT(FootStepsController, wm::Component)
 public:
  std::vector<std::string> defaultFootsteps, waterFootsteps;  // clips; not used
  float timeStep = 0.4f;
  wm::Ref<wm::CharacterController> characterController;  // not used
  float errorVariation = 0.01f;  // squared units

  // --- state ---
  double startTime = 0;  // game time of the last step sound
  wm::Ref<wm::Rigidbody> playerRigid;           // held, not used
  wm::Ref<wm::AudioSource> playerAudioSource;   // the player's own source
  wm::Vec3 oldPlayerPosition;

 protected:
  // Takes the body's rigid body and audio source, and its place as the starting point
  // (so arriving in a scene is not a step).
  void OnFirstFrame() override;
  void OnLateFrame() override;
};
