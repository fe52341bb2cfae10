#pragma once
// Opens a web link in the desktop's browser (xdg-open, started without a
// shell). Only http and https links without spaces or control characters are
// opened; anything else is refused and logged. A page shipped with the program
// opens the same way as a file:// link (OpenFile). Headless runs only log.
#include <string>

namespace wm {

struct UrlOpener {
  // Returns whether the opener was started (or, log-only, whether the link was accepted).
  static bool Open(const std::string& url);
  // An existing regular file, as a file:// link to its real path; false (logged) otherwise.
  static bool OpenFile(const std::string& path);
  static void SetLogOnly(bool logOnly);
  static bool IsAcceptable(const std::string& url);
  // "file://" and the path, each byte outside letters, digits and "-._~/" written as %XX.
  static std::string FileLink(const std::string& absolutePath);

 private:
  static bool Start(const std::string& url);
};

}  // namespace wm
