/*
 * Builds a menu scene from JSON text and lets tests find, press and read its objects by path.
 * SetUp installs the preference store before it creates the services. Load then makes the scene,
 * connects the intro and backdrop and runs two frames, so values meant to be read at start must be
 * stored before it. The path helpers share one lookup over the loaded scenes and work with any
 * scene, including one that a test loads itself.
 */
#pragma once
// The real main menu prefab (with its popups) and the loading screen in a test
// world, preferences in memory, the real local services in a temporary folder,
// English texts from the game's term tables.
#include <gtest/gtest.h>

#include "core/game_manager.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "platform/io/preferences.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/services/term_table.hpp"
#include "support/local_services.hpp"
#include "support/test_world.hpp"
#include <filesystem>
#include <fstream>
#include "ui/main_menu_controller.hpp"

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    wm::Preferences::Install(&prefs);
    services = std::make_unique<wm::test::LocalServices>(w.world());
  }
  // The services go first, while the preferences are still installed and the world still exists.
  // The store is then uninstalled before it is destroyed as a member.
  ~MenuFixture() override {
    services.reset();
    wm::Preferences::Install(nullptr);
  }
  // The menu scene; `loader` adds the loading screen (the scene loader).
  MainMenuController& Load(bool loader = true, const std::string& extra = "") {
    std::string objects = R"({"prefab": "Prefabs/UI/MainMenu", "name": "MainMenu"},
                             {"name": "Intro", "active": false}, {"name": "Backdrop"})";
    if (loader) objects += R"(, {"prefab": "Prefabs/UI/LoadingScreen", "name": "LoadingScreen"})";
    // The comma is added here, so `extra` must be one or more JSON objects without a leading
    // comma.
    if (!extra.empty()) objects += "," + extra;
    w->GetSystem<wm::SceneManager>().LoadSceneFromJson("OUTDOOR", R"({"name": "OUTDOOR", "objects": [)" + objects + "]}",
                                                       "menu_test.json");
    auto* menu = w->FindObjectOfType<MainMenuController>();
    if (!menu) throw std::runtime_error("no menu");
    // Set before the first frame runs, so the menu has both objects when it starts. Find returns
    // inactive objects too, which Intro needs because it is created switched off.
    menu->introCutScene = Find("Intro");
    menu->backGround = Find("Backdrop");
    w.Step(2);
    return *menu;
  }
  wm::GameObject* Find(const std::string& path) {
    for (wm::Scene* s : w->LoadedScenes())
      if (wm::GameObject* o = s->Find(path)) return o;
    return nullptr;
  }
  wm::GameObject& Obj(const std::string& path) {
    wm::GameObject* o = Find(path);
    // Throwing ends the test with the path in the message, instead of a null dereference in one of
    // the helpers below.
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool Shown(const std::string& path) { return Obj(path).ActiveInHierarchy(); }
  // Returns whether the button accepted the click. The object must carry a Button.
  bool Click(const std::string& path) { return Obj(path).GetComponent<wm::Button>()->Click(); }
  wm::Toggle& Toggle(const std::string& path) { return *Obj(path).GetComponent<wm::Toggle>(); }
  std::string Text(const std::string& path) { return Obj(path).GetComponent<wm::Label>()->text; }
  std::vector<std::string> Events() { return services->Events(); }

  wm::PreferenceStore prefs{""};
  wm::test::TestWorld w;
  std::unique_ptr<wm::test::LocalServices> services;
};
