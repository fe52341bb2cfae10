#pragma once
// Where the boss goes back to when the player continues: the spawn point farthest away.
#include <span>

#include "platform/core/math.hpp"

// Index of the point farthest from `from`; a strictly greater distance wins, so among equally
// far points the first counts (all at distance 0: the first). -1 when there are none.
int FarthestPointIndex(wm::Vec3 from, std::span<const wm::Vec3> points);
