#pragma once
// The desktop device (OpenAL Soft). Use CreateAudioBackend rather than this directly.
// One such backend per process at a time: it makes its context the current one.
#include <memory>

#include "platform/audio/audio_backend.hpp"

namespace wm {

// Opens the default device; null when none opens. With `quiet`, the device libraries'
// complaints while probing are kept off the console (Auto treats "no device" as normal).
std::unique_ptr<AudioBackend> OpenOpenALBackend(bool quiet);

}  // namespace wm
