#pragma once
// Runs the game-services provider's ready completions on the main thread, once
// a frame after routines and timed calls. Whoever installs a provider makes
// sure the world has this system (World::GetSystem<ServicesPump>()).
#include "platform/core/engine_system.hpp"

namespace wm {

class World;

class ServicesPump : public EngineSystem {
 public:
  explicit ServicesPump(World&) {}
  void OnAdvance(const TimeState&) override;
};

}  // namespace wm
