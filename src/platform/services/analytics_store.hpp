#pragma once
// The analytics service: events with their time, the run's id and typed
// parameters, user properties and the current screen, appended as JSON lines
// to a folder (events.jsonl, rotated to events.1.jsonl ... when it reaches the
// size cap). Calls only format a line and queue it; a writer thread appends, so
// the frame never waits on the disk.
//
// One line: {"time":"2026-12-24T21:03:05.120Z","run":"r-5f2c...","kind":"event",
//            "name":"hard_mode","params":{"level":{"int":3},"x":{"float":0.5},"who":{"text":"a"}}}
// kinds: "event", "user_property" (params {"value":{"text":...}}), "screen"
// (params {"class":{"text":...}}), "collection" (params {"enabled":{"int":0|1}}).
//
// Limits and quirks:
//  - Lines queued beyond kMaxQueuedLines are dropped (and counted in the log).
//  - Nothing is written while collection is off (the state a new store starts in).
//  - The dependency check answers on a worker thread, as a remote service would.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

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

  // Checks that the folder can be written; `done` runs on a worker thread.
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
  void WriterLoop();
  void Append(const std::string& line);

  AnalyticsStoreDef m_def;
  std::string m_runId;
  std::atomic<bool> m_collect{false};
  std::mutex m_mutex;
  std::condition_variable m_cv, m_idle;
  std::deque<std::string> m_lines;
  bool m_writing = false, m_stop = false;
  size_t m_dropped = 0;
  std::thread m_writer;
  std::thread m_check;
};

// The process's analytics service (main thread installs it; null: none).
struct AnalyticsService {
  static void Install(std::unique_ptr<AnalyticsStore> store);
  static AnalyticsStore* Get();
};

}  // namespace wm
