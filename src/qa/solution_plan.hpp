#pragma once
// The house solved in the order of its puzzles' dependencies: meet Mom (the lighter), Lily's
// room (the doll), the hammer (the wrench, the bathroom mirror's goat-head part), the
// screwdriver (the picture, the study key), the wrench (the snow globe), the cutter kit and
// the garage key (the stick and a part), the stick (the rabbit doll), the music box, the
// candles, the last part (the stone door) and the blood key (the ritual-room lock).
// Steps name the house's objects; where a seed put the keys and tools does not matter.
#include <vector>

#include "qa/solution_walker.hpp"

namespace solution {

std::vector<Step> HousePlan();

}  // namespace solution
