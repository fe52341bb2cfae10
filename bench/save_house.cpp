// Saving a generated house of 2,000 saveables with mixed records (items, doors,
// quest objects, puzzles): the main thread's part of one save (visiting, the
// records, assembly and hand-off), the background part (text, write, flush,
// rename), and the plain way for comparison: the same records put into an
// nlohmann::json, dump(2), written with std::ofstream, all on the main thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/io/data_folder.hpp"
#include "save/json_manager.hpp"
#include "platform/io/file_io.hpp"
#include "save/save_json.hpp"
#include "save/save_load_game_handle.hpp"
#include "save/save_value_text.hpp"

namespace {

constexpr int kSaveables = 2000;

// One saveable; `kind` picks a record shaped like one of the game's.
class BenchSaveable : public wm::Component, public ISaveable {
  WM_COMPONENT(BenchSaveable, wm::Component)
 public:
  int kind = 0;
  int id = 0;
  std::string key;
  std::string GetKey() const override { return key; }
  std::optional<SaveRecord> OnSave() override {
    SaveRecord r;
    const float f = id * 0.37f;
    switch (kind) {
      case 0:  // a pick-up item
        r.Set("position", wm::Vec3{f, 0.9f, -f * 0.5f}).Set("rotation", wm::Vec3{0, f * 3, 90});
        r.Set("isPickUp", id % 3 == 0).Set("isActive", true).Set("layer", 11);
        break;
      case 1:  // a door
        r.Set("isDoorOpen", id % 2 == 0).Set("isLock", id % 5 == 0).Set("angle", f);
        break;
      case 2:  // a quest object
        r.Set("questID", id).Set("isShowHintActive", true).Set("isCompleteQuest", id % 4 == 0);
        r.Set("TimeActive", SaveDateTime{} + std::chrono::seconds(1714572453 + id) + std::chrono::microseconds(id));
        break;
      default:  // a puzzle
        r.Set("isSolved", false).Set("items", SaveList{SaveValue(1), SaveValue(4), SaveValue(id)});
        r.Set("slots", SaveList{SaveValue(wm::Vec3{1, 2, 3}), SaveValue(wm::Vec3{f, f, f})});
    }
    return r;
  }
  void OnLoad() override {}
};
WM_REGISTER_COMPONENT(BenchSaveable) {}

int KindOf(int i) { return i % 20 < 12 ? 0 : i % 20 < 16 ? 1 : i % 20 < 19 ? 2 : 3; }

struct House {
  House() {
    dir = std::filesystem::temp_directory_path() / "wraithmoor-bench-save";
    std::filesystem::remove_all(dir);
    wm::DataFolder::Set(dir.string());
    wm::Log::SetConsoleLevel(wm::LogLevel::Warning);
    world.MakeCurrent();
    world.CreateScene("Startup");
    handle = &world.CreateObject("SaveLoadGameHandle").AddComponent<SaveLoadGameHandle>();
    auto settings = std::make_shared<SerializationSettings>();
    handle->SaveLoadSettings = wm::Asset<SerializationSettings>(settings, "bench");
    world.Frame(0.01f);  // the handle starts
    world.CreateScene("GamePlay");
    for (int room = 0; room < kSaveables / 50; ++room) {
      wm::GameObject& r = world.CreateObject("Room" + std::to_string(room));
      for (int i = 0; i < 50; ++i) {
        int n = room * 50 + i;
        auto& s = world.CreateObject("Prop" + std::to_string(n), &r).AddComponent<BenchSaveable>();
        s.kind = KindOf(n);
        s.id = n;
        s.key = (s.kind == 2 ? "QuestObject_Prop" : "ItemBase_Prop") + std::to_string(n);
      }
    }
  }
  ~House() { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
  wm::World world;
  SaveLoadGameHandle* handle = nullptr;
};

House& TheHouse() {
  static House h;
  return h;
}

// The records as a plain nlohmann::json, floats as the library writes them.
nlohmann::json PlainJson(const SaveRecord& r) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [name, value] : r.Fields()) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, wm::Vec3>) j[name] = {{"x", v.x}, {"y", v.y}, {"z", v.z}};
          else if constexpr (std::is_same_v<T, SaveEnum>) j[name] = v.value;
          else if constexpr (std::is_same_v<T, SaveDateTime>) j[name] = FormatDateTime(v);
          else if constexpr (std::is_same_v<T, SaveList>) {
            nlohmann::json list = nlohmann::json::array();
            for (const SaveValue& e : v) {
              if (auto* vec = std::get_if<wm::Vec3>(&e.Get())) list.push_back({{"x", vec->x}, {"y", vec->y}, {"z", vec->z}});
              else list.push_back(*e.AsInt());
            }
            j[name] = list;
          } else j[name] = v;
        },
        value.Get());
  }
  return j;
}

nlohmann::json PlainHouse(House& house) {
  nlohmann::json doc = nlohmann::json::object();
  for (ISaveable* s : SaveLoadGameHandle::FindSaveables(*house.world.ActiveScene())) {
    std::optional<SaveRecord> r = s->OnSave();
    doc[s->GetKey()] = r ? PlainJson(*r) : nlohmann::json();
  }
  return doc;
}

// The game's save as the main thread sees it: it returns once the write is handed off.
void BM_SaveGame_MainThread(benchmark::State& state) {
  House& house = TheHouse();
  JsonManager& store = JsonManager::Instance();
  for (auto _ : state) {
    house.handle->SaveGame();
    state.PauseTiming();
    store.WaitForPendingFiles(std::chrono::seconds(30));
    state.ResumeTiming();
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(store.SaveFilePath()));
}

// The background part of one save: the text, then write, flush and rename.
void BM_SaveGame_BackgroundWrite(benchmark::State& state) {
  House& house = TheHouse();
  house.handle->SaveGame();
  JsonManager& store = JsonManager::Instance();
  store.WaitForPendingFiles(std::chrono::seconds(30));
  auto doc = store.GetCurrentData();
  const std::string path = (house.dir / "background.json").string();
  for (auto _ : state) {
    std::string error;
    if (!wm::WriteFileAtomic(path, WriteSaveJson(*doc), &error)) state.SkipWithError(error.c_str());
  }
}

// The text alone, for scale.
void BM_SaveGame_TextOnly(benchmark::State& state) {
  auto doc = JsonManager::Instance().GetCurrentData();
  if (!doc) {
    TheHouse().handle->SaveGame();
    doc = JsonManager::Instance().GetCurrentData();
  }
  for (auto _ : state) benchmark::DoNotOptimize(WriteSaveJson(*doc));
}

// The plain way, all on the main thread: records into nlohmann::json, dump(2), ofstream.
void BM_Plain_RecordsDumpWrite(benchmark::State& state) {
  House& house = TheHouse();
  const std::string path = (house.dir / "plain.json").string();
  for (auto _ : state) {
    nlohmann::json doc = PlainHouse(house);
    std::ofstream(path) << doc.dump(2);
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

// Only dump(2) and the ofstream write of an already built nlohmann::json.
void BM_Plain_DumpWriteOnly(benchmark::State& state) {
  House& house = TheHouse();
  const nlohmann::json doc = PlainHouse(house);
  const std::string path = (house.dir / "plain.json").string();
  for (auto _ : state) std::ofstream(path) << doc.dump(2);
}

BENCHMARK(BM_SaveGame_MainThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveGame_BackgroundWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveGame_TextOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain_RecordsDumpWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Plain_DumpWriteOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
