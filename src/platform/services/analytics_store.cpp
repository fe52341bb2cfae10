/*
 * Turns analytics calls into lines of JSON and appends them to a set of rotating files. The
 * calling thread formats a line and Enqueue puts it in m_lines; one job on the m_writer lane
 * drains the queue through WriteQueued and Append. m_mutex guards m_lines, m_dropped and m_posted,
 * which both sides use. Export reads only what is on disk, so lines still queued need a Flush
 * first.
 */
#include "platform/services/analytics_store.hpp"

#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "platform/core/log.hpp"

namespace wm {
namespace fs = std::filesystem;
namespace {

std::string Escape(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 2);
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) out += fmt::format("\\u{:04x}", c);
        else out += char(c);
    }
  }
  return out;
}

std::string NowIso() {
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                     tm.tm_min, tm.tm_sec, ms);
}

// The tag keeps an integer 5 and a float 5 apart for a reader. JSON has no NaN or infinity, so
// those become null.
std::string Value(const AnalyticsValue& v) {
  if (auto* i = std::get_if<int64_t>(&v)) return fmt::format("{{\"int\":{}}}", *i);
  if (auto* d = std::get_if<double>(&v)) return std::isfinite(*d) ? fmt::format("{{\"float\":{}}}", *d) : "{\"float\":null}";
  return "{\"text\":\"" + Escape(std::get<std::string>(v)) + "\"}";
}

std::string FileName(const std::string& folder, int index) {
  return index == 0 ? folder + "/events.jsonl" : fmt::format("{}/events.{}.jsonl", folder, index);
}

}  // namespace

AnalyticsStore::AnalyticsStore(AnalyticsStoreDef def) : m_def(std::move(def)) {
  std::random_device rd;
  m_runId = fmt::format("r-{:08x}{:08x}", rd(), rd());
  std::error_code ec;
  fs::create_directories(m_def.folder, ec);
}

// The lanes wait for their jobs as they go.
AnalyticsStore::~AnalyticsStore() = default;

void AnalyticsStore::CheckDependencies(std::function<void(AnalyticsDependency)> done) {
  std::string folder = m_def.folder;
  // `done` runs on the m_check lane, not on the caller's thread. The folder is copied, so the job
  // uses nothing of the store.
  m_check.Post([folder, done = std::move(done)]() -> JobQueue::Continuation {
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string probe = folder + "/.probe";
    bool ok = bool(std::ofstream(probe) << "ok");
    fs::remove(probe, ec);
    done(ok ? AnalyticsDependency::Available : AnalyticsDependency::UnavailableOther);
    return nullptr;
  });
}

void AnalyticsStore::SetCollectionEnabled(bool enabled) {
  m_collect = enabled;
  // Recorded even when switched off, so an export shows when collection stopped.
  Enqueue(fmt::format(R"({{"time":"{}","run":"{}","kind":"collection","name":"","params":{{"enabled":{{"int":{}}}}}}})",
                      NowIso(), m_runId, enabled ? 1 : 0));
}

void AnalyticsStore::LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
  if (!m_collect) return;
  std::string p;
  // The first parameter opens without a comma. An integer parameter level of 3 gives
  // "level":{"int":3}, and the format string below adds the outer braces.
  for (const auto& param : params) p += (p.empty() ? "\"" : ",\"") + Escape(param.name) + "\":" + Value(param.value);
  Enqueue(fmt::format(R"({{"time":"{}","run":"{}","kind":"event","name":"{}","params":{{{}}}}})", NowIso(), m_runId,
                      Escape(name), p));
}

void AnalyticsStore::SetUserProperty(const std::string& name, const std::string& value) {
  if (!m_collect) return;
  Enqueue(fmt::format(R"({{"time":"{}","run":"{}","kind":"user_property","name":"{}","params":{{"value":{}}}}})", NowIso(),
                      m_runId, Escape(name), Value(value)));
}

void AnalyticsStore::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
  if (!m_collect) return;
  Enqueue(fmt::format(R"({{"time":"{}","run":"{}","kind":"screen","name":"{}","params":{{"class":{}}}}})", NowIso(), m_runId,
                      Escape(screenName), Value(screenClass)));
}

void AnalyticsStore::Enqueue(std::string line) {
  {
    std::lock_guard lock(m_mutex);
    // A full queue loses the new line and keeps the older ones; WriteQueued reports the count.
    if (m_lines.size() >= kMaxQueuedLines) {
      ++m_dropped;
      return;
    }
    m_lines.push_back(std::move(line));
    // m_posted stays true until WriteQueued finds the queue empty, and it is cleared under the
    // same lock as that test. A line therefore either reaches the running job or posts a new one.
    if (m_posted) return;  // the running job picks it up
    m_posted = true;
  }
  m_writer.Post([this]() -> JobQueue::Continuation {
    WriteQueued();
    return nullptr;
  });
}

void AnalyticsStore::Flush() { m_writer.WaitIdle(); }

void AnalyticsStore::WriteQueued() {
  for (;;) {
    std::deque<std::string> batch;
    size_t dropped;
    {
      std::lock_guard lock(m_mutex);
      if (m_lines.empty()) {
        m_posted = false;
        return;
      }
      // Taking the whole queue at once keeps file writing outside the lock, so callers do not wait
      // for the disk.
      batch.swap(m_lines);
      dropped = std::exchange(m_dropped, 0);
    }
    if (dropped) Log::Warn("Analytics: {} line(s) dropped, the writer fell behind", dropped);
    for (const auto& line : batch) Append(line);
  }
}

void AnalyticsStore::Append(const std::string& line) {
  std::string path = FileName(m_def.folder, 0);
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  // The 1 is the newline. With a limit of 100 and 90 bytes on disk, a line of 9 still fits and one
  // of 10 rotates. An empty file takes a line of any length, and a missing file skips rotation.
  if (!ec && size + line.size() + 1 > m_def.maxFileBytes && size > 0) {
    // Rotate: the oldest goes, every other moves up one.
    fs::remove(FileName(m_def.folder, m_def.keepFiles - 1), ec);
    // Goes from old to new so that each target name is already free. With keepFiles at 3, file 2
    // is removed, then 1 becomes 2 and 0 becomes 1.
    for (int i = m_def.keepFiles - 2; i >= 0; --i) fs::rename(FileName(m_def.folder, i), FileName(m_def.folder, i + 1), ec);
  }
  std::ofstream out(path, std::ios::app);
  out << line << '\n';
  if (!out) Log::Error("Analytics: cannot write {}", path);
}

std::vector<std::string> AnalyticsStore::Files(const std::string& folder) {
  std::vector<std::string> files;
  // Higher numbers are older, so counting down lists the lines in the order they were written.
  // Gaps in the numbering are skipped.
  for (int i = 64; i >= 0; --i)
    if (fs::exists(FileName(folder, i))) files.push_back(FileName(folder, i));
  return files;
}

bool AnalyticsStore::Export(const std::string& folder, const std::string& outPath, std::string& error) {
  std::ofstream file;
  std::ostream* out = &std::cout;
  if (outPath != "-") {
    file.open(outPath, std::ios::trunc);
    if (!file) {
      error = "cannot write " + outPath;
      return false;
    }
    out = &file;
  }
  for (const auto& f : Files(folder)) {
    std::ifstream in(f);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) *out << line << '\n';
  }
  // Flushed before the test, so that a failure to write buffered data is noticed too.
  out->flush();
  if (!*out) {
    error = "cannot write " + outPath;
    return false;
  }
  return true;
}

namespace {
std::unique_ptr<AnalyticsStore>& Installed() {
  static std::unique_ptr<AnalyticsStore> store;
  return store;
}
}  // namespace

// Replacing the store destroys the previous one, so a pointer obtained from Get must not be kept
// across an Install. Get gives null while none is installed.
void AnalyticsService::Install(std::unique_ptr<AnalyticsStore> store) { Installed() = std::move(store); }
AnalyticsStore* AnalyticsService::Get() { return Installed().get(); }

}  // namespace wm
