// The job queue: lanes keep their order, results come back only at the hand-back, and a
// lane going away waits for its work.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/job_queue.hpp"
#include "platform/core/log.hpp"
#include "support/test_world.hpp"

namespace wm {
namespace {

using namespace std::chrono_literals;

// A job that waits until the test lets it go, so the test knows what is queued behind it.
struct Gate {
  std::atomic<bool> open{false};
  void Wait() const {
    while (!open) std::this_thread::sleep_for(1ms);
  }
};

TEST(JobQueue, ALaneRunsInOrderAndTheLastOfAKindWins) {
  JobLane lane("test");
  Gate gate;
  std::vector<int> ran;  // written by the lane's thread, one job at a time
  std::vector<int> handed;
  lane.Post([&]() -> JobQueue::Continuation {
    gate.Wait();
    return nullptr;
  });
  for (int i = 1; i <= 6; ++i)
    lane.Post(
        [&, i]() -> JobQueue::Continuation {
          ran.push_back(i);
          return [&, i] { handed.push_back(i); };
        },
        i >= 3 && i <= 5 ? 7 : 0);  // 3, 4 and 5 are one kind: only 5 runs, in 3's place
  gate.open = true;
  ASSERT_TRUE(lane.WaitIdle(10s));
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 5, 6}));
  EXPECT_EQ(handed, ran);
  EXPECT_FALSE(lane.Busy());
}

TEST(JobQueue, ResultsComeBackOnlyAtTheFramesHandBack) {
  test::TestWorld w;
  JobLane a("a"), b("b");
  std::atomic<int> finished{0};
  std::vector<std::string> handed;
  a.Post([&]() -> JobQueue::Continuation {
    ++finished;
    return [&] { handed.push_back("a"); };
  });
  b.Post([&]() -> JobQueue::Continuation {
    ++finished;
    return [&] { handed.push_back("b"); };
  });
  while (finished < 2) std::this_thread::sleep_for(1ms);
  std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(handed.empty());  // done, but waiting for the main thread
  EXPECT_TRUE(a.Busy());
  w.Step();
  std::sort(handed.begin(), handed.end());
  EXPECT_EQ(handed, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(a.Busy());
  EXPECT_FALSE(b.Busy());
}

TEST(JobQueue, WaitIdleHandsBackOnlyItsOwnLane) {
  JobLane mine("mine"), other("other");
  int mineDone = 0, otherDone = 0;
  other.Post([&]() -> JobQueue::Continuation { return [&] { ++otherDone; }; });
  ASSERT_TRUE(other.WaitIdle(10s));  // the other lane is drained first ...
  ASSERT_EQ(otherDone, 1);
  other.Post([&]() -> JobQueue::Continuation { return [&] { ++otherDone; }; });
  mine.Post([&]() -> JobQueue::Continuation { return [&] { ++mineDone; }; });
  ASSERT_TRUE(mine.WaitIdle(10s));
  EXPECT_EQ(mineDone, 1);
  ASSERT_TRUE(other.WaitIdle(10s));  // ... and keeps its own until asked
  EXPECT_EQ(otherDone, 2);
}

TEST(JobQueue, ALaneGoingAwayWaitsForItsJobsAndDropsTheirResults) {
  std::atomic<int> ran{0};
  bool handedBack = false;
  {
    JobLane lane("closing");
    for (int i = 0; i < 3; ++i)
      lane.Post([&]() -> JobQueue::Continuation {
        std::this_thread::sleep_for(5ms);
        ++ran;
        return [&] { handedBack = true; };
      });
  }
  EXPECT_EQ(ran, 3);
  JobQueue::Main().HandBack();
  EXPECT_FALSE(handedBack);  // its owner is gone: nothing may call back into it
}

TEST(JobQueue, AJobThatThrowsHandsBackAnError) {
  LogCapture log;
  JobLane lane("Saving");
  bool after = false;
  lane.Post([]() -> JobQueue::Continuation { throw std::runtime_error("disk on fire"); });
  lane.Post([&]() -> JobQueue::Continuation { return [&] { after = true; }; });
  ASSERT_TRUE(lane.WaitIdle(10s));
  EXPECT_TRUE(after);  // the lane goes on
  ASSERT_EQ(log.Count("Saving: a background step failed: disk on fire"), 1);
}

}  // namespace
}  // namespace wm
