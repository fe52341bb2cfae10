#include <gtest/gtest.h>

#include <fstream>

#include "../core/hooks_probe.hpp"
#include "platform/core/content_error.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/resources.hpp"
#include "platform/scene/scene_builder.hpp"
#include "platform/scene/scene_manager.hpp"
#include "support/test_world.hpp"

namespace wm::test {
WM_REGISTER_COMPONENT(HookProbe) {
  r.Field("id", &HookProbe::id).Field("value", &HookProbe::value).Field("target", &HookProbe::target);
  r.Field("peer", &HookProbe::peer).Field("targets", &HookProbe::targets);
}
namespace {

class SceneLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    HookLog().clear();
    AssetFolder::Set(assets.Path());
    Resources::ClearCache();
    std::filesystem::create_directories(assets.Path() + "/scenes");
    std::filesystem::create_directories(assets.Path() + "/resources/Prefabs");
    Write("resources/Prefabs/Lamp.json", R"({"type": "Prefab", "object": {"name": "Lamp", "tag": "Interact",
      "components": [{"type": "HookProbe", "id": "lamp", "target": "Bulb"}],
      "children": [{"name": "Bulb", "position": [0, 1, 0]}]}})");
  }
  void TearDown() override { Resources::ClearCache(); }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(assets.Path() + "/" + rel) << text; }

  TempFolder assets;
  TestWorld w;
};

TEST_F(SceneLoading, BuildsObjectsPrefabsAndReferencesThenRaisesLoadedBeforeFirstFrame) {
  Write("scenes/Hall.json", R"({"name": "Hall", "settings": {"fixedDeltaTime": 0.02}, "objects": [
    {"name": "House", "children": [
      {"name": "Door", "tag": "Door", "layer": 3, "rotation": [0, 90, 0],
       "components": [{"type": "HookProbe", "id": "door", "value": 4, "target": "House/Lamp2/Bulb",
                       "peer": "House/Lamp2", "targets": ["House", "House/Door"]}]},
      {"prefab": "Prefabs/Lamp", "name": "Lamp2", "position": [2, 0, 0],
       "overrides": {"Bulb": {"active": false}, ".": {"HookProbe": {"value": 9}}}}]}]})");
  auto& scenes = w->GetSystem<SceneManager>();
  std::vector<std::string> atLoad;
  w->OnSceneLoaded.Subscribe([&](Scene& s) { atLoad = HookLog(); atLoad.push_back("loaded:" + s.Name()); }).Release();
  scenes.LoadScene("Hall");

  ASSERT_FALSE(atLoad.empty());
  EXPECT_EQ(atLoad.back(), "loaded:Hall");
  EXPECT_EQ(std::count(atLoad.begin(), atLoad.end(), "door:first"), 0);  // first frames come later
  EXPECT_EQ(scenes.ActiveSceneName(), "Hall");

  GameObject* door = w->Find("House/Door");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->Tag(), "Door");
  EXPECT_EQ(door->Layer(), 3);
  auto* p = door->GetComponent<HookProbe>();
  EXPECT_EQ(p->value, 4);
  GameObject* lamp = w->ActiveScene()->Find("House/Lamp2");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->Tag(), "Interact");
  EXPECT_EQ(lamp->GetComponent<HookProbe>()->value, 9);
  EXPECT_EQ(lamp->GetComponent<HookProbe>()->target.Get(), lamp->Child(0));  // prefab paths start at its root
  EXPECT_FALSE(lamp->Child(0)->ActiveSelf());
  EXPECT_EQ(p->target.Get(), lamp->Child(0));
  EXPECT_EQ(p->peer.Get(), lamp->GetComponent<HookProbe>());
  ASSERT_EQ(p->targets.size(), 2u);
  EXPECT_EQ(p->targets[1].Get(), door);
  w.Step();
  EXPECT_NE(std::find(HookLog().begin(), HookLog().end(), "door:first"), HookLog().end());
}

TEST_F(SceneLoading, BrokenContentNamesTheFileAndTheObject) {
  struct Case { const char* scene; const char* expect; };
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})", "object 'A/B': unknown component type 'Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "colour": 1}]}]})", "object 'A': HookProbe: unknown field 'colour'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "value": "x"}]}]})", "field 'value': expected an integer"},
      {R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "target": "Missing"}]}]})", "no object at path 'Missing'"},
      {R"({"objects": [{"name": "A", "prefab": "Prefabs/None"}]})", "no prefab at resource path"},
      {R"({"objects": [ {"name": "A",, } ]})", "line 1, column"},
  };
  for (const Case& c : cases) {
    Write("scenes/Bad.json", c.scene);
    try {
      w->GetSystem<SceneManager>().LoadScene("Bad");
      ADD_FAILURE() << "no error for " << c.scene;
    } catch (const ContentError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("Bad.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
    }
    EXPECT_EQ(w->ActiveScene(), nullptr);  // nothing half-built is left running
  }
}

TEST_F(SceneLoading, AsyncLoadReachesPointNineThenActivatesAndKeepsPersistentObjects) {
  Write("scenes/One.json", R"({"objects": [{"name": "Keep", "components": [{"type": "HookProbe", "id": "keep"}]}, {"name": "Drop"}]})");
  Write("scenes/Two.json", R"({"objects": [{"name": "Fresh"}]})");
  auto& scenes = w->GetSystem<SceneManager>();
  scenes.SetDeterministic(true);
  scenes.LoadScene("One");
  DontDestroyOnLoad(*w->Find("Keep"));
  Ref<GameObject> drop(w->Find("Drop"));

  auto load = scenes.LoadSceneAsync("Two");
  ASSERT_NE(load, nullptr);
  float maxSeen = 0;
  for (int i = 0; i < 500 && !load->isDone; ++i) {
    maxSeen = std::max(maxSeen, load->progress.load());
    EXPECT_LE(load->progress.load(), 0.9f);  // not done yet inside this loop
    w.Step();
  }
  ASSERT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(maxSeen, 0.9f);
  EXPECT_EQ(scenes.ActiveSceneName(), "Two");
  EXPECT_EQ(drop.Get(), nullptr);
  EXPECT_NE(w->Find("Keep"), nullptr);
  EXPECT_NE(w->Find("Fresh"), nullptr);
  EXPECT_EQ(scenes.LoadSceneAsync("Missing"), nullptr);
}

TEST_F(SceneLoading, PrefabInstantiatedAtRunTimeRunsItsHooks) {
  w->CreateScene("S");
  GameObject* lamp = InstantiatePrefab("Prefabs/Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"lamp:created", "lamp:enabled"}));
  EXPECT_EQ(lamp->GetComponent<HookProbe>()->target.Get(), lamp->Child(0));
}

}  // namespace
}  // namespace wm::test
