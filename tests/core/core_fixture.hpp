/*
 * Writes a small scene as JSON text, loads it over a temporary asset folder and gives tests short
 * helpers to click its buttons and read its labels. SetUp installs the process-wide state
 * (preferences, asset folder, hooks, services), Load then creates the scene and returns its
 * GameManager, and TearDown with the destructor takes that state back. Stored preferences and
 * changed assets belong between SetUp and Load, so that the objects find them when they are
 * created.
 */
#pragma once
// A house scene built around the real GameUI prefab, with item slots, a player
// and a game-over cutscene; preferences in memory; the outgoing game hooks
// recorded as text ("pauseAllSound"); the real local services (analytics
// store, leaderboards) in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/game_hooks.hpp"
#include "core/game_manager.hpp"
#include "platform/services/term_table.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/preferences.hpp"
#include "platform/io/resources.hpp"
#include "platform/scene/scene_manager.hpp"
#include "save/save_record_source.hpp"
#include "support/local_services.hpp"
#include "support/test_world.hpp"

namespace core_test {

// Grants per mode in the fixture's own MaxLifePoint asset.
inline constexpr const char* kTestMaxLifePoint =
    R"({"type": "MaxLifePoint", "Practice": 8, "Easy": 5, "Normal": 3, "Hard": 2, "Extreme": 1})";

class CoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    wm::Preferences::Install(&prefs);
    wm::AssetFolder::Set(assets.Path());
    // Clears what an earlier test loaded, so that names resolve in the temporary folder and not to
    // cached assets.
    wm::Resources::ClearCache();
    std::filesystem::create_directories(assets.Path() + "/scenes");
    std::filesystem::create_directories(assets.Path() + "/resources/ScriptableObject");
    CopyRepoAsset("resources/Prefabs/UI/GameUI.json");
    CopyRepoAsset("resources/Prefabs/UI/HintScreen.json");  // nested in GameUI, with the hint groups
    CopyRepoAsset("resources/Prefabs/UI/HintMarker.json");
    CopyRepoAsset("resources/ScriptableObject/HintsData.json");
    CopyRepoAsset("resources/Prefabs/UI/LoadingScreen.json");
    WriteAsset("resources/ScriptableObject/MaxLifePoint.json", kTestMaxLifePoint);
    GameHooks& h = GameHooks::Get();
    // The hooks capture this fixture, so TearDown must reset them before it is destroyed.
    h.pauseAllSound = [this] { calls.push_back("pauseAllSound"); };
    h.stopAllMusic = [this] { calls.push_back("stopAllMusic"); };
    services = std::make_unique<wm::test::LocalServices>(w.world());
  }
  void TearDown() override {
    // The services were built on the world, so they go first, while it still exists.
    services.reset();
    GameHooks::Reset();
    ISaveRecordSource::SetCurrent(nullptr);
    wm::Resources::ClearCache();
    wm::AssetFolder::Set(std::string(WM_SOURCE_DIR) + "/assets");
  }
  // The body runs before the members are destroyed, so the installed pointer is withdrawn while
  // prefs is still there.
  ~CoreFixture() override { wm::Preferences::Install(nullptr); }

  void CopyRepoAsset(const std::string& rel) {
    std::filesystem::create_directories(std::filesystem::path(assets.Path() + "/" + rel).parent_path());
    std::filesystem::copy_file(std::string(WM_SOURCE_DIR) + "/assets/" + rel, assets.Path() + "/" + rel,
                               std::filesystem::copy_options::overwrite_existing);
  }
  void WriteAsset(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(assets.Path() + "/" + rel).parent_path());
    std::ofstream(assets.Path() + "/" + rel) << text;
  }
  void RemoveAsset(const std::string& rel) {
    std::filesystem::remove(assets.Path() + "/" + rel);
    // Without this an asset loaded earlier would still be served from the cache after its file is
    // gone.
    wm::Resources::ClearCache();
  }

  // The scene's objects besides the GameUI: slot lists "ItemPoints/Hidden/H<i>"
  // at (i, 0, 0) and "ItemPoints/Visible/V<i>" at (0, 0, i).
  static std::string SceneText(const std::string& name, int hidden, int visible, const std::string& extra) {
    auto slots = [](const char* prefix, int n, bool alongX) {
      std::string s;
      for (int i = 0; i < n; ++i) {
        if (i) s += ",";
        // Names count from 0 but positions from 1: H0 is at (1, 0, 0), H1 at (2, 0, 0) and V0 at
        // (0, 0, 1), so no slot lies at the origin and no two share a place.
        std::string p = alongX ? "[" + std::to_string(i + 1) + ", 0, 0]" : "[0, 0, " + std::to_string(i + 1) + "]";
        s += R"({"name": ")" + std::string(prefix) + std::to_string(i) + R"(", "position": )" + p + "}";
      }
      return s;
    };
    // The overrides refer to the scene's objects by name, so "ItemPoints" and "GameOverCutScene"
    // must match the objects below. The extra text is one or more JSON objects separated by
    // commas, without a leading comma, which is added here only when there is something to append.
    return R"({"name": ")" + name + R"(", "objects": [
      {"prefab": "Prefabs/UI/GameUI", "overrides": {".": {"GameManager": {
          "ItemPointObject": "ItemPoints", "cutSceneGameover": "GameOverCutScene"}}}},
      {"name": "ItemPoints", "children": [
        {"name": "Hidden", "children": [)" + slots("H", hidden, true) + R"(]},
        {"name": "Visible", "children": [)" + slots("V", visible, false) + R"(]}]},
      {"name": "GameOverCutScene", "active": false},
      {"name": "Player", "tag": "Player"})" + (extra.empty() ? "" : "," + extra) + "]}";
  }

  // Loads the scene; GameManager's creation runs inside (set preferences first).
  GameManager& Load(const std::string& sceneName = "GamePlay", int hidden = 2, int visible = 1,
                    const std::string& extra = "") {
    w->GetSystem<wm::SceneManager>().LoadSceneFromJson(sceneName, SceneText(sceneName, hidden, visible, extra),
                                                        "test.json");
    GameManager* gm = w->FindObjectOfType<GameManager>();
    if (!gm) throw std::runtime_error("no GameManager in the test scene");
    return *gm;
  }

  wm::GameObject& Obj(const std::string& path) {
    wm::GameObject* o = w->ActiveScene()->Find(path);
    // Throwing makes a mistyped path fail the test instead of passing as a hidden object in Shown.
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // An object under an inactive parent counts as not shown, even if it is active itself.
  bool Shown(const std::string& path) { return Obj(path).ActiveInHierarchy(); }
  // The object must carry a Label, and in Click a Button, as the component is used without a null
  // check.
  std::string Text(const std::string& path) { return Obj(path).GetComponent<wm::Label>()->text; }
  bool Click(const std::string& path) { return Obj(path).GetComponent<wm::Button>()->Click(); }
  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

  wm::PreferenceStore prefs{""};
  wm::test::TempFolder assets;
  // Declared after prefs and assets, so the world is destroyed before the store and the folder its
  // objects may use.
  wm::test::TestWorld w;
  std::vector<std::string> calls;
  std::unique_ptr<wm::test::LocalServices> services;
  bool Sent(const std::string& event) {
    auto events = services->Events();
    return std::find(events.begin(), events.end(), event) != events.end();
  }
};

}  // namespace core_test
