#pragma once
// The house sim straight on Bullet and Recast/Detour, without the engine layer: the baseline
// the engine's cost is measured against.
#include "run_result.hpp"

namespace wm::house {

RunResult RunDirect(const RunConfig& config);

}  // namespace wm::house
