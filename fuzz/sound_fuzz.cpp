// Sound files: whatever bytes a clip file holds, the structure check and the decoder give a clip
// or a reason, never a fault; a clip they accept has whole frames of a supported shape.
#include <unistd.h>

#include <fstream>

#include "fuzz_common.hpp"
#include "platform/audio/audio_clip.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wm::fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = "/dev/shm/wm-sound-fuzz-" + std::to_string(::getpid()) + ".wav";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  std::string why;
  wm::ClipRef clip = wm::LoadAudioClip(file, why);
  if (clip && (clip->FrameCount() <= 0 || (clip->Channels() != 1 && clip->Channels() != 2) || clip->SampleRate() <= 0))
    __builtin_trap();
  return 0;
}
