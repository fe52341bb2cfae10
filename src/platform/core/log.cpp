/*
 * Sends each message to one shared spdlog logger, then copies it to every registered capture. The
 * logger starts with a stderr sink; opening a log file appends another sink, so earlier messages
 * are not in that file. Captures register by address while they live and receive lines whatever
 * the console level is.
 */
#include "platform/core/log.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace wm {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::vector<LogCapture*> captures;
  LogState() {
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_level(spdlog::level::info);
    logger = std::make_shared<spdlog::logger>("app", console);
    // The logger passes debug lines on so that each sink can filter by its own level.
    logger->set_level(spdlog::level::debug);
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    logger->flush_on(spdlog::level::warn);
  }
};

// Built on first use, so static initialisers that log, such as type registration, find it ready.
LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  // The text goes in as an argument because braces in it would otherwise be parsed as a format
  // string.
  s.logger->log(ToSpd(level), "{}", message);
  for (LogCapture* c : s.captures) c->m_lines.push_back({level, std::string(message)});
}

bool Log::OpenFile(const std::string& path) {
  try {
    // A run that logs an error every frame must not fill the disk: the file rotates at 5 MB,
    // keeping the last three (name.1.log ...).
    constexpr size_t kMaxFileBytes = 5 * 1024 * 1024;
    constexpr size_t kKeptFiles = 3;
    auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kMaxFileBytes, kKeptFiles);
    file->set_level(spdlog::level::debug);
    State().logger->sinks().push_back(file);
    return true;
  } catch (const spdlog::spdlog_ex&) {
    return false;
  }
}

// The console sink is at the front because the constructor installs it first and OpenFile only
// appends.
void Log::SetConsoleLevel(LogLevel level) { State().logger->sinks().front()->set_level(ToSpd(level)); }

LogCapture::LogCapture() { State().captures.push_back(this); }
LogCapture::~LogCapture() {
  auto& c = State().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts matching lines, not occurrences: a line holding the text twice adds one.
int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& l) {
    return l.text.find(text) != std::string::npos;
  }));
}

}  // namespace wm
