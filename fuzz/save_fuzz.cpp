// The save file: any text reads into a document or is refused with a line and column; a document
// that was read writes out text that reads back to the same text.
#include "fuzz_common.hpp"
#include "save/save_json.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wm::fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SaveDocument document;
  std::string error;
  if (!ReadSaveJson(wm::fuzz::Text(data, size), document, error)) return 0;
  const std::string written = WriteSaveJson(document);
  SaveDocument again;
  if (!ReadSaveJson(written, again, error)) __builtin_trap();
  if (WriteSaveJson(again) != written) __builtin_trap();
  return 0;
}
