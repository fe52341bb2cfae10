/*
 * Loads scenes and prefabs written as JSON into a temporary assets folder, then checks the objects
 * they become or the error they raise. The fixture points the global asset folder at its own files
 * and clears the hook log and resource cache, so a test starts from known state. Each test writes
 * its files first, loads through SceneManager or builds directly, and then looks objects up by
 * path. Hook order is read from the shared log that HookProbe components write to, while refusals
 * are checked by searching the ContentError text for the file and the fault.
 */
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
// These names are the keys a component's JSON may use besides general ones such as "type" and
// "enabled"; another key, like "colour" below, is refused as an unknown field.
WM_REGISTER_COMPONENT(HookProbe) {
  r.Field("id", &HookProbe::id).Field("value", &HookProbe::value).Field("target", &HookProbe::target);
  r.Field("peer", &HookProbe::peer).Field("targets", &HookProbe::targets).Field("flag", &HookProbe::flag);
}
namespace {

class SceneLoading : public ::testing::Test {
 protected:
  // The log has to start empty because the run-time prefab test compares it whole. The cache is
  // cleared after the folder changes, so a prefab is read from this test's files.
  void SetUp() override {
    HookLog().clear();
    AssetFolder::Set(assets.Path());
    Resources::ClearCache();
    std::filesystem::create_directories(assets.Path() + "/scenes");
    std::filesystem::create_directories(assets.Path() + "/resources/Prefabs");
    // The lamp's target "Bulb" is a path from the prefab's own root, so it holds wherever the
    // prefab is placed and whatever the instance is called.
    Write("resources/Prefabs/Lamp.json", R"({"type": "Prefab", "object": {"name": "Lamp", "tag": "Interact",
      "components": [{"type": "HookProbe", "id": "lamp", "target": "Bulb"}],
      "children": [{"name": "Bulb", "position": [0, 1, 0]}]}})");
  }
  void TearDown() override { Resources::ClearCache(); }
  // The folder must already exist, since ofstream does not create it. The temporary stream closes
  // at the end of the statement, so the text is on disk before a load, and a second write to the
  // same name replaces the first.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(assets.Path() + "/" + rel) << text; }

  // Declared before w, so it is destroyed after it: the folder outlives the world that reads from
  // it.
  TempFolder assets;
  TestWorld w;
};

TEST_F(SceneLoading, BuildsObjectsPrefabsAndReferencesThenRaisesLoadedBeforeFirstFrame) {
  // Door refers to Lamp2, which comes after it in the file, so references can be resolved only
  // once the objects exist. Override keys are paths inside the prefab, with "." for its root.
  Write("scenes/Hall.json", R"({"name": "Hall", "settings": {"fixedDeltaTime": 0.02}, "objects": [
    {"name": "House", "children": [
      {"name": "Door", "tag": "Door", "layer": 3, "rotation": [0, 90, 0],
       "components": [{"type": "HookProbe", "id": "door", "value": 4, "target": "House/Lamp2/Bulb",
                       "peer": "House/Lamp2", "targets": ["House", "House/Door"]}]},
      {"prefab": "Prefabs/Lamp", "name": "Lamp2", "position": [2, 0, 0],
       "overrides": {"Bulb": {"active": false}, ".": {"HookProbe": {"value": 9}}}}]}]})");
  auto& scenes = w->GetSystem<SceneManager>();
  std::vector<std::string> atLoad;
  // Copies the log at the moment the event fires; the marker pushed after the copy shows that the
  // handler ran and for which scene.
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
  // The prefab gives no value, so 9 can come only from the "." override, while the tag checked
  // above is still the prefab's.
  EXPECT_EQ(lamp->GetComponent<HookProbe>()->value, 9);
  EXPECT_EQ(lamp->GetComponent<HookProbe>()->target.Get(), lamp->Child(0));  // prefab paths start at its root
  EXPECT_FALSE(lamp->Child(0)->ActiveSelf());
  EXPECT_EQ(p->target.Get(), lamp->Child(0));
  // A component reference is written as an object's path and resolves to the HookProbe on that
  // object.
  EXPECT_EQ(p->peer.Get(), lamp->GetComponent<HookProbe>());
  ASSERT_EQ(p->targets.size(), 2u);
  EXPECT_EQ(p->targets[1].Get(), door);
  w.Step();
  EXPECT_NE(std::find(HookLog().begin(), HookLog().end(), "door:first"), HookLog().end());
}

TEST_F(SceneLoading, BrokenContentNamesTheFileAndTheObject) {
  // file is the one the message must blame: the scene by default, or the prefab when the fault
  // lies inside it.
  struct Case { const char* scene; const char* expect; const char* file = "Bad.json"; };
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})", "object 'A/B': unknown component type 'Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "colour": 1}]}]})", "object 'A': HookProbe: unknown field 'colour'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "value": "x"}]}]})", "field 'value': expected an integer"},
      {R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "target": "Missing"}]}]})", "no object at path 'Missing'"},
      {R"({"objects": [{"name": "A", "prefab": "Prefabs/None"}]})", "no prefab at resource path"},
      {R"({"objects": [ {"name": "A",, } ]})", "line 1, column"},
      // Values nlohmann cannot hold, or we cannot: overflow, wrong types, out of range.
      {R"({"objects": [{"name": "A", "position": [0, 1e999, 0]}]})", "number overflow"},
      {R"({"objects": [{"name": "A", "position": [0, 1e300, 0]}]})", "object 'A', \"position\": expected [x, y, z]"},
      {R"({"objects": [{"name": "A", "scale": [1e6, 1, 1]}]})", "within ±100000"},
      {R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "value": 99999999999}]}]})", "field 'value': expected an integer from"},
      {R"({"objects": [{"name": "A", "layer": 4294967299}]})", "\"layer\": expected an integer from 0 to 31"},
      {R"([{"name": "A"}])", "the scene is not a JSON object"},
      {R"({"name": 7, "objects": []})", "\"name\": expected a string, found the number 7"},
      {R"({"objects": [{"name": ["A"]}]})", "\"name\" must be a string"},
      {R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "enabled": "yes"}]}]})", "\"enabled\": expected true or false"},
      {R"({"objects": [{"prefab": "Prefabs/Lamp", "overrides": {".": {"HookProbe": {"enabled": 1}}}}]})", "\"enabled\": expected true or false"},
      {R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "flag": 1}]}]})", "field 'flag': expected true or false, found the number 1"},
      // A key given twice: neither value is taken.
      {"{\"objects\": [{\"name\": \"A\",\n  \"name\": \"B\"}]}", "line 2, column 3: the key \"name\" is given twice in one object"},
      {R"({"objects": [], "name": "x", "objects": [{"name": "A"}]})", "the key \"objects\" is given twice"},
      {R"({"objects": [{"name": "A", "prefab": "Prefabs/TypeNotAString"}]})", "needs \"type\": \"Prefab\"", "TypeNotAString.json"},
      {R"({"objects": [{"name": "A", "prefab": "Prefabs/Loop"}]})", "prefabs nested too deep", "Loop.json"},
      // Paths that leave the assets folder.
      {R"({"objects": [{"name": "A", "prefab": "../../scenes/Bad"}]})", "prefab path '../../scenes/Bad': the path leaves its folder"},
      {R"({"objects": [{"name": "A", "prefab": "/etc/passwd"}]})", "the path is absolute"},
  };
  // A prefab that brings itself back through an override's children.
  Write("resources/Prefabs/Loop.json", R"({"type": "Prefab", "object": {"name": "L", "children": [
    {"prefab": "Prefabs/Lamp", "overrides": {"Bulb": {"children": [{"prefab": "Prefabs/Loop"}]}}}]}})");
  Write("resources/Prefabs/TypeNotAString.json", R"({"type": ["Prefab"], "object": {"name": "T"}})");
  for (const Case& c : cases) {
    Write("scenes/Bad.json", c.scene);
    try {
      w->GetSystem<SceneManager>().LoadScene("Bad");
      ADD_FAILURE() << "no error for " << c.scene;
    } catch (const ContentError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
    }
    // Holds even when the fault is found late, as in the first case, where B's component fails
    // inside A.
    EXPECT_EQ(w->ActiveScene(), nullptr);  // nothing half-built is left running
  }
}

// Nesting deep enough to overflow the stack of any recursive walk (the parser's, a copy's, the
// builder's) is refused up front, in a file and in a document built in code.
TEST_F(SceneLoading, DeepNestingIsRefusedBeforeAnyWalk) {
  // Each round opens an object and an array, so 5000 rounds nest 10000 levels deep.
  std::string children;
  for (int i = 0; i < 5000; ++i) children += R"({"name": "n", "children": [)";
  children += R"({"name": "leaf"})";
  for (int i = 0; i < 5000; ++i) children += "]}";
  const std::string deepArray = std::string(100000, '[') + std::string(100000, ']');
  // The depth sits in turn in children, in a component field and in settings, so a check on the
  // object tree alone would not be enough.
  for (const std::string& scene : {R"({"objects": [)" + children + "]}",
                                   R"({"objects": [{"name": "A", "components": [{"type": "HookProbe", "targets": )" +
                                       deepArray + "}]}]}",
                                   R"({"settings": {"deep": )" + deepArray + "}}"}) {
    Write("scenes/Deep.json", scene);
    try {
      w->GetSystem<SceneManager>().LoadScene("Deep");
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("Deep.json: line 1, column "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("nested deeper than 64 levels"), std::string::npos) << e.what();
    }
  }
  // This tree has not been through the file parser, so the builder must check the depth itself.
  // Moving the tree into each new level avoids a deep copy.
  Json tree = {{"name", "leaf"}};
  for (int i = 0; i < 1000; ++i) tree = Json{{"name", "n"}, {"children", Json::array({std::move(tree)})}};
  w->CreateScene("S");
  SceneBuilder builder(w.world(), "code");
  try {
    builder.BuildObject(tree, nullptr, w->ActiveScene());
    ADD_FAILURE() << "no error";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("children nested deeper than 64 levels"), std::string::npos) << e.what();
  }
  while (tree.contains("children")) {  // take it apart level by level: its destructor recurses too
    // Taking the child out leaves a null in the array, so the assignment below destroys one level
    // and not the whole chain.
    Json child = std::move(tree["children"][0]);
    tree = std::move(child);
  }
}

// A few kilobytes of prefabs inside prefabs would expand to ten million objects: the builder
// stops at its bound with the file and the place, before the memory is spent.
TEST_F(SceneLoading, APrefabExpansionBeyondTheObjectBoundIsRefused) {
  // Fan0 to Fan5 each hold ten of the next prefab and Fan6 holds ten leaves, which makes 10^7
  // leaves. Seven levels stay within the nesting limit, so it is the object count that stops the
  // build.
  for (int level = 0; level < 7; ++level) {
    std::string children;
    for (int i = 0; i < 10; ++i)
      children += std::string(i ? "," : "") +
                  (level < 6 ? R"({"prefab": "Prefabs/Fan)" + std::to_string(level + 1) + "\"}" : R"({"name": "Leaf"})");
    Write("resources/Prefabs/Fan" + std::to_string(level) + ".json",
          R"({"type": "Prefab", "object": {"name": "F", "children": [)" + children + "]}}");
  }
  Write("scenes/Fan.json", R"({"objects": [{"prefab": "Prefabs/Fan0"}]})");
  try {
    w->GetSystem<SceneManager>().LoadScene("Fan");
    ADD_FAILURE() << "ten million objects were built";
  } catch (const ContentError& e) {
    // The bound is passed while a Fan6 is being expanded, so the message names that file and not
    // the scene.
    EXPECT_NE(std::string(e.what()).find("Fan6.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("expands to more than 100000 objects"), std::string::npos) << e.what();
  }
  EXPECT_EQ(w->ActiveScene(), nullptr);
}

TEST_F(SceneLoading, SceneNamesArePlainNames) {
  auto& scenes = w->GetSystem<SceneManager>();
  for (const char* name : {"../scenes/Hall", "/etc/passwd", "a/b", "..", ""}) {
    // The check returns the complaint as text, empty when the name is acceptable; both ways of
    // loading turn a complaint into a ContentError.
    EXPECT_FALSE(SceneManager::CheckSceneName(name).empty()) << name;
    EXPECT_THROW(scenes.LoadScene(name), ContentError) << name;
    EXPECT_THROW(scenes.LoadSceneAsync(name), ContentError) << name;
  }
  EXPECT_EQ(SceneManager::CheckSceneName("GamePlay"), "");
}

TEST_F(SceneLoading, AsyncLoadReachesPointNineThenActivatesAndKeepsPersistentObjects) {
  Write("scenes/One.json", R"({"objects": [{"name": "Keep", "components": [{"type": "HookProbe", "id": "keep"}]}, {"name": "Drop"}]})");
  Write("scenes/Two.json", R"({"objects": [{"name": "Fresh"}]})");
  auto& scenes = w->GetSystem<SceneManager>();
  scenes.SetDeterministic(true);
  scenes.LoadScene("One");
  DontDestroyOnLoad(*w->Find("Keep"));
  // A Ref reads as null once its object is destroyed, where a raw pointer would dangle after the
  // scene change.
  Ref<GameObject> drop(w->Find("Drop"));

  auto load = scenes.LoadSceneAsync("Two");
  ASSERT_NE(load, nullptr);
  float maxSeen = 0;
  // The limit of 500 steps turns a load that does not finish into a failed assertion instead of a
  // hang.
  for (int i = 0; i < 500 && !load->isDone; ++i) {
    maxSeen = std::max(maxSeen, load->progress.load());
    EXPECT_LE(load->progress.load(), 0.9f);  // not done yet inside this loop
    w.Step();
  }
  ASSERT_TRUE(load->isDone);
  // Progress is sampled before each step, so 0.9 must have been visible between two steps before
  // activation.
  EXPECT_FLOAT_EQ(maxSeen, 0.9f);
  EXPECT_EQ(scenes.ActiveSceneName(), "Two");
  EXPECT_EQ(drop.Get(), nullptr);
  EXPECT_NE(w->Find("Keep"), nullptr);
  EXPECT_NE(w->Find("Fresh"), nullptr);
  // A well-formed name with no scene file gives null, unlike a malformed name, which throws.
  EXPECT_EQ(scenes.LoadSceneAsync("Missing"), nullptr);
}

TEST_F(SceneLoading, PrefabInstantiatedAtRunTimeRunsItsHooks) {
  w->CreateScene("S");
  GameObject* lamp = InstantiatePrefab("Prefabs/Lamp");
  ASSERT_NE(lamp, nullptr);
  // An exact match: no first-frame entry appears, because the world has not been stepped.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"lamp:created", "lamp:enabled"}));
  EXPECT_EQ(lamp->GetComponent<HookProbe>()->target.Get(), lamp->Child(0));
}

}  // namespace
}  // namespace wm::test
