#pragma once
// The analytics service: events with their time, the run's id and typed
// parameters, user properties and the current screen, appended as JSON lines
// to a folder (events.jsonl, rotated to events.1.jsonl ... when it reaches the
// size cap). Calls only format a line and queue it; a lane of the job queue
// appends, so the frame never waits on the disk.
//
// One line: {"time":"2026-12-24T21:03:05.120Z","run":"r-5f2c...","kind":"event",
//            "name":"hard_mode","params":{"level":{"int":3},"x":{"float":0.5},"who":{"text":"a"}}}
// kinds: "event", "user_property" (params {"value":{"text":...}}), "screen"
// (params {"class":{"text":...}}), "collection" (params {"enabled":{"int":0|1}}).
//
// Limits and quirks:
//  - Lines queued beyond kMaxQueuedLines are dropped (and counted in the log).
//  - Nothing is written while collection is off (the state a new store starts in).
//  - The dependency check answers off the main thread (a lane of the job queue), as a
//    remote service would.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/job_queue.hpp"

namespace wm {

using AnalyticsValue = std::variant<int64_t, double, std::string>;
struct AnalyticsParam {
  std::string name;
  AnalyticsValue value;
};

enum class AnalyticsDependency { Available, UnavailableOther };

struct AnalyticsStoreDef {
  std::string folder;
  size_t maxFileBytes = 1 << 20;  // rotate when events.jsonl reaches this
  int keepFiles = 4;              // events.jsonl plus events.1 .. events.(keepFiles-1)
};

class AnalyticsStore {
 public:
  static constexpr size_t kMaxQueuedLines = 10000;

  explicit AnalyticsStore(AnalyticsStoreDef def);
  ~AnalyticsStore();

  // Checks that the folder can be written; `done` runs off the main thread.
  void CheckDependencies(std::function<void(AnalyticsDependency)> done);
  void SetCollectionEnabled(bool enabled);
  bool CollectionEnabled() const { return m_collect; }

  void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params = {});
  void SetUserProperty(const std::string& name, const std::string& value);
  void SetCurrentScreen(const std::string& screenName, const std::string& screenClass);

  const std::string& RunId() const { return m_runId; }
  const std::string& Folder() const { return m_def.folder; }
  // Waits until every queued line is written (tests, quitting).
  void Flush();

  // The store's files, oldest first.
  static std::vector<std::string> Files(const std::string& folder);
  // Writes every stored line, oldest first, to `outPath` ("-": standard output).
  static bool Export(const std::string& folder, const std::string& outPath, std::string& error);

 private:
  void Enqueue(std::string line);
  void WriteQueued();  // on the writer lane, until the queue is empty
  void Append(const std::string& line);

  AnalyticsStoreDef m_def;
  std::string m_runId;
  std::atomic<bool> m_collect{false};
  std::mutex m_mutex;
  std::deque<std::string> m_lines;
  bool m_posted = false;  // a write job is queued or running on the lane
  size_t m_dropped = 0;
  // Last, so they finish their jobs before the queue they read goes.
  JobLane m_check{"Analytics check"};
  JobLane m_writer{"Analytics"};
};

// The process's analytics service (main thread installs it; null: none).
struct AnalyticsService {
  static void Install(std::unique_ptr<AnalyticsStore> store);
  static AnalyticsStore* Get();
};

}  // namespace wm
