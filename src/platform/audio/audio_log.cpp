/*
 * Hands each audio diagnostic to the installed logger, or prints it to std::cerr when there is
 * none.
 */
#include "platform/audio/audio_log.hpp"

#include <iostream>
#include <utility>

namespace wm {
namespace {

const char* LevelName(AudioLogLevel level) {
  switch (level) {
    case AudioLogLevel::Info: return "info";
    case AudioLogLevel::Warning: return "warning";
    case AudioLogLevel::Error: return "error";
  }
  return "?";
}

// The static is built on first use, so logging from another file's static initialiser still finds
// a constructed, empty logger.
AudioLogger& CurrentLogger() {
  static AudioLogger logger;
  return logger;
}

}  // namespace

void SetAudioLogger(AudioLogger logger) { CurrentLogger() = std::move(logger); }

void LogAudio(AudioLogLevel level, std::string_view message) {
  if (const AudioLogger& logger = CurrentLogger()) {
    logger(level, message);
    return;
  }
  std::cerr << "[audio] " << LevelName(level) << ": " << message << '\n';
}

}  // namespace wm
