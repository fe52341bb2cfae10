// The interactive layer's per-frame and per-action costs in a house of 200 items, 30 doors
// and 50 props (the real prefabs): the player's interaction ray (the same query, filter and
// signals as the player's own step), gathering what the renderer draws with its 200 outline
// highlights, one use (a pick-up with its quest activation, and the drop back), and one door's
// carve (a frame in which its obstacle starts or stops carving, then the path query that applies
// it, against the same without a carve).
//
// Run: build/release/world_interaction --benchmark_min_time=0.2 --benchmark_repetitions=3
//   --benchmark_report_aggregates_only=true
// Measured 2026-12-24 on the shared 15-core machine under load (Release; medians of 3): ray
// 2.2 us, draw list with 200 outlines 153 us (762 shapes), use + quest activation + drop 50 us,
// idle frame + path query 61.7 us, the same with a door's carve 89.7 us (the carve about 28 us).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "audio/audio_manager.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/core/engine.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/json.hpp"
#include "platform/io/preferences.hpp"
#include "platform/nav/components/navigation.hpp"
#include "platform/nav/nav_path.hpp"
#include "platform/physics/components/physics.hpp"
#include "platform/render/render_list.hpp"
#include "platform/scene/scene_manager.hpp"
#include "player/item_name.hpp"
#include "player/player_controller.hpp"
#include "quests/quest_manager.hpp"
#include "world/doors/door_controller.hpp"
#include "world/items/item_base.hpp"

namespace {

constexpr int kItems = 200, kDoors = 30, kProps = 50;
constexpr float kFrame = 1.0f / 90;

std::string HouseScene() {
  using wm::Json;
  Json objects = Json::array();
  objects.push_back({{"name", "Floor"}, {"position", {0, -0.5, 0}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {60, 1, 60}}, {"navigationStatic", true}}}}});
  Json items = Json::array();
  for (int i = 0; i < kItems; ++i)
    items.push_back({{"prefab", i % 2 ? "Prefabs/Items/Hammer" : "Prefabs/Items/Key"}, {"name", "Item" + std::to_string(i)},
                     {"position", {-20 + (i % 20) * 2.0, 0.05, -20 + (i / 20) * 2.0}},
                     {"overrides", {{".", {{i % 2 ? "HammerItem" : "KeyItem", {{"questID", 1 + i % 9}}}}}}}});
  objects.push_back({{"name", "Items"}, {"children", items}});
  Json doors = Json::array();
  for (int i = 0; i < kDoors; ++i)
    doors.push_back({{"prefab", "Prefabs/Door"}, {"name", "Door" + std::to_string(i)},
                     {"position", {-24 + (i % 10) * 5.0, 0, 4 + (i / 10) * 5.0}}});
  objects.push_back({{"name", "Doors"}, {"children", doors}});
  Json props = Json::array();
  for (int i = 0; i < kProps; ++i)
    props.push_back({{"prefab", i % 2 ? "Prefabs/Props/Lamp" : "Prefabs/Props/GlassCabinet"}, {"name", "Prop" + std::to_string(i)},
                     {"position", {-24 + (i % 25) * 2.0, i % 2 ? 3.0 : 0.65, 22 + (i / 25) * 2.0}}});
  objects.push_back({{"name", "Props"}, {"children", props}});
  objects.push_back({{"prefab", "Prefabs/UI/GameUI"}, {"name", "GameUI"}});
  objects.push_back({{"name", "Quests"}, {"components", {{{"type", "QuestManager"}, {"data", "ScriptableObject/HintsData"}}}}});
  // The player stands 1.3 m south of Item0, looking down at it.
  objects.push_back({{"prefab", "Prefabs/Player"}, {"name", "PLAYER"}, {"position", {-20, 1.0, -21.3}}});
  return Json{{"name", "GamePlay"}, {"settings", {{"navigation", {{"agentRadius", 0.4}, {"cellSize", 0.2}}}}}, {"objects", objects}}.dump();
}

struct House {
  House() {
    wm::AssetFolder::Set(std::string(WM_SOURCE_DIR) + "/assets");
    wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
    wm::Preferences::Install(&prefs);
    world.GetTime().fixedDeltaTime = 0.02f;
    world.GetSystem<wm::SceneManager>().LoadSceneFromJson("GamePlay", HouseScene(), "bench.json");
    player = world.FindObjectOfType<PlayerController>();
    for (int i = 0; i < 10; ++i) world.Frame(kFrame);
    // Look down at the first item so the ray finds it.
    player->GetTransform().SetLocalRotation(wm::Quat::Euler(0, 0, 0));
    wm::Transform& cam = player->CameraMain()->GetTransform();
    cam.SetLocalRotation(wm::Quat::Euler(0, 0, 0));
    wm::Vec3 to = world.ActiveScene()->Find("Items/Item0/Model")->GetTransform().Position() - cam.Position();
    cam.SetLocalRotation(wm::Quat::Euler(std::atan2(-to.y, to.z) * wm::kRadToDeg, 0, 0));
  }
  wm::PreferenceStore prefs{""};
  wm::World world;
  PlayerController* player = nullptr;
};

wm::GameObject* CastLikeThePlayer(PlayerController& player);

House& TheHouse() {
  static House h;
  static bool warm = (CastLikeThePlayer(*h.player), true);  // the first query also brings the physics world up to date
  (void)warm;
  return h;
}

// The player's per-frame ray, as its own step casts it.
wm::GameObject* CastLikeThePlayer(PlayerController& player) {
  wm::Ray ray = player.CameraMain()->ViewportPointToRay({0.5f, 0.5f});
  std::array<wm::Physics::RaycastHit, 4> hits;
  const int count = wm::Physics::RaycastAll(ray.origin, ray.direction, player.interactRange,
                                            static_cast<wm::LayerMask>(player.layerMask), hits);
  wm::GameObject* aimed = nullptr;
  for (int i = 0; i < count && !aimed; ++i) {
    wm::GameObject& o = hits[size_t(i)].collider->GetGameObject();
    if (&o != &player.GetGameObject() && !o.IsDescendantOf(player.GetGameObject())) aimed = &o;
  }
  PlayerController::OnRaycastItem.Raise(aimed ? aimed->Tag() : "");
  if (aimed)
    if (const ItemName* name = aimed->GetComponent<ItemName>()) PlayerController::OnShowItemName.Raise(name->LocalisedName());
  return aimed;
}

void BM_InteractionRay(benchmark::State& state) {
  House& h = TheHouse();
  wm::GameObject* aimed = nullptr;
  for (auto _ : state) benchmark::DoNotOptimize(aimed = CastLikeThePlayer(*h.player));
  if (!aimed || !aimed->GetComponentInParent<ItemBase>()) state.SkipWithError("the ray found no item");
}

void BM_RenderListWithOutlines(benchmark::State& state) {
  House& h = TheHouse();
  wm::RenderList list;
  for (auto _ : state) list.Gather(h.world, h.player->CameraMain()->GetTransform().Position());
  state.counters["shapes"] = double(list.shapes.size());
  state.counters["outlines"] = double(list.outlines.size());
}

void BM_UseWithQuestActivationAndDropBack(benchmark::State& state) {
  House& h = TheHouse();
  // What the ray found before the first use (the benchmark runs this function several times).
  static wm::GameObject* aimed = CastLikeThePlayer(*h.player);
  if (!aimed) return state.SkipWithError("the ray found nothing");
  ItemBase* item = aimed->GetComponentInParent<ItemBase>();
  if (!item) return state.SkipWithError(("the ray found " + aimed->Path() + ", not an item").c_str());
  wm::Transform& hold = h.player->CameraMain()->GetGameObject().Child(0)->GetTransform();
  // Dropped back where it lay, and held still again between uses.
  static wm::Transform& drop = h.world.CreateObject("Back").GetTransform();
  static const bool placed = (drop.SetPosition(item->GetTransform().Position()), true);
  (void)placed;
  for (auto _ : state) {
    state.PauseTiming();
    for (QuestObject* q : h.world.FindObjectsOfType<QuestObject>(true)) q->isShowHintActive = false;  // a first use again
    item->rigid->SetKinematic(true);
    state.ResumeTiming();
    wm::GameObject* carried = item->Use(nullptr, &hold, &h.player->GetTransform());
    QuestManager::ActivateOnUse(*aimed);
    item->Drop(&drop);
    benchmark::DoNotOptimize(carried);
  }
}

// Carves are applied before the next navigation query, so each iteration ends with one.
void PathAcrossTheDoors(benchmark::State& state) {
  wm::NavPath path;
  if (!wm::Navigation::CalculatePath({-24, 0, 0}, {20, 0, 18}, path)) state.SkipWithError("no path");
  benchmark::DoNotOptimize(path);
}

void BM_IdleFrameAndAPathQuery(benchmark::State& state) {
  House& h = TheHouse();
  for (auto _ : state) {
    h.world.Frame(kFrame);
    PathAcrossTheDoors(state);
  }
}

void BM_FrameWithADoorCarveAndAPathQuery(benchmark::State& state) {
  House& h = TheHouse();
  DoorController* door = h.world.FindObjectOfType<DoorController>();
  for (auto _ : state) {
    // The door locks and unlocks in turn, so its leaf starts or stops carving every frame.
    door->doorStatus = door->doorStatus == DoorController::DoorState::Lock ? DoorController::DoorState::Unlock
                                                                            : DoorController::DoorState::Lock;
    h.world.Frame(kFrame);
    PathAcrossTheDoors(state);
  }
}

}  // namespace

BENCHMARK(BM_InteractionRay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderListWithOutlines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UseWithQuestActivationAndDropBack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameAndAPathQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithADoorCarveAndAPathQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
