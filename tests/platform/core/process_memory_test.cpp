// The process's memory as the system reports it: both figures read, the peak never below now.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/process_memory.hpp"

TEST(ProcessMemory, ReadsResidentAndPeakAndThePeakFollowsAGrowth) {
  const wm::ProcessMemory before = wm::ReadProcessMemory();
  ASSERT_GT(before.residentKb, 0);
  EXPECT_GE(before.peakKb, before.residentKb);
  std::vector<char> block(64 << 20, 1);  // 64 MiB, touched
  const wm::ProcessMemory after = wm::ReadProcessMemory();
  EXPECT_GE(after.peakKb, before.residentKb + 60 * 1024) << block[block.size() / 2];
}
