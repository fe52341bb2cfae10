#pragma once
// FootStepsZombie: the zombie's footfall sound. Step() plays `soundName` at the zombie.
// With no footfall events in our animations, it calls Step() itself once every
// `strideLength` metres the object walks.
#include <string>
#include <vector>

#include "platform/core/engine.hpp"

class FootStepsZombie : public wm::Component {
  WM_COMPONENT(FootStepsZombie, wm::Component)
 public:
  std::vector<std::string> clipsWalk;  // kept as content; the sound table picks the clip
  std::vector<std::string> clipsRun;
  std::string soundName = "ZombieStep";
  float strideLength = 0.8f;  // metres between footfalls; 0 turns the self-timing off

  void Step();

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  wm::Vec3 m_last;
  float m_walked = 0;
};
