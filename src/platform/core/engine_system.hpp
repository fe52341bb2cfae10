#pragma once
// An engine facility outside core (physics, navigation, audio, animation,
// drawing) that the world steps at fixed points of the frame.
#include "platform/core/time.hpp"

namespace wm {

class Scene;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Lower runs first within each step.
  virtual int Order() const { return 0; }
  // Frame step 1: read devices or scripted input.
  virtual void OnInput() {}
  // Each fixed step, after the components' physics steps.
  virtual void OnFixedStep(float dt) {}
  // Frame step 4, after routines and timed calls: agents, animation, tweens.
  virtual void OnAdvance(const TimeState& time) {}
  // Frame step 6, before end-of-frame routines (desktop drawing).
  virtual void OnDraw() {}
  // After a loaded scene's objects were created and enabled, before the
  // scene-loaded notification (the navigation mesh bakes here).
  virtual void OnSceneActivated(Scene& scene) {}
  // Before a scene's objects are destroyed by a scene change.
  virtual void OnSceneUnloading(Scene& scene) {}
};

}  // namespace wm
