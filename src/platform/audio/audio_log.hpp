#pragma once
// Where the audio layer's diagnostics go. Defaults to std::cerr; the project-wide logger
// plugs in here once at start-up. Set it before any audio work starts (not thread-safe).
#include <functional>
#include <string_view>

namespace wm {

enum class AudioLogLevel { Info, Warning, Error };

using AudioLogger = std::function<void(AudioLogLevel, std::string_view message)>;

// An empty logger restores the default (std::cerr).
void SetAudioLogger(AudioLogger logger);
void LogAudio(AudioLogLevel level, std::string_view message);

}  // namespace wm
