#pragma once
// MakeSound: an object that makes `soundName` on every impact and that the boss hears. The
// first impact only finds the boss (it is played, not reported); every later one is reported
// to the boss with the object's position and name. A noise has no hearing distance: the boss
// decides whether it can reach it. Every impact also arms the zombie's noise relay
// (EnvironmentSound) at the object's position.
#include <string>

#include "platform/core/engine.hpp"

class EnemyBase;

class MakeSound : public wm::Component {
  WM_COMPONENT(MakeSound, wm::Component)
 public:
  wm::Ref<EnemyBase> boss;
  std::string soundName;

 protected:
  // After the physics step, for each new touch of the object's body.
  void OnCollisionEnter(const wm::Collision& collision) override;
};
