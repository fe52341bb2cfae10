// The game's content against its models: every scene and prefab, built as the game builds them
// (dormant: no hook runs), checked for what draws it, where it draws and what the game relies on.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "platform/anim/figure_animator.hpp"
#include "platform/anim/timeline.hpp"
#include "platform/core/content_error.hpp"
#include "platform/core/engine.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/resources.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_library.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/outline.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/scene/scene_builder.hpp"
#include "support/test_world.hpp"
#include "world/doors/door_controller.hpp"
#include "world/doors/stone_door.hpp"
#include "world/items/item_base.hpp"

namespace art_test {
namespace {

namespace fs = std::filesystem;
const std::string kAssets = std::string(WM_SOURCE_DIR) + "/assets";

// One built scene or prefab, held while a test looks at it.
struct Built {
  std::string name;  // "scenes/GamePlay" or "Prefabs/Items/Key"
  std::vector<wm::GameObject*> roots;
};

class SceneModels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    wm::AssetFolder::Set(kAssets);
    wm::Resources::ClearCache();
    world = new wm::test::TestWorld();
    for (auto& e : fs::directory_iterator(kAssets + "/scenes")) {
      std::ifstream in(e.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string name = e.path().stem().string();
      wm::Scene& scene = (*world)->CreateScene(name);
      wm::SceneBuilder b(world->world(), e.path().string());
      b.BuildScene(wm::Json::parse(text.str()), scene);
      b.ResolveReferences();
      all.push_back({"scenes/" + name, b.Roots()});
    }
    const std::string prefabs = kAssets + "/resources/Prefabs";
    for (auto& e : fs::recursive_directory_iterator(prefabs)) {
      if (e.path().extension() != ".json") continue;
      std::string rel = fs::relative(e.path(), kAssets + "/resources").replace_extension().string();
      if (rel.rfind("Prefabs/UI/", 0) == 0) continue;  // screens draw no models
      wm::Scene& scene = (*world)->CreateScene(rel);
      wm::SceneBuilder b(world->world(), e.path().string());
      wm::GameObject& root = b.BuildPrefab(rel, nullptr, &scene);
      b.ResolveReferences();
      all.push_back({rel, {&root}});
    }
  }
  static void TearDownTestSuite() {
    delete world;
    world = nullptr;
    all.clear();
    wm::ModelLibrary::Clear();
    wm::Resources::ClearCache();
  }

  // Every object of every built file, with where it is ("scenes/GamePlay:House/Hall/HallTable").
  static void ForEachObject(const std::function<void(const wm::GameObject&, const std::string&)>& f) {
    std::function<void(const wm::GameObject&, const std::string&)> walk = [&](const wm::GameObject& o, const std::string& at) {
      f(o, at);
      for (auto& c : o.Children()) walk(*c, at + "/" + c->Name());
    };
    for (auto& b : all)
      for (auto* r : b.roots) walk(*r, b.name + ":" + r->Name());
  }

  static inline wm::test::TestWorld* world = nullptr;
  static inline std::vector<Built> all;
};

// Nothing is still a primitive on screen, the figures included, and every model named loads (and
// its node, when one is named, is in it).
TEST_F(SceneModels, EverythingDrawnIsAModelThatLoads) {
  std::set<std::string> shapes, broken;
  int models = 0;
  ForEachObject([&](const wm::GameObject& o, const std::string& at) {
    if (o.GetComponent<wm::ShapeRenderer>()) shapes.insert(at);
    for (auto* r : o.GetComponents<wm::MeshRenderer>()) {
      ++models;
      try {
        auto model = wm::ModelLibrary::Get(r->model);
        if (!r->node.empty() && model->FindNode(r->node) < 0) broken.insert(at + ": no node " + r->node + " in " + r->model);
      } catch (const wm::ContentError& e) {
        broken.insert(at + ": " + e.what());
      }
    }
  });
  EXPECT_GT(models, 100);
  for (auto& s : shapes) ADD_FAILURE() << s << " is still drawn as primitive shapes";
  for (auto& b : broken) ADD_FAILURE() << b;
}

// Each room holds the models its description lists, by name, so a textured cube in the right
// place does not pass for the bed it stands in for.
TEST_F(SceneModels, EachRoomHoldsItsNamedModels) {
  // room → {object in the room, the model it is drawn with}
  using Contents = std::vector<std::pair<std::string, std::string>>;
  const std::map<std::string, Contents> kRooms = {
      {"Hall", {{"HallTable", "HallTable"}, {"HallSideTable", "HallSideTable"}, {"CoatRack", "CoatRack"},
                {"GoatHeadPedestal", "GoatHeadPedestal"}, {"GoatHeadPedestal/GoatHead/Part1", "GoatHeadPart1"},
                {"HallLamp", "CeilingLampShade"}}},
      {"LivingRoom", {{"OuijaTableTop", "OuijaTable"}, {"OuijaTable/Board", "OuijaBoard"}, {"Candle1/Wax", "CandleWax"},
                      {"Candle2/Wax", "CandleWax"}, {"Candle3/Wax", "CandleWax"}, {"ChairNorth", "ChairNorth"},
                      {"ChairSouth", "ChairSouth"}, {"ChairEast", "ChairEast"}, {"ChairWest", "ChairWest"},
                      {"ClosetTable", "ClosetTable"}, {"Sofa", "Sofa"}, {"Bookcase", "Bookcase"}}},
      {"Study", {{"Daybed", "Daybed"}, {"Desk", "Desk"}, {"Buck", "Buck"}, {"StudyShelf", "StudyShelf"}}},
      {"Kitchen", {{"Counter", "Counter"}, {"Drawers", "KitchenDrawer"}, {"CabinetMulti", "CabinetMulti"},
                   {"CabinetMulti/Drawer1", "CabinetDrawer"}, {"GlassCabinet", "GlassCabinet"},
                   {"KitchenTable", "KitchenTable"}}},
      {"UtilityRoom", {{"ElectricBox", "ElectricBox"}, {"UtilityShelf", "UtilityShelf"}, {"WashingMachine", "WashingMachine"}}},
      {"Garage", {{"Car", "Car"}, {"Workbench", "Workbench"}}},
      {"Corridor", {{"CorridorConsole", "CorridorConsole"}}},
      {"MasterBedroom", {{"Bed", "Bed"}, {"BedroomNightstand", "BedroomNightstand"}, {"Closet", "Closet"},
                         {"Dresser", "Dresser"}, {"Picture", "Picture"}}},
      {"Bathroom", {{"Bathtub", "Bathtub"}, {"Sink", "Sink"}}},
      {"LilysRoom", {{"LilyBed", "LilyBed"}, {"ToyShelf", "ToyShelf"}, {"LilyDrawer", "LilyDrawer"}}},
      {"RitualRoom", {{"LilyCage", "LilyCage"}, {"RitualLock", "RitualLock"}}},
  };
  wm::GameObject* house = nullptr;
  for (auto& b : all)
    if (b.name == "scenes/GamePlay")
      for (auto* r : b.roots)
        if (r->Name() == "House") house = r;
  ASSERT_NE(house, nullptr);
  for (auto& [room, contents] : kRooms) {
    wm::GameObject* r = house->Find(room);
    ASSERT_NE(r, nullptr) << room;
    // The room's own shell (floor, walls, ceiling, trims) is one model named after the room.
    bool shell = false;
    for (auto* m : r->GetComponentsInChildren<wm::MeshRenderer>(true))
      shell = shell || m->model == "models/house/" + room + ".glb";
    EXPECT_TRUE(shell) << room << " has no shell model named after it";
    for (auto& [name, model] : contents) {
      wm::GameObject* o = r->Find(name);
      ASSERT_NE(o, nullptr) << room << "/" << name;
      auto* m = o->GetComponent<wm::MeshRenderer>();
      ASSERT_NE(m, nullptr) << room << "/" << name << " has no model";
      EXPECT_EQ(fs::path(m->model).stem().string(), model) << room << "/" << name;
    }
  }
}

// An axis-aligned box grown point by point.
struct Box {
  wm::Vec3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
  void Add(wm::Vec3 lo, wm::Vec3 hi) {
    for (int a = 0; a < 3; ++a) {
      min[a] = std::min(min[a], lo[a]);
      max[a] = std::max(max[a], hi[a]);
    }
  }
  bool Empty() const { return min.x > max.x; }
};

// Parts a model may hold out past its collider, and why (metres, on every axis).
float AllowedProtrusion(const std::string& model) {
  // A door's knobs stand out of its leaf on both faces; the leaf's box is the slab alone.
  if (model == "models/house/Door.glb") return 0.09f;
  return 0;
}

// What the player sees is what the player bumps into: the model on an object with solid box
// colliders fills its first box (a table's top, whose second box keeps the mesh off its legs),
// or all of them together (a door frame's jambs and lintel), each face within 5 cm or 15 % of
// the box's extent on that axis. Parts on children without colliders (legs, a headboard) are
// extras the object's box already covers across.
TEST_F(SceneModels, ModelBoundsMatchTheirColliders) {
  int checked = 0;
  ForEachObject([&](const wm::GameObject& o, const std::string& at) {
    auto renderers = o.GetComponents<wm::MeshRenderer>();
    Box first, all;
    for (auto* b : o.GetComponents<wm::BoxCollider>()) {
      if (b->isTrigger) continue;
      if (first.Empty()) first.Add(b->center - b->size * 0.5f, b->center + b->size * 0.5f);
      all.Add(b->center - b->size * 0.5f, b->center + b->size * 0.5f);
    }
    if (renderers.size() != 1 || first.Empty()) return;
    const wm::MeshRenderer& r = *renderers[0];
    std::shared_ptr<const wm::Model> model;
    try {
      model = wm::ModelLibrary::Get(r.model);
    } catch (const wm::ContentError&) {
      return;  // reported by the test above
    }
    const wm::ModelBounds mb = model->NodeBounds(r.node.empty() ? -1 : model->FindNode(r.node));
    Box seen;  // the model's box in the object's space: its corners through offset, rotation, scale
    const wm::Quat q = wm::Quat::Euler(r.rotation);
    for (int i = 0; i < 8; ++i) {
      wm::Vec3 c{i & 1 ? mb.max.x : mb.min.x, i & 2 ? mb.max.y : mb.min.y, i & 4 ? mb.max.z : mb.min.z};
      wm::Vec3 p = r.offset + q * wm::Scale(c, r.scale);
      seen.Add(p, p);
    }
    const wm::Vec3 scale = o.GetTransform().LocalScale();
    const float extra = AllowedProtrusion(r.model);
    auto misfit = [&](const Box& box) {
      std::string out;
      for (int a = 0; a < 3; ++a) {
        const float s = std::abs(scale[a]);
        const float tolerance = std::max(0.05f, 0.15f * (box.max[a] - box.min[a]) * s) + extra;
        if (std::abs(seen.min[a] - box.min[a]) * s > tolerance || std::abs(seen.max[a] - box.max[a]) * s > tolerance)
          out += fmt::format(" {}: drawn {:.3f}..{:.3f}, collides {:.3f}..{:.3f} (±{:.3f})", "xyz"[a], seen.min[a] * s,
                             seen.max[a] * s, box.min[a] * s, box.max[a] * s, tolerance);
      }
      return out;
    };
    ++checked;
    const std::string againstFirst = misfit(first);
    if (!againstFirst.empty() && !misfit(all).empty()) ADD_FAILURE() << at << " (" << r.model << ")" << againstFirst;
  });
  EXPECT_GT(checked, 100);
}

// The object layout the game finds things by: an item's first child is its model (collider,
// outline and what draws it), a bed's first child its hide point, a door's probe its child 1.
TEST_F(SceneModels, ObjectLayoutTheGameReliesOnIsKept) {
  int items = 0, beds = 0, doors = 0;
  ForEachObject([&](const wm::GameObject& o, const std::string& at) {
    if (o.GetComponent<ItemBase>()) {
      ++items;
      const wm::GameObject* model = o.Child(0);
      ASSERT_NE(model, nullptr) << at;
      EXPECT_EQ(model->Name(), "Model") << at;
      EXPECT_NE(model->GetComponent<wm::BoxCollider>(), nullptr) << at;
      EXPECT_NE(model->GetComponent<wm::Outline>(), nullptr) << at;
      EXPECT_NE(model->GetComponent<wm::MeshRenderer>(), nullptr) << at;
    }
    if (o.Tag() == "Bed") {
      ++beds;
      ASSERT_GT(o.ChildCount(), 0u) << at;
      EXPECT_EQ(o.Child(0)->Name(), "HidePoint") << at;
    }
    // A hinged door (the stone door slides, probing nothing).
    if (o.GetComponent<DoorController>() && !o.GetComponent<StoneDoor>()) {
      ++doors;
      ASSERT_GT(o.ChildCount(), 1u) << at;
      EXPECT_EQ(o.Child(1)->Name(), "Probe") << at;
    }
  });
  EXPECT_GT(items, 15);
  EXPECT_GE(beds, 3);
  EXPECT_GE(doors, 8);
}

// Every figure plays only clips its model has: its animator's states, its blends and turns, and
// the clips the cutscenes' pose tracks show on it (the checks the game runs when they are created).
TEST_F(SceneModels, EveryFigurePlaysClipsItsModelHas) {
  int figures = 0, tracks = 0;
  ForEachObject([&](const wm::GameObject& o, const std::string& at) {
    try {
      for (auto* f : o.GetComponents<wm::FigureAnimator>()) {
        ++figures;
        f->CheckClips();
      }
      for (auto* t : o.GetComponents<wm::Timeline>()) {
        tracks += int(t->poses.size());
        t->CheckPoses();
      }
    } catch (const wm::ContentError& e) {
      ADD_FAILURE() << at << ": " << e.what();
    }
  });
  EXPECT_GE(figures, 8);  // Mom, Lily, the zombie, the caged Lily, the cutscenes' casts
  EXPECT_GE(tracks, 5);
}

// A cutscene's camera holds every one of its cast's heads in the frame, all the way through (a
// figure switched off by the timeline aside): staging a cast beside its camera's view is a
// fault the timelines' keys can bring back.
TEST_F(SceneModels, EveryCutsceneCameraHoldsItsCastsHeads) {
  int checked = 0;
  ForEachObject([&](const wm::GameObject& o, const std::string& at) {
    auto* timeline = o.GetComponent<wm::Timeline>();
    const wm::Camera* cam = timeline ? o.GetComponentInChildren<wm::Camera>(true) : nullptr;
    if (!cam) return;
    std::vector<const wm::FigureAnimator*> cast;
    for (auto& c : o.Children())
      if (auto* f = c->GetComponent<wm::FigureAnimator>()) cast.push_back(f);
    for (float t = 0; t <= timeline->Duration(); t += 0.25f) {
      timeline->SetTime(t);
      timeline->Evaluate();
      for (const wm::FigureAnimator* f : cast) {
        const wm::GameObject& figure = f->GetGameObject();
        const auto* r = figure.GetComponentInChildren<wm::MeshRenderer>(true);
        if (!figure.ActiveSelf() || !r) continue;
        // The top of the head, a hand's breadth under the model's top.
        const float tall = wm::ModelLibrary::Get(r->model)->NodeBounds(-1).max.y;
        const wm::Vec3 head = figure.GetTransform().TransformPoint({0, tall - 0.1f, 0});
        const wm::Vec3 v = cam->WorldToViewportPoint(head);
        ++checked;
        EXPECT_TRUE(v.z > 0 && v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f)
            << at << ": " << figure.Name() << "'s head at " << t << " s is at (" << v.x << ", " << v.y << ", " << v.z
            << ") of the view";
      }
    }
    timeline->SetTime(0);
    timeline->Evaluate();
  });
  EXPECT_GE(checked, 100);
}

}  // namespace
}  // namespace art_test
