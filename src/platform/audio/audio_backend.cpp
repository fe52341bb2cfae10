/*
 * Turns a backend choice into a running audio device, either the OpenAL one or the simulated one.
 */
#include "platform/audio/audio_backend.hpp"

#include "platform/audio/audio_log.hpp"
#include "platform/audio/openal_backend.hpp"
#include "platform/audio/simulated_backend.hpp"

namespace wm {

const char* BackendKindName(BackendKind kind) {
  switch (kind) {
    case BackendKind::Auto: return "auto";
    case BackendKind::OpenAL: return "openal";
    case BackendKind::Simulated: return "simulated";
  }
  // Reached only when a number outside the enum was cast to BackendKind, since each named kind
  // returns above.
  return "?";
}

std::unique_ptr<AudioBackend> CreateAudioBackend(BackendKind kind) {
  switch (kind) {
    case BackendKind::Simulated:
      return std::make_unique<SimulatedBackend>();
    case BackendKind::OpenAL: {
      auto backend = OpenOpenALBackend(/*quiet=*/false);
      if (!backend) LogAudio(AudioLogLevel::Error, "no audio device could be opened");
      return backend;
    }
    case BackendKind::Auto:
      if (auto backend = OpenOpenALBackend(/*quiet=*/true)) return backend;
      LogAudio(AudioLogLevel::Info, "no audio device; playback is simulated");
      return std::make_unique<SimulatedBackend>();
  }
  // As in BackendKindName, only a value outside the enum gets here, and the caller then receives
  // null.
  return nullptr;
}

}  // namespace wm
