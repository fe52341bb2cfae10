#pragma once
// InputStage: runs a scripted player's turn at the frame's input stage, after the recorded
// input and the script, before the window: where a person's devices are read. A replay feeds
// the recorded inputs instead, so the turn is skipped while one runs.
#include <functional>

#include "platform/core/engine_system.hpp"

namespace wm {
class World;
}

namespace qa {

class InputStage : public wm::EngineSystem {
 public:
  explicit InputStage(wm::World& world) : m_world(world) {}
  std::function<void()> act;

  int Order() const override { return -98; }
  void OnInput() override;

 private:
  wm::World& m_world;
};

}  // namespace qa
