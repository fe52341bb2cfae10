#include "save/save_worker.hpp"

#include <exception>
#include <string>

#include "platform/core/log.hpp"

SaveWorker::~SaveWorker() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void SaveWorker::Post(Job job, int kind) {
  {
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
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
  }
  m_wake.notify_one();
}

void SaveWorker::Run() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
    if (m_queue.empty()) return;  // stopping, and nothing left to do
    Job job = std::move(m_queue.front().job);
    m_queue.pop_front();
    m_running = true;
    lock.unlock();
    Continuation then;
    try {
      then = job();
    } catch (const std::exception& e) {
      then = [what = std::string(e.what())] { wm::Log::Error("Saving: a background file step failed: {}", what); };
    }
    lock.lock();
    if (then) m_done.push_back(std::move(then));
    m_running = false;
    if (m_queue.empty()) m_idle.notify_all();
  }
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
    idle = m_idle.wait_for(lock, timeout, [this] { return m_queue.empty() && !m_running; });
  }
  Dispatch();
  return idle;
}

bool SaveWorker::Busy() const {
  std::lock_guard lock(m_mutex);
  return m_running || !m_queue.empty() || !m_done.empty();
}
