#pragma once
// The engine's log: diagnostic and error levels, to the console and a log file.
// Tests read what was logged through LogCapture.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace wm {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  static void Write(LogLevel level, std::string_view message);

  template <typename... A>
  static void Debug(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
  template <typename... A>
  static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
  template <typename... A>
  static void Warn(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
  template <typename... A>
  static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

  // Adds a log file (appending; it rotates at a size cap). Returns false when it cannot be opened.
  static bool OpenFile(const std::string& path);
  // Console output at or above `level` (the file always gets everything).
  static void SetConsoleLevel(LogLevel level);
};

struct LogLine {
  LogLevel level;
  std::string text;
};

// Collects every line logged while it lives (main thread).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return m_lines; }
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { m_lines.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> m_lines;
};

}  // namespace wm
