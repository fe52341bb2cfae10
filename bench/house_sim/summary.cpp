/*
 * Turns raw runs into result rows and moves those rows between processes as text. Summarize
 * reduces the repetitions of one process to a Summary, FormatRow prints it as a line of key=value
 * words, and ParseRow reads such a line back. MergeRepeats then joins rows of the same combination
 * into one. Timings are reduced by medians at both stages, each field on its own, while
 * diagnostics are taken from the first run and only checked for equality against the others.
 */
#include "summary.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace wm::house {
namespace {

// Takes its argument by value because it sorts it. An even count averages the middle two, so {1,
// 2, 4, 9} gives 3; an empty list gives 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Nearest-rank percentile of the frame times.
double Percentile(std::vector<float> times, double p) {
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  // Ranks count from 1: p = 50 over 5 times gives ceil(2.5) = 3, the element at index 2. p = 100
  // gives the maximum, and the clamp lifts rank 0, which p = 0 would give, to the first element.
  const size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * times.size()));
  return times[std::clamp<size_t>(rank, 1, times.size()) - 1];
}

template <class F>
double MedianOf(const std::vector<RunResult>& reps, F value) {
  // Applies value to each repetition first and takes the median of the results, so a percentile is
  // computed inside each run and frames of different runs are not pooled.
  std::vector<double> values;
  for (const RunResult& r : reps) values.push_back(value(r));
  return Median(values);
}

}  // namespace

Summary Summarize(const std::string& impl, const RunConfig& config, const std::vector<RunResult>& reps,
                  long rssKb) {
  Summary s;
  s.impl = impl;
  s.agents = config.agents;
  s.boxes = config.boxes;
  s.boxesHitAgents = config.boxesHitAgents;
  s.reps = static_cast<int>(reps.size());
  s.rssKb = rssKb;
  // With no repetitions the measured fields keep their defaults; the return also protects the
  // front() call below.
  if (reps.empty()) return s;
  const RunResult& first = reps.front();
  s.frames = first.frames;
  s.cut = first.cut;
  s.wallSeconds = MedianOf(reps, [](const RunResult& r) { return r.wallSeconds; });
  // max(..., 1) keeps a run of zero frames from dividing by zero. Dividing by the frames actually
  // run keeps cut runs comparable with full ones.
  s.usPerFrame = MedianOf(reps, [](const RunResult& r) { return r.wallSeconds * 1e6 / std::max(r.frames, 1); });
  s.p50Us = MedianOf(reps, [](const RunResult& r) { return Percentile(r.frameUs, 50); });
  s.p99Us = MedianOf(reps, [](const RunResult& r) { return Percentile(r.frameUs, 99); });
  s.maxUs = MedianOf(reps, [](const RunResult& r) { return Percentile(r.frameUs, 100); });
  for (int p = 0; p < kPhaseCount; ++p)
    s.phaseUs[p] = MedianOf(reps, [p](const RunResult& r) { return r.phaseUs[p] / std::max(r.frames, 1); });
  // Divisors for the two parts of a run: 5400 frames split into 400 and 5000. A run of 300 frames
  // gives 300 for settling, and the floor of 1 replaces the -100 left for the steady part.
  auto settleFrames = [](const RunResult& r) { return std::max(std::min(r.frames, kSettleFrames), 1); };
  auto steadyFrames = [](const RunResult& r) { return std::max(r.frames - kSettleFrames, 1); };
  auto settleSum = [](const RunResult& r) {
    double sum = 0;
    for (int p = 0; p < kPhaseCount; ++p) sum += r.settlePhaseUs[p];
    return sum;
  };
  s.settleUs = MedianOf(reps, [&](const RunResult& r) { return settleSum(r) / settleFrames(r); });
  // phaseUs covers the whole run, settling included, so the settling sum is subtracted to leave
  // the steady frames.
  s.steadyUs = MedianOf(reps, [&](const RunResult& r) {
    double sum = 0;
    for (int p = 0; p < kPhaseCount; ++p) sum += r.phaseUs[p];
    return (sum - settleSum(r)) / steadyFrames(r);
  });
  s.settleStepUs = MedianOf(reps, [&](const RunResult& r) { return r.settlePhaseUs[kPhaseStep] / settleFrames(r); });
  s.steadyStepUs = MedianOf(reps, [&](const RunResult& r) {
    return (r.phaseUs[kPhaseStep] - r.settlePhaseUs[kPhaseStep]) / steadyFrames(r);
  });
  s.bakeMs = MedianOf(reps, [](const RunResult& r) { return r.bakeMs; });
  // The median is computed in double and truncated, so counts of 3 and 4 give 3.
  s.heapAllocs = static_cast<int64_t>(MedianOf(reps, [](const RunResult& r) { return double(r.heapAllocs); }));
  // Diagnostics are compared exactly, floating-point playerR included, so the smallest difference
  // between repetitions clears the flag.
  for (const RunResult& r : reps) s.repsAgree = s.repsAgree && r.diag == first.diag && r.frames == first.frames;

  const Diagnostics& d = first.diag;
  s.pathQueries = d.pathQueries;
  s.pathFail = d.pathFail;
  s.arrivals = d.arrivals;
  // The sum covers every frame of the first run, so it is divided by that run's own frame count.
  s.overlapAvg = first.frames > 0 ? double(d.overlapSum) / first.frames : 0;
  s.overlapMax = d.overlapMax;
  s.rayHitFrames = d.rayHitFrames;
  s.boxesSleeping = d.boxesSleeping;
  s.boxesFallen = d.boxesFallen;
  s.playerR = d.playerR;
  s.polygons = d.polygons;
  return s;
}

bool Summary::SameDiagnostics(const Summary& o) const {
  // Compares the results of the workload and no timings. Doubles are compared exactly: a row read
  // back from text carries 9 digits, so an average such as 100 / 3 will not equal the same value
  // in a row that was never printed.
  return frames == o.frames && pathQueries == o.pathQueries && pathFail == o.pathFail && arrivals == o.arrivals &&
         overlapAvg == o.overlapAvg && overlapMax == o.overlapMax && rayHitFrames == o.rayHitFrames &&
         boxesSleeping == o.boxesSleeping && boxesFallen == o.boxesFallen && playerR == o.playerR &&
         polygons == o.polygons;
}

std::vector<Summary> MergeRepeats(const std::vector<Summary>& rows) {
  // Groups hold pointers into rows, which outlives them and is not changed here. New groups go at
  // the end, which keeps the first-seen order.
  std::vector<std::vector<const Summary*>> groups;
  for (const Summary& s : rows) {
    auto same = [&](const std::vector<const Summary*>& g) {
      const Summary& f = *g.front();
      return f.impl == s.impl && f.agents == s.agents && f.boxes == s.boxes && f.boxesHitAgents == s.boxesHitAgents;
    };
    // A linear search over the groups; each is created with one row, so front() in the test above
    // is valid.
    auto it = std::find_if(groups.begin(), groups.end(), same);
    if (it == groups.end()) groups.push_back({&s});
    else it->push_back(&s);
  }
  std::vector<Summary> merged;
  for (const auto& g : groups) {
    // Starting from a copy of the first row carries over its identity, frame count and
    // diagnostics, which the steps below leave alone.
    Summary m = *g.front();
    // Reads the source rows in the group, not m, so fields already overwritten in m cannot affect
    // a later median.
    auto median = [&](auto field) {
      std::vector<double> values;
      for (const Summary* s : g) values.push_back(field(*s));
      return Median(values);
    };
    // Reset because the copy already holds the first row's count and the loop adds that row again.
    m.reps = 0;
    for (const Summary* s : g) {
      m.reps += s->reps;
      m.cut = m.cut || s->cut;
      m.rssKb = std::max(m.rssKb, s->rssKb);
      m.threads = std::max(m.threads, s->threads);
      // m still holds the first row's diagnostics here, so each row is compared with the first.
      // One row that disagreed within itself also clears the flag for the group.
      m.repsAgree = m.repsAgree && s->repsAgree && s->SameDiagnostics(m);
    }
    // Rows weigh the same whatever their reps: three processes at 10, 11 and 30 seconds give 11.
    m.wallSeconds = median([](const Summary& s) { return s.wallSeconds; });
    m.usPerFrame = median([](const Summary& s) { return s.usPerFrame; });
    m.p50Us = median([](const Summary& s) { return s.p50Us; });
    m.p99Us = median([](const Summary& s) { return s.p99Us; });
    m.maxUs = median([](const Summary& s) { return s.maxUs; });
    for (int p = 0; p < kPhaseCount; ++p) m.phaseUs[p] = median([p](const Summary& s) { return s.phaseUs[p]; });
    m.settleUs = median([](const Summary& s) { return s.settleUs; });
    m.steadyUs = median([](const Summary& s) { return s.steadyUs; });
    m.settleStepUs = median([](const Summary& s) { return s.settleStepUs; });
    m.steadyStepUs = median([](const Summary& s) { return s.steadyStepUs; });
    m.bakeMs = median([](const Summary& s) { return s.bakeMs; });
    m.heapAllocs = static_cast<int64_t>(median([](const Summary& s) { return double(s.heapAllocs); }));
    merged.push_back(m);
  }
  return merged;
}

std::string FormatRow(const Summary& s) {
  std::ostringstream o;
  // Nine significant digits for floating-point values, where the stream's default of six would
  // round 1234.5678 to 1234.57.
  o.precision(9);
  // Each key must match one in ParseRow, where an unmatched key is dropped silently. Words are
  // split at whitespace, so impl must not contain any. Flags print as 0 or 1, which ParseRow reads
  // as integers.
  o << "row impl=" << s.impl << " N=" << s.agents << " M=" << s.boxes << " hit_agents=" << s.boxesHitAgents
    << " reps=" << s.reps << " frames=" << s.frames << " cut=" << s.cut << " wall_s=" << s.wallSeconds
    << " us_frame=" << s.usPerFrame << " p50_us=" << s.p50Us << " p99_us=" << s.p99Us << " max_us=" << s.maxUs
    << " agents_us=" << s.phaseUs[kPhaseAgents] << " move_us=" << s.phaseUs[kPhaseMove]
    << " queries_us=" << s.phaseUs[kPhaseQueries] << " step_us=" << s.phaseUs[kPhaseStep]
    << " sync_us=" << s.phaseUs[kPhaseSync] << " settle_us=" << s.settleUs << " steady_us=" << s.steadyUs
    << " settle_step_us=" << s.settleStepUs << " steady_step_us=" << s.steadyStepUs << " bake_ms=" << s.bakeMs << " heap_allocs=" << s.heapAllocs
    << " reps_agree=" << s.repsAgree << " path_queries=" << s.pathQueries << " path_fail=" << s.pathFail
    << " arrivals=" << s.arrivals << " overlap_avg=" << s.overlapAvg << " overlap_max=" << s.overlapMax
    << " ray_hit_frames=" << s.rayHitFrames << " boxes_sleeping=" << s.boxesSleeping
    << " boxes_fallen=" << s.boxesFallen << " player_r=" << s.playerR << " polys=" << s.polygons
    << " threads=" << s.threads << " rss_kb=" << s.rssKb;
  return o.str();
}

std::optional<Summary> ParseRow(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  // An empty line or one with another first word is ordinary output, not a row.
  if (!(in >> word) || word != "row") return std::nullopt;
  Summary s;
  bool haveImpl = false;
  try {
    while (in >> word) {
      const size_t eq = word.find('=');
      // A word without "=" rejects the whole line instead of giving a partly read row.
      if (eq == std::string::npos) return std::nullopt;
      // Splits at the first "=", so a value may itself contain one.
      const std::string key = word.substr(0, eq), v = word.substr(eq + 1);
      // The conversions run only in the branch whose key matches, so an unknown key may carry text
      // that is not a number. Both accept trailing characters: integer() reads "5.7" as 5.
      auto num = [&] { return std::stod(v); };
      auto integer = [&] { return std::stoll(v); };
      if (key == "impl") s.impl = v, haveImpl = true;
      else if (key == "N") s.agents = int(integer());
      else if (key == "M") s.boxes = int(integer());
      else if (key == "hit_agents") s.boxesHitAgents = integer() != 0;
      else if (key == "reps") s.reps = int(integer());
      else if (key == "frames") s.frames = int(integer());
      else if (key == "cut") s.cut = integer() != 0;
      else if (key == "wall_s") s.wallSeconds = num();
      else if (key == "us_frame") s.usPerFrame = num();
      else if (key == "p50_us") s.p50Us = num();
      else if (key == "p99_us") s.p99Us = num();
      else if (key == "max_us") s.maxUs = num();
      else if (key == "agents_us") s.phaseUs[kPhaseAgents] = num();
      else if (key == "move_us") s.phaseUs[kPhaseMove] = num();
      else if (key == "queries_us") s.phaseUs[kPhaseQueries] = num();
      else if (key == "step_us") s.phaseUs[kPhaseStep] = num();
      else if (key == "sync_us") s.phaseUs[kPhaseSync] = num();
      else if (key == "settle_us") s.settleUs = num();
      else if (key == "steady_us") s.steadyUs = num();
      else if (key == "settle_step_us") s.settleStepUs = num();
      else if (key == "steady_step_us") s.steadyStepUs = num();
      else if (key == "bake_ms") s.bakeMs = num();
      else if (key == "heap_allocs") s.heapAllocs = integer();
      else if (key == "reps_agree") s.repsAgree = integer() != 0;
      else if (key == "path_queries") s.pathQueries = integer();
      else if (key == "path_fail") s.pathFail = integer();
      else if (key == "arrivals") s.arrivals = integer();
      else if (key == "overlap_avg") s.overlapAvg = num();
      else if (key == "overlap_max") s.overlapMax = int(integer());
      else if (key == "ray_hit_frames") s.rayHitFrames = integer();
      else if (key == "boxes_sleeping") s.boxesSleeping = int(integer());
      else if (key == "boxes_fallen") s.boxesFallen = int(integer());
      else if (key == "player_r") s.playerR = num();
      else if (key == "polys") s.polygons = int(integer());
      else if (key == "threads") s.threads = int(integer());
      else if (key == "rss_kb") s.rssKb = long(integer());
      // Unknown keys are skipped: rows from a newer binary still read.
    }
  } catch (const std::exception&) {
    // stod and stoll throw on an empty, non-numeric or out-of-range value; one such value drops
    // the line.
    return std::nullopt;
  }
  // impl is the one required key. Any other missing key leaves its default, such as -1 for threads
  // and rss_kb.
  if (!haveImpl) return std::nullopt;
  return s;
}

}  // namespace wm::house
