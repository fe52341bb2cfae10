// Scripted input: any text parses or is refused with a line number; a parsed script runs its
// first second of commands against an empty world.
#include "fuzz_common.hpp"
#include "platform/app/scripted_input.hpp"
#include "platform/core/world.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wm::fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static wm::World world(1);
  wm::ScriptedInput script(world);
  script.AddCommand("load", [](const std::vector<std::string>& a) { return a.size() == 1; });
  std::string error;
  if (script.Load(wm::fuzz::Text(data, size), error)) script.OnInput();
  return 0;
}
