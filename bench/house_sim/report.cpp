/*
 * Writes a list of result rows to a stream as a Markdown report. A header about the machine comes
 * first, then four tables with one line per row, then two comparisons that look up partner rows:
 * engine against direct for the same combination, and 1, 10 and 1000 agents for the same
 * implementation and boxes. A comparison that finds no complete set of partners is left out,
 * heading included. Repeats are not merged here: a combination given twice prints twice in the
 * first four tables, and lookups take its first row.
 */
#include "report.hpp"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>

#include "process_stats.hpp"

namespace wm::house {
namespace {

// The precision for %.*f must be an int and come before the value. snprintf cuts the text at 63
// characters rather than overrun the buffer.
std::string Fixed(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

std::string FramesCell(const Summary& s) { return std::to_string(s.frames) + (s.cut ? " (cut)" : ""); }
std::string Impl(const Summary& s) { return s.impl + (s.boxesHitAgents ? " (boxes hit agents)" : ""); }
// A negative size means unknown and shows as "?"; 1536 KiB shows as 1.5.
std::string Mb(long kb) { return kb < 0 ? "?" : Fixed(kb / 1024.0, 1); }

// Returns a pointer into rows, valid only while that vector is left unchanged, or null when no row
// has the combination.
const Summary* Find(const std::vector<Summary>& rows, const std::string& impl, int agents, int boxes, bool hit) {
  for (const Summary& s : rows)
    if (s.impl == impl && s.agents == agents && s.boxes == boxes && s.boxesHitAgents == hit) return &s;
  return nullptr;
}

// The cost one more agent adds to a mean frame, against the one-agent run: (T(N) - T(1)) / (N - 1).
double MarginalAgentUs(const Summary& n, const Summary& one) {
  // Subtracting the one-agent run removes the cost that does not depend on agents: T(1) = 100 and
  // T(10) = 145 give 45 / 9 = 5 µs. The two rows must differ in agent count, or this divides by
  // zero.
  return (n.usPerFrame - one.usPerFrame) / (n.agents - one.agents);
}

}  // namespace

void PrintReport(const std::vector<Summary>& rows, std::ostream& out) {
  int threads = 0;
  // Rows with an unknown count hold -1 and so cannot raise the maximum.
  for (const Summary& s : rows) threads = std::max(threads, s.threads);
  // CPU model, CPU count and date are read while printing, not carried in the rows, so they
  // describe the machine that prints the report.
  out << "## house-sim v1\n\n"
      << "- machine: " << CpuModel() << ", " << LogicalCpus() << " logical CPUs (nproc)\n"
      << "- date: " << UtcDate() << "\n"
      << "- single thread: the simulation runs on the main thread and starts no workers (processes that ran "
         "the rows had at most "
      << threads << " thread(s) after their runs)\n"
      << "- frames of 1/90 s, one physics step each; times are medians of the repetitions; bake = median of 3\n"
      << "- peak RSS: VmHWM of the process that ran the row (per process, so a row is clean only when its process "
         "ran that combination alone, as run_all.sh does)\n"
      << "- heap allocs: malloc/calloc/realloc calls inside the timed frames (this bench, the engine layer and the "
         "libraries together)\n\n";

  out << "### Timings\n\n"
      << "| impl | N | M | frames | wall s | µs/frame | fps | p50 µs | p99 µs | max µs | bake ms | peak RSS MB | "
         "heap allocs |\n"
      << "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  // Markdown pairs cells with headings by position, so a column added or moved here needs the same
  // change in both header lines above.
  for (const Summary& s : rows)
    out << "| " << Impl(s) << " | " << s.agents << " | "
        << s.boxes << " | " << FramesCell(s) << " | " << Fixed(s.wallSeconds, 2) << " | " << Fixed(s.usPerFrame, 1)
        << " | " << Fixed(s.Fps(), 0) << " | " << Fixed(s.p50Us, 1) << " | " << Fixed(s.p99Us, 1) << " | "
        << Fixed(s.maxUs, 0) << " | " << Fixed(s.bakeMs, 1) << " | " << Mb(s.rssKb) << " | " << s.heapAllocs
        << " |\n";

  out << "\n### Diagnostics\n\n"
      << "path_queries counts the one per agent at set-up too; player_r is horizontal.\n\n"
      << "| impl | N | M | path_queries | path_fail | arrivals | overlap_avg | overlap_max | ray_hit_frames | "
         "boxes_sleeping | boxes_fallen | player_r | polys | reps agree |\n"
      << "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n";
  // The last cell turns to NO when a repetition differed from the first in its diagnostics or
  // frame count.
  for (const Summary& s : rows)
    out << "| " << Impl(s) << " | " << s.agents << " | " << s.boxes << " | " << s.pathQueries << " | " << s.pathFail
        << " | " << s.arrivals << " | " << Fixed(s.overlapAvg, 1) << " | " << s.overlapMax << " | "
        << s.rayHitFrames << " | " << s.boxesSleeping << " | " << s.boxesFallen << " | " << Fixed(s.playerR, 3)
        << " | " << s.polygons << " | " << (s.repsAgree ? "yes" : "NO") << " |\n";

  out << "\n### Where a frame goes (µs per frame)\n\n"
      << "| impl | N | M | agents | player move | ray + overlap | physics step | pose sync |\n"
      << "|---|---:|---:|---:|---:|---:|---:|---:|\n";
  // Each phase is a median taken on its own, so the five cells need not add up to the µs/frame of
  // the timings table.
  for (const Summary& s : rows)
    out << "| " << Impl(s) << " | " << s.agents << " | " << s.boxes << " | " << Fixed(s.phaseUs[kPhaseAgents], 1)
        << " | " << Fixed(s.phaseUs[kPhaseMove], 1) << " | " << Fixed(s.phaseUs[kPhaseQueries], 1) << " | "
        << Fixed(s.phaseUs[kPhaseStep], 1) << " | " << Fixed(s.phaseUs[kPhaseSync], 1) << " |\n";

  out << "\n### Settling and steady (µs per frame)\n\n"
      << "Settle: the first " << kSettleFrames << " frames, while the boxes fall and come to rest; steady: the "
      << "frames after them.\n\n"
      << "| impl | N | M | settle frame | settle step | steady frame | steady step |\n"
      << "|---|---:|---:|---:|---:|---:|---:|\n";
  // The frame columns are sums of the timed phases, not wall time, so they leave out whatever a
  // frame spends between phases.
  for (const Summary& s : rows)
    out << "| " << Impl(s) << " | " << s.agents << " | " << s.boxes << " | " << Fixed(s.settleUs, 1) << " | "
        << Fixed(s.settleStepUs, 1) << " | " << Fixed(s.steadyUs, 1) << " | " << Fixed(s.steadyStepUs, 1)
        << " |\n";

  bool anyRatio = false;
  for (const Summary& e : rows) {
    if (e.impl != "engine") continue;
    const Summary* d = Find(rows, "direct", e.agents, e.boxes, e.boxesHitAgents);
    // Without a direct row, or with one that has no time, there is nothing to divide by, so the
    // engine row gets no line.
    if (!d || d->usPerFrame <= 0) continue;
    if (!anyRatio) {
      out << "\n### Engine against direct (goal: ≤ " << Fixed(kRatioGoal, 2) << "×)\n\n"
          << "ratio = engine µs/frame ÷ direct µs/frame (means over the frames, medians of the repetitions). "
             "p50 ratio = the same for the median frame: a check that is less moved by the machine's hiccups.\n\n"
          << "| N | M | engine µs/frame | direct µs/frame | ratio | goal | p50 ratio | phase ratios: agents / move / "
             "queries / step / sync |\n"
          << "|---:|---:|---:|---:|---:|---|---:|---|\n";
      anyRatio = true;
    }
    // 220 against 200 µs gives 1.100 and meets the goal; 240 gives 1.200 and misses it. The test
    // uses the unrounded ratio, so 1.1502 prints as 1.150 and still reads MISSED.
    const double ratio = e.usPerFrame / d->usPerFrame;
    std::string phases;
    // Follows the Phase enum, whose order the last column heading spells out; reordering the enum
    // means changing that heading too.
    for (int p = 0; p < kPhaseCount; ++p) {
      if (p) phases += " / ";
      phases += d->phaseUs[p] > 0 ? Fixed(e.phaseUs[p] / d->phaseUs[p], 2) : "-";
    }
    out << "| " << e.agents << " | " << e.boxes << " | " << Fixed(e.usPerFrame, 1) << " | "
        << Fixed(d->usPerFrame, 1) << " | " << Fixed(ratio, 3) << " | " << (ratio <= kRatioGoal ? "met" : "MISSED")
        << " | " << (d->p50Us > 0 ? Fixed(e.p50Us / d->p50Us, 3) : "-") << " | " << phases << " |\n";
  }

  bool anyGrowth = false;
  std::set<std::tuple<std::string, int, bool>> seen;
  for (const Summary& s : rows) {
    // The agent count is left out of the key: the first row of a group prints the line for the
    // whole group, and its other rows are skipped.
    if (!seen.insert({s.impl, s.boxes, s.boxesHitAgents}).second) continue;
    const Summary* one = Find(rows, s.impl, 1, s.boxes, s.boxesHitAgents);
    const Summary* ten = Find(rows, s.impl, 10, s.boxes, s.boxesHitAgents);
    const Summary* big = Find(rows, s.impl, 1000, s.boxes, s.boxesHitAgents);
    // One agent is the baseline and the other two are the points compared, so a group lacking any
    // of the three gets no line.
    if (!one || !ten || !big) continue;
    if (!anyGrowth) {
      out << "\n### Cost of one agent, 10 against 1000 agents (goal: growth ≤ " << Fixed(kAgentGrowthGoal, 2)
          << "×)\n\n"
          << "Whole frame: (T(N) − T(1)) / (N − 1), the frame time one more agent adds, T the mean frame; the "
             "p50 columns use the median frame instead (less moved by hiccups). Agent phase: the agent update's "
             "time / N (walk, re-paths, body writes; the bodies' share of the physics step is not in it).\n\n"
          << "| impl | M | frame µs/agent @10 | @1000 | growth | goal | p50 µs/agent @10 | @1000 | p50 growth | "
             "agent phase µs/agent @10 | @1000 | growth |\n"
          << "|---|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|---:|\n";
      anyGrowth = true;
    }
    // With T(1) = 100, T(10) = 145 and T(1000) = 5095, both costs are 5 µs (45 / 9 and 4995 / 999)
    // and the growth is 1.00. Timing noise can make the ten-agent cost zero or negative; growth
    // and goal then print n/a.
    const double c10 = MarginalAgentUs(*ten, *one), c1000 = MarginalAgentUs(*big, *one);
    const double growth = c10 > 0 ? c1000 / c10 : 0;
    // The divisors are N - 1 for the fixed counts looked up above, so they must change together
    // with those counts.
    const double m10 = (ten->p50Us - one->p50Us) / 9, m1000 = (big->p50Us - one->p50Us) / 999;
    // This phase holds only the agents' own work, so it is divided by N with no baseline
    // subtracted.
    const double a10 = ten->phaseUs[kPhaseAgents] / 10, a1000 = big->phaseUs[kPhaseAgents] / 1000;
    out << "| " << Impl(s) << " | " << s.boxes << " | " << Fixed(c10, 3) << " | " << Fixed(c1000, 3) << " | "
        << (c10 > 0 ? Fixed(growth, 2) : "n/a") << " | "
        << (c10 > 0 ? (growth <= kAgentGrowthGoal ? "met" : "MISSED") : "n/a") << " | " << Fixed(m10, 3) << " | "
        << Fixed(m1000, 3) << " | " << (m10 > 0 ? Fixed(m1000 / m10, 2) : "n/a") << " | " << Fixed(a10, 3)
        << " | " << Fixed(a1000, 3) << " | " << Fixed(a10 > 0 ? a1000 / a10 : 0, 2) << " |\n";
  }
  out << std::flush;
}

}  // namespace wm::house
