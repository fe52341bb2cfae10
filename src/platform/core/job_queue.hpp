#pragma once
// The one way to work off the main thread: jobs posted to serial lanes, their results handed
// back on the main thread at one point of the frame.
//
// A lane runs its jobs one at a time in the order posted (two writes of one file never
// interleave); lanes run side by side. A job posted with a nonzero `kind` takes the place of
// a queued job of that kind that has not started (the last save wins). A job may return a
// continuation: continuations run only on the main thread, inside JobQueue::HandBack(),
// which the world calls once a frame after the fixed steps and before the first-frame hooks
// and per-frame steps ("hand-back"), in the order their jobs finished. A job that throws
// hands back a logged error instead.
//
// A lane's thread exists only while the lane has work: it starts with a post and ends when
// the lane runs dry, so an idle game holds no thread (and a process forked while idle, as
// the save tests do, starts its own).
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace wm {

class JobQueue {
 public:
  using Continuation = std::function<void()>;
  using Job = std::function<Continuation()>;  // runs off the main thread

  // The process's queue.
  static JobQueue& Main();
  // Main thread: the continuations of every finished job, in finishing order.
  void HandBack();

  struct Shared;

 private:
  friend class JobLane;
  JobQueue();
  std::shared_ptr<Shared> m_shared;
};

class JobLane {
 public:
  explicit JobLane(std::string name, JobQueue& queue = JobQueue::Main());
  // Waits for the lane's queued and running jobs; continuations not yet handed back are dropped.
  ~JobLane();
  JobLane(const JobLane&) = delete;
  JobLane& operator=(const JobLane&) = delete;

  void Post(JobQueue::Job job, int kind = 0);
  // Waits until the lane has no job queued or running (at most `timeout`), then hands back the
  // lane's own continuations at once. False when a job was still running at the timeout.
  bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::hours(24));
  // A job is queued or running, or a continuation waits for the hand-back.
  bool Busy() const;
  const std::string& Name() const;

  struct State;

 private:
  std::shared_ptr<State> m_state;
};

}  // namespace wm
