#pragma once
// A background thread for the save store's file work, and the queue of the
// continuations it hands back to the main thread. Jobs run one at a time in the
// order posted, so two writes never interleave; a job posted as replaceable
// takes the place of a queued one of the same kind that has not started (the
// last save wins). Continuations run only inside Dispatch, on the caller's
// (main) thread.
//
// The thread exists only while there is work: it is started by Post and ends
// when the queue is empty, so an idle game holds no thread (and a process
// forked while idle, as the tests do, starts its own).
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

class SaveWorker {
 public:
  using Continuation = std::function<void()>;
  using Job = std::function<Continuation()>;  // runs off the main thread; may return no continuation

  SaveWorker() = default;
  ~SaveWorker();  // waits for the queued jobs to finish
  SaveWorker(const SaveWorker&) = delete;
  SaveWorker& operator=(const SaveWorker&) = delete;

  // `kind` 0: always queued; another kind replaces a queued job of that kind.
  void Post(Job job, int kind = 0);
  // Main thread: runs the continuations of finished jobs, in their order.
  void Dispatch();
  // Waits until no job is queued or running (at most `timeout`), then
  // dispatches. False when jobs were still running at the timeout.
  bool WaitIdle(std::chrono::milliseconds timeout);
  // A job is queued or running, or a continuation waits for Dispatch.
  bool Busy() const;

 private:
  struct Entry {
    Job job;
    int kind;
  };
  void Run();

  mutable std::mutex m_mutex;
  std::condition_variable m_idle;  // the thread ran out of work
  std::deque<Entry> m_queue;
  std::vector<Continuation> m_done;
  bool m_working = false;  // the thread is alive: jobs are queued or running
};
