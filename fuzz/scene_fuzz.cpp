// Scene and prefab files: any text either builds a scene that then runs a frame, or stops with a
// ContentError. Prefabs named by the input come from the project's assets.
#include "fuzz_common.hpp"
#include "platform/core/content_error.hpp"
#include "platform/core/world.hpp"
#include "platform/scene/scene_manager.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wm::fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wm::World world(1);
  world.GetTime().fixedDeltaTime = 0.02f;
  auto& scenes = world.GetSystem<wm::SceneManager>();
  scenes.SetDeterministic(true);
  try {
    scenes.LoadSceneFromJson("Fuzz", wm::fuzz::Text(data, size), "fuzz.json");
    world.Frame(0.02f);
    world.Frame(0.02f);
  } catch (const wm::ContentError&) {
  }
  return 0;
}
