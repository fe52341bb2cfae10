#pragma once
// What the process and the machine report about themselves.
#include <string>

namespace wm::house {

// VmHWM from /proc/self/status: the peak resident set of the whole process so far, in KiB
// (-1 when unreadable).
long PeakRssKb();
// Threads of the process now (from /proc/self/status; -1 when unreadable).
int ThreadCount();
std::string CpuModel();
// CPUs this process may run on, as `nproc` counts them.
int LogicalCpus();
std::string UtcDate();

}  // namespace wm::house
