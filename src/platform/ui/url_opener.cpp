/*
 * Checks a link or turns a file path into one, then hands it to xdg-open. Open and OpenFile each
 * apply their own test before both meet in Start, which only logs while the log-only flag is set.
 */
#include "platform/ui/url_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <filesystem>

#include "platform/core/job_queue.hpp"
#include "platform/core/log.hpp"

extern char** environ;

namespace wm {
namespace {
bool g_logOnly = true;  // until a window says otherwise
}

void UrlOpener::SetLogOnly(bool logOnly) { g_logOnly = logOnly; }

bool UrlOpener::IsAcceptable(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
  // Unsigned, so UTF-8 bytes from 0x80 up don't turn negative and fail the test.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

std::string UrlOpener::FileLink(const std::string& absolutePath) {
  static const char* hex = "0123456789ABCDEF";
  std::string link = "file://";
  for (unsigned char c : absolutePath) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      link += char(c);
    } else {
      link += '%';
      // High four bits first: a space, 0x20, becomes "%20".
      link += hex[c >> 4];
      link += hex[c & 15];
    }
  }
  return link;
}

bool UrlOpener::Open(const std::string& url) {
  if (!IsAcceptable(url)) {
    Log::Warn("Link refused (not an http or https address): {}", url);
    return false;
  }
  return Start(url);
}

bool UrlOpener::OpenFile(const std::string& path) {
  std::error_code error;
  // Resolves symbolic links and relative parts, and reports a missing path through `error` instead
  // of throwing.
  const std::filesystem::path real = std::filesystem::canonical(path, error);
  if (error || !std::filesystem::is_regular_file(real, error)) {
    Log::Error("Cannot open {}: there is no such file", path);
    return false;
  }
  return Start(FileLink(real.string()));
}

bool UrlOpener::Start(const std::string& url) {
  if (g_logOnly) {
    Log::Info("Open link: {}", url);
    return true;
  }
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    Log::Error("Cannot start xdg-open for {}", url);
    return false;
  }
  Log::Info("Opening {} in the browser", url);
  // Reaped off the frame; a quit waits for xdg-open, which ends once it has handed the link on.
  static JobLane reaper("Opening links");
  // Captures the pid by value, since the job may run after Start has returned.
  reaper.Post([pid]() -> JobQueue::Continuation {
    waitpid(pid, nullptr, 0);
    return nullptr;
  });
  return true;
}

}  // namespace wm
