#pragma once
// One run of the house sim: what to run, and what came out.
#include <cstdint>
#include <string>
#include <vector>

namespace wm::house {

struct RunConfig {
  int agents = 100;
  int boxes = 100;
  int frames = 5400;
  bool boxesHitAgents = false;
  // A run still going after this many seconds stops at the end of the frame (reported as cut).
  double maxRunSeconds = 300.0;
};

// Filled in the frame loop and at the end; compared across implementations to check they ran
// the same workload.
struct Diagnostics {
  int64_t pathQueries = 0;  // including the one per agent at set-up
  int64_t pathFail = 0;     // queries that did not end on the target's polygon
  int64_t arrivals = 0;
  int64_t overlapSum = 0;
  int overlapMax = 0;
  int64_t rayHitFrames = 0;
  int boxesSleeping = 0;
  int boxesFallen = 0;
  double playerR = 0;  // horizontal distance of the player from the circle's centre at the end
  int polygons = 0;    // of the baked mesh

  bool operator==(const Diagnostics&) const = default;
};

// The five parts of a frame, in their order.
enum Phase { kPhaseAgents, kPhaseMove, kPhaseQueries, kPhaseStep, kPhaseSync, kPhaseCount };

// The first frames, while the boxes fall and come to rest, are timed apart from the steady
// frames after them (most boxes asleep): the two cost very differently.
inline constexpr int kSettleFrames = 400;

struct RunResult {
  int frames = 0;  // frames run (fewer than asked when cut)
  bool cut = false;
  double wallSeconds = 0;
  std::vector<float> frameUs;  // one per frame
  double phaseUs[kPhaseCount] = {};  // summed over the frames
  double settlePhaseUs[kPhaseCount] = {};  // summed over the first kSettleFrames frames
  double bakeMs = 0;                 // median of three bakes
  int64_t heapAllocs = 0;            // malloc/calloc/realloc calls inside the timed frames
  Diagnostics diag;
};

}  // namespace wm::house
