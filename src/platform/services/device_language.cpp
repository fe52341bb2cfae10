/*
 * Takes the leading letters of the first usable locale variable, lower-cased: "pt_BR.UTF-8" gives
 * "pt".
 */
#include "platform/services/device_language.hpp"

#include <cctype>
#include <cstdlib>

namespace wm {

std::string DeviceLanguageCode() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string code;
    for (const char* c = value; *c && std::isalpha(static_cast<unsigned char>(*c)); ++c)
      code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    // "C.UTF-8" gives "c" here, so the next variable is tried.
    if (code.empty() || code == "c" || code == "posix") continue;
    return code;
  }
  return "en";
}

}  // namespace wm
