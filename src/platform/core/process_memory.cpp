/*
 * Scans the status text line by line; a figure that is not found stays at -1.
 */
#include "platform/core/process_memory.hpp"

#include <fstream>
#include <sstream>
#include <string>

namespace wm {

ProcessMemory ReadProcessMemory() {
  ProcessMemory m;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream words(line);
    std::string key;
    long value = -1;
    // Skips lines whose second word does not start with a number.
    if (!(words >> key >> value)) continue;
    if (key == "VmRSS:") m.residentKb = value;
    if (key == "VmHWM:") m.peakKb = value;
  }
  return m;
}

}  // namespace wm
