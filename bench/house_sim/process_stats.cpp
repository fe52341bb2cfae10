/*
 * Gathers memory, thread, CPU and clock facts about the running process and its machine. The
 * thread count and CPU model come from /proc through one lookup that yields an empty string when
 * nothing matches, which each caller turns into its own mark for unknown.
 */
#include "process_stats.hpp"

#include <sched.h>

#include <ctime>
#include <fstream>
#include <string>

#include "platform/core/process_memory.hpp"

namespace wm::house {
namespace {

// The value after "key:" on the first line of the file that starts with it.
std::string Field(const char* path, const std::string& key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // This is a prefix match, so a key must not also begin an earlier line. The colon is sought
    // separately because /proc/cpuinfo puts a tab between the name and it.
    if (line.compare(0, key.size(), key) != 0) continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const size_t begin = line.find_first_not_of(" \t", colon + 1);
    return begin == std::string::npos ? std::string() : line.substr(begin);
  }
  return {};
}

long Number(const std::string& text) {
  try {
    // stol throws on text without a number or out of range; both end as -1, like empty text.
    return text.empty() ? -1 : std::stol(text);
  } catch (...) {
    return -1;
  }
}

}  // namespace

long PeakRssKb() { return ReadProcessMemory().peakKb; }
int ThreadCount() { return static_cast<int>(Number(Field("/proc/self/status", "Threads"))); }

std::string CpuModel() {
  const std::string model = Field("/proc/cpuinfo", "model name");
  return model.empty() ? "unknown" : model;
}

int LogicalCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
}

std::string UtcDate() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
  return text;
}

}  // namespace wm::house
