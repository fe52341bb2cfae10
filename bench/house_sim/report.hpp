#pragma once
// The results as Markdown tables: timings, diagnostics, frame phases, the engine/direct ratio
// and how the cost of one agent grows with the crowd.
#include <ostream>
#include <vector>

#include "summary.hpp"

namespace wm::house {

inline constexpr double kRatioGoal = 1.15;
inline constexpr double kAgentGrowthGoal = 1.1;

void PrintReport(const std::vector<Summary>& rows, std::ostream& out);

}  // namespace wm::house
