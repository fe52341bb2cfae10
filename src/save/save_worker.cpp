/*
 * Runs posted jobs on a detached thread and passes their continuations to the thread that calls
 * Dispatch. Post, Run and Dispatch share the queue, the finished list and m_working under one
 * mutex, while jobs and continuations run with it released, so either may call Post.
 */
#include "save/save_worker.hpp"

#include <exception>
#include <string>
#include <thread>

#include "platform/core/log.hpp"

SaveWorker::~SaveWorker() {
  std::unique_lock lock(m_mutex);
  // Continuations still waiting for Dispatch at this point are dropped unrun.
  m_idle.wait(lock, [this] { return !m_working; });
}

void SaveWorker::Post(Job job, int kind) {
  std::lock_guard lock(m_mutex);
  bool replaced = false;
  if (kind != 0)
    for (Entry& e : m_queue)
      if (e.kind == kind) {
        e.job = std::move(job);
        replaced = true;
        break;
      }
  if (!replaced) m_queue.push_back(Entry{std::move(job), kind});
  if (!m_working) {
    // Set before the thread starts, so the next Post does not start a second one.
    m_working = true;
    // Detached: it touches nothing of ours after it said it is done (under the lock).
    std::thread([this] { Run(); }).detach();
  }
}

void SaveWorker::Run() {
  std::unique_lock lock(m_mutex);
  while (!m_queue.empty()) {
    Job job = std::move(m_queue.front().job);
    m_queue.pop_front();
    lock.unlock();
    Continuation then;
    try {
      then = job();
    } catch (const std::exception& e) {
      then = [what = std::string(e.what())] { wm::Log::Error("Saving: a background file step failed: {}", what); };
    }
    // Frees what the job captured before the lock is taken again.
    job = nullptr;
    lock.lock();
    if (then) m_done.push_back(std::move(then));
  }
  m_working = false;
  m_idle.notify_all();
}

void SaveWorker::Dispatch() {
  std::vector<Continuation> done;
  {
    std::lock_guard lock(m_mutex);
    done.swap(m_done);
  }
  for (auto& then : done) then();
}

bool SaveWorker::WaitIdle(std::chrono::milliseconds timeout) {
  bool idle;
  {
    std::unique_lock lock(m_mutex);
    idle = m_idle.wait_for(lock, timeout, [this] { return !m_working; });
  }
  // Runs after a timeout too, so jobs that did finish are not held back.
  Dispatch();
  return idle;
}

bool SaveWorker::Busy() const {
  std::lock_guard lock(m_mutex);
  return m_working || !m_done.empty();
}
