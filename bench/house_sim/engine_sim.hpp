#pragma once
// The house sim through the engine layer: wm::PhysicsWorld and wm::NavMesh.
#include "run_result.hpp"

namespace wm::house {

RunResult RunEngine(const RunConfig& config);

}  // namespace wm::house
