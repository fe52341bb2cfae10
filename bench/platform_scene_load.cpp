// Loading a generated 10,000-object scene file: the whole load (parse, build,
// references, hooks) against parsing the same JSON alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/core/engine.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/json.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/widgets.hpp"

namespace {

// Builds rooms of 100 objects, the room itself plus 99 props, so 10000 gives 100 rooms. A
// remainder is dropped by the integer division: 250 would give 200 objects.
std::string MakeScene(int objects) {
  wm::Json rooms = wm::Json::array();
  int perRoom = 100;
  for (int r = 0; r < objects / perRoom; ++r) {
    wm::Json children = wm::Json::array();
    for (int i = 0; i < perRoom - 1; ++i) {
      // Every third prop, starting with the first, is tagged Interact: 33 of the 99 in a room.
      children.push_back({{"name", "Prop" + std::to_string(i)},
                          {"tag", i % 3 ? "Untagged" : "Interact"},
                          {"position", {i * 0.1, 0, r * 0.1}},
                          {"rotation", {0, i * 3.0, 0}},
                          {"components", {{{"type", "Label"}, {"text", "prop"}, {"fontSize", 12}}}}});
    }
    rooms.push_back({{"name", "Room" + std::to_string(r)}, {"children", children},
                     {"components", {{{"type", "RectLayout"}, {"size", {10, 10}}}}}});
  }
  return wm::Json{{"name", "Big"}, {"objects", rooms}}.dump();
}

struct Files {
  Files() {
    dir = std::filesystem::temp_directory_path() / "wraithmoor-bench-scene";
    std::filesystem::create_directories(dir / "scenes");
    text = MakeScene(10000);
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // benchmark loads it.
    std::ofstream(dir / "scenes" / "Big.json") << text;
    wm::AssetFolder::Set(dir.string());
  }
  ~Files() { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  std::string text;
};

// Built on the first call and shared by both benchmarks, so they work on the same text; the folder
// is removed when the static is destroyed at exit.
Files& TheFiles() {
  static Files f;
  return f;
}

void BM_ParseJsonOnly(benchmark::State& state) {
  const std::string& text = TheFiles().text;
  for (auto _ : state) {
    // The document is destroyed at the end of each iteration, so freeing it counts towards the
    // parse time.
    wm::Json doc = wm::Json::parse(text);
    benchmark::DoNotOptimize(doc);
  }
}

void BM_LoadScene(benchmark::State& state) {
  // Called for its side effects: the scene file must exist and the asset folder be set before
  // LoadScene runs.
  TheFiles();
  wm::World world;
  auto& scenes = world.GetSystem<wm::SceneManager>();
  for (auto _ : state) scenes.LoadScene("Big");  // includes destroying the previous copy
  state.counters["objects"] = 10000;
}

}  // namespace

BENCHMARK(BM_ParseJsonOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
