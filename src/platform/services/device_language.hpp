#pragma once
// The device's language as a lower-case ISO 639 code ("en", "fr", "ja", "vi"),
// from the locale variables (LC_ALL, LC_MESSAGES, LANG, in that order); "en"
// when none names one ("C" and "POSIX" included).
#include <string>

namespace wm {

std::string DeviceLanguageCode();

}  // namespace wm
