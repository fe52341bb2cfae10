#pragma once
// How much memory this process holds, as the system reports it (/proc/self/status).

namespace wm {

struct ProcessMemory {
  long residentKb = -1;  // VmRSS: resident now (-1 when unreadable)
  long peakKb = -1;      // VmHWM: the peak resident set so far
};

ProcessMemory ReadProcessMemory();

}  // namespace wm
