#pragma once
// One line of the results: an implementation on one combination of agents and boxes, the
// median of its repetitions. Lines travel between processes as "row key=value ..." text, so
// one process per combination still adds up to one report.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run_result.hpp"

namespace wm::house {

struct Summary {
  std::string impl;
  int agents = 0;
  int boxes = 0;
  bool boxesHitAgents = false;
  int reps = 0;
  int frames = 0;
  bool cut = false;
  double wallSeconds = 0;
  double usPerFrame = 0;
  double p50Us = 0, p99Us = 0, maxUs = 0;
  double phaseUs[kPhaseCount] = {};  // per frame
  // Per frame over the first kSettleFrames frames and over the rest: the whole frame and the step.
  double settleUs = 0, steadyUs = 0, settleStepUs = 0, steadyStepUs = 0;
  double bakeMs = 0;
  long rssKb = -1;
  int threads = -1;  // of the process after its runs
  int64_t heapAllocs = 0;
  bool repsAgree = true;  // every repetition gave the same diagnostics
  int64_t pathQueries = 0, pathFail = 0, arrivals = 0, rayHitFrames = 0;
  double overlapAvg = 0;
  int overlapMax = 0;
  int boxesSleeping = 0, boxesFallen = 0, polygons = 0;
  double playerR = 0;

  bool SameDiagnostics(const Summary& o) const;
  double Fps() const { return usPerFrame > 0 ? 1e6 / usPerFrame : 0; }
};

// Medians over the repetitions (bake: of their medians); diagnostics from the first.
Summary Summarize(const std::string& impl, const RunConfig& config, const std::vector<RunResult>& reps,
                  long rssKb);

// Rows of the same implementation and combination (one process per repetition) become one:
// medians of the timings, the largest peak RSS, the first row's diagnostics. Keeps first-seen order.
std::vector<Summary> MergeRepeats(const std::vector<Summary>& rows);

std::string FormatRow(const Summary& s);
// Nothing when the line is not a row. Later keys win, so a wrapper may append a better rss_kb.
std::optional<Summary> ParseRow(const std::string& line);

}  // namespace wm::house
