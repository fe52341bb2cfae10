#pragma once
// Counts heap allocations of the whole process (ours, the engine layer's and the libraries'),
// so a run can show how many happened inside its timed frames.
#include <cstdint>

namespace wm::house {

// malloc, calloc and realloc calls since the process started.
int64_t HeapAllocations();

}  // namespace wm::house
