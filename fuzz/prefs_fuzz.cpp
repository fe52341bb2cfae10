// The preferences file: whatever is on disk loads without a fault, and what the store then writes
// loads back cleanly (no null, nothing out of range, not one warning).
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz_common.hpp"
#include "platform/io/preferences.hpp"

namespace {
std::filesystem::path Folder() {
  static const std::filesystem::path folder = "/dev/shm/wm-prefs-fuzz-" + std::to_string(::getpid());
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wm::fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);  // damaged files are kept aside: start clean
  std::filesystem::create_directories(Folder());
  const std::string file = (Folder() / "prefs.json").string();
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    wm::PreferenceStore store(file);
    store.SetInt("GameMode", 3);
    store.SetFloat("Sensitivity", 0.5f);
    if (!store.Save()) __builtin_trap();
  }
  wm::LogCapture log;
  wm::PreferenceStore again(file);
  if (!log.Lines().empty() || again.GetInt("GameMode") != 3) __builtin_trap();
  return 0;
}
