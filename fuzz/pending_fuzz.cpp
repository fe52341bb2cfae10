// The pending leaderboard file: any bytes read as checked reports (or refused lines), and the
// reports kept, written back, read again as the same reports with nothing refused.
#include <unistd.h>

#include <fstream>

#include "fuzz_common.hpp"
#include "platform/services/pending_scores.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wm::fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = "/dev/shm/wm-pending-fuzz-" + std::to_string(::getpid());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  wm::PendingScores pending(file, {"ldb_easy", "ldb_normal", "ldb_hard", "ldb_extreme"});
  const auto first = pending.Read();
  if (!pending.Rewrite(first.best)) return 0;
  const auto again = pending.Read();
  if (again.best != first.best || !again.problems.empty()) __builtin_trap();
  return 0;
}
