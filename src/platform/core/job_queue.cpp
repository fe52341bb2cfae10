#include "platform/core/job_queue.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/log.hpp"

namespace wm {

// Finished continuations wait here, tagged with their lane, until the hand-back.
struct JobQueue::Shared {
  std::mutex mutex;
  struct Done {
    const JobLane::State* lane;
    Continuation then;
  };
  std::vector<Done> done;
};

struct JobLane::State {
  std::string name;
  std::shared_ptr<JobQueue::Shared> queue;
  mutable std::mutex mutex;
  std::condition_variable idle;  // the lane ran dry
  struct Entry {
    JobQueue::Job job;
    int kind;
  };
  std::deque<Entry> jobs;
  bool working = false;  // a thread is alive: jobs are queued or running
};

namespace {

// Runs a lane's jobs until none is left. The thread keeps the lane's state alive, and says
// it is done under the lane's lock, after which it touches nothing.
void RunLane(std::shared_ptr<JobLane::State> lane) {
  std::unique_lock lock(lane->mutex);
  while (!lane->jobs.empty()) {
    JobQueue::Job job = std::move(lane->jobs.front().job);
    lane->jobs.pop_front();
    lock.unlock();
    JobQueue::Continuation then;
    try {
      then = job();
    } catch (const std::exception& e) {
      then = [name = lane->name, what = std::string(e.what())] {
        Log::Error("{}: a background step failed: {}", name, what);
      };
    }
    job = nullptr;
    if (then) {
      std::lock_guard doneLock(lane->queue->mutex);
      lane->queue->done.push_back({lane.get(), std::move(then)});
    }
    lock.lock();
  }
  lane->working = false;
  lane->idle.notify_all();
}

// Takes the continuations of `lane` (all lanes when null) out of the shared list, in order.
std::vector<JobQueue::Continuation> Take(JobQueue::Shared& shared, const JobLane::State* lane) {
  std::vector<JobQueue::Continuation> out;
  std::lock_guard lock(shared.mutex);
  auto keep = shared.done.begin();
  for (auto& d : shared.done) {
    if (!lane || d.lane == lane) out.push_back(std::move(d.then));
    else *keep++ = std::move(d);
  }
  shared.done.erase(keep, shared.done.end());
  return out;
}

}  // namespace

JobQueue::JobQueue() : m_shared(std::make_shared<Shared>()) {}

JobQueue& JobQueue::Main() {
  static JobQueue queue;
  return queue;
}

void JobQueue::HandBack() {
  for (auto& then : Take(*m_shared, nullptr)) then();
}

JobLane::JobLane(std::string name, JobQueue& queue) : m_state(std::make_shared<State>()) {
  m_state->name = std::move(name);
  m_state->queue = queue.m_shared;
}

JobLane::~JobLane() {
  {
    std::unique_lock lock(m_state->mutex);
    m_state->idle.wait(lock, [this] { return !m_state->working; });
  }
  Take(*m_state->queue, m_state.get());
}

void JobLane::Post(JobQueue::Job job, int kind) {
  std::lock_guard lock(m_state->mutex);
  auto& jobs = m_state->jobs;
  auto same = kind == 0 ? jobs.end() : std::find_if(jobs.begin(), jobs.end(), [&](auto& e) { return e.kind == kind; });
  if (same != jobs.end()) same->job = std::move(job);
  else jobs.push_back({std::move(job), kind});
  if (!m_state->working) {
    m_state->working = true;
    std::thread(RunLane, m_state).detach();
  }
}

bool JobLane::WaitIdle(std::chrono::milliseconds timeout) {
  bool idle;
  {
    std::unique_lock lock(m_state->mutex);
    idle = m_state->idle.wait_for(lock, timeout, [this] { return !m_state->working; });
  }
  for (auto& then : Take(*m_state->queue, m_state.get())) then();
  return idle;
}

bool JobLane::Busy() const {
  {
    std::lock_guard lock(m_state->mutex);
    if (m_state->working) return true;
  }
  std::lock_guard lock(m_state->queue->mutex);
  return std::any_of(m_state->queue->done.begin(), m_state->queue->done.end(),
                     [this](auto& d) { return d.lane == m_state.get(); });
}

const std::string& JobLane::Name() const { return m_state->name; }

}  // namespace wm
