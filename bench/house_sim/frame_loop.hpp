#pragma once
// The timed frames, shared by both implementations so they are timed identically: from the
// start of frame 0's agent update to the start of frame F's, one clock read between phases.
#include <chrono>
#include <cstdint>

#include "alloc_counter.hpp"
#include "run_result.hpp"

namespace wm::house {

inline int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// `Sim` provides UpdateAgents(), MovePlayer(frame), Query(), StepPhysics() and SyncPoses().
template <class Sim>
void RunFrames(Sim& sim, const RunConfig& config, RunResult& out) {
  out.frameUs.assign(config.frames, 0.0f);
  int64_t phaseNs[kPhaseCount] = {};
  const int64_t allocsBefore = HeapAllocations();
  const int64_t start = NowNs();
  const int64_t limit = start + static_cast<int64_t>(config.maxRunSeconds * 1e9);
  int64_t t = start;
  int frame = 0;
  while (frame < config.frames) {
    const int64_t frameStart = t;
    sim.UpdateAgents();
    const int64_t t1 = NowNs();
    sim.MovePlayer(frame);
    const int64_t t2 = NowNs();
    sim.Query();
    const int64_t t3 = NowNs();
    sim.StepPhysics();
    const int64_t t4 = NowNs();
    sim.SyncPoses();
    t = NowNs();
    phaseNs[kPhaseAgents] += t1 - frameStart;
    phaseNs[kPhaseMove] += t2 - t1;
    phaseNs[kPhaseQueries] += t3 - t2;
    phaseNs[kPhaseStep] += t4 - t3;
    phaseNs[kPhaseSync] += t - t4;
    out.frameUs[frame] = static_cast<float>((t - frameStart) * 1e-3);
    ++frame;
    if (frame == kSettleFrames)
      for (int p = 0; p < kPhaseCount; ++p) out.settlePhaseUs[p] = phaseNs[p] * 1e-3;
    if (t > limit) break;
  }
  out.heapAllocs = HeapAllocations() - allocsBefore;
  out.frames = frame;
  out.cut = frame < config.frames;
  out.frameUs.resize(frame);
  out.wallSeconds = (t - start) * 1e-9;
  for (int p = 0; p < kPhaseCount; ++p) {
    out.phaseUs[p] = phaseNs[p] * 1e-3;
    if (frame < kSettleFrames) out.settlePhaseUs[p] = out.phaseUs[p];
  }
}

}  // namespace wm::house
