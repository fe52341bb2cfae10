#pragma once
// Opens a web link in the desktop's browser (xdg-open, started without a
// shell). Only http and https links without spaces or control characters are
// opened; anything else is refused and logged. Headless runs only log.
#include <string>

namespace wm {

struct UrlOpener {
  // Returns whether the opener was started (or, log-only, whether the link was accepted).
  static bool Open(const std::string& url);
  static void SetLogOnly(bool logOnly);
  static bool IsAcceptable(const std::string& url);
};

}  // namespace wm
