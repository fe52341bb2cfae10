// Every button of every screen does something: in the real scenes (the menu over the night view
// and the house with its game interface, hint screen, tester's panel and cutscenes), each
// button is pressed once in a fresh scene with its screen shown, and what a player or the
// game could see afterwards must differ from what two frames without the press give.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/log.hpp"
#include "platform/io/preferences.hpp"
#include "platform/io/resources.hpp"
#include "platform/scene/scene_manager.hpp"
#include "core/game_manager.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/system_dialog.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_controller.hpp"
#include "tester/cheating_item.hpp"
#include "world/items/item_base.hpp"
#include "services/game_services_manager.hpp"
#include "support/local_services.hpp"
#include "support/test_world.hpp"

namespace {

using State = std::map<std::string, std::string>;

// Rows copied from a template at run time: the template itself is never shown; the rows it
// makes are pressed by the hint-screen and tester's-panel tests.
const std::set<std::string> kTemplates = {
    "GameUI/HintPanel/HintScreen/List/Content/GroupRow/Entry",
    "TesterTools/Panel/List/CheatingItem",
};

void Walk(const wm::GameObject& o, State& s) {
  const std::string path = o.Path();
  s[path] = o.ActiveSelf() ? "on" : "off";
  if (auto* l = o.GetComponent<wm::Label>()) s[path + "#text"] = l->text;
  if (auto* b = o.GetComponent<wm::Button>()) s[path + "#interactable"] = b->interactable ? "1" : "0";
  if (auto* t = o.GetComponent<wm::Toggle>()) s[path + "#on"] = t->isOn ? "1" : "0";
  if (auto* sl = o.GetComponent<wm::Slider>()) s[path + "#value"] = std::to_string(sl->value);
  for (const auto& child : o.Children()) Walk(*child, s);
}

class Buttons : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs = std::make_unique<wm::PreferenceStore>(folder.File("prefs.json"));
    wm::Preferences::Install(prefs.get());
  }
  void TearDown() override {
    world.reset();
    services.reset();
    wm::Preferences::Install(nullptr);
    wm::Resources::ClearCache();
  }

  // A fresh world with the scene loaded and settled; a saved run to continue, and a new run's
  // preferences for the house.
  void Fresh(const std::string& scene) {
    services.reset();
    world.reset();
    prefs->DeleteAll();
    prefs->SetInt("HasSaveGame", 1);
    prefs->SetInt("GameMode", 2);
    prefs->SetInt("IsInitForFirstGame", 1);
    world = std::make_unique<wm::test::TestWorld>(1.0f / 30);
    services = std::make_unique<wm::test::LocalServices>(world->world(), false, folder.Path() + "/" + scene);
    services->Provider().SetPlayerName("Ann");  // no name prompt over the menu
    // From the start-up scene, as the game starts: its loading screen stays for later loads.
    auto& scenes = world->world().GetSystem<wm::SceneManager>();
    scenes.SetDeterministic(true);
    scenes.LoadScene("Startup");
    for (int i = 0; i < 600 && scenes.ActiveSceneName() != "OUTDOOR"; ++i) world->Step();
    ASSERT_EQ(scenes.ActiveSceneName(), "OUTDOOR");
    if (scene != "OUTDOOR") scenes.LoadScene(scene);
    world->Step(3);
  }

  PlayerController& Player() { return *PlayerController::Instance.Get(); }
  // Puts `o` a metre ahead of the player's eyes, where the interaction ray meets it.
  void InSight(wm::GameObject& o) {
    const wm::Transform& eye = Player().GetGameObject().GetComponentInChildren<wm::Camera>()->GetTransform();
    o.GetTransform().SetPosition(eye.Position() + eye.Forward() * 1.0f);
    world->Step(3);
  }
  wm::GameObject& Item(const std::string& name) {
    for (ItemBase* i : world->world().FindObjectsOfType<ItemBase>(true))
      if (i->GetGameObject().Name() == name) return i->GetGameObject();
    throw std::runtime_error("no item " + name);
  }
  // A bed in sight: tagged so, with its hide point as first child.
  void BedInSight() {
    wm::GameObject& bed = world->world().CreateObject("TestBed");
    bed.SetTag("Bed");
    bed.AddComponent<wm::BoxCollider>().size = {1.0f, 0.4f, 1.0f};
    world->world().CreateObject("HidePoint", &bed);
    InSight(bed);
    ASSERT_EQ(Player().InteractingObject(), &bed);
  }

  // The moment a button is met in, where being shown is not enough.
  void Prepare(const std::string& path) {
    GameManager* gm = GameManager::_instance.Get();
    if (path == "GameUI/GamePanel/UseButton" || path == "GameUI/GamePanel/DropButton") {
      InSight(Item("Hammer"));
      ASSERT_TRUE(Player().InteractingObject() && Player().InteractingObject()->IsDescendantOf(Item("Hammer")));
      if (path == "GameUI/GamePanel/DropButton") Player().UseItem();
    } else if (path == "GameUI/GamePanel/HideButton" || path == "GameUI/GamePanel/GetOutButton") {
      BedInSight();
      if (path == "GameUI/GamePanel/GetOutButton") Player().HideInBed();
    } else if (path == "GameUI/DeadPanel/UseLifePointButton") {
      gm->lifePoint = 1;
      gm->ShowDeadUI();
    } else if (path == "TesterTools/Panel/TabPlaces") {
      world->world().Find("TesterTools/Panel/TabProcesses")->GetComponent<wm::Button>()->Click();
    } else if (path == "MeetMomCutScene/Scene/SkipButton") {
      CheatingItem::OnTelePort.Raise(CheatingItem::kMeetMomPosition);  // onto the meet-mom spot
      world->Step(5);
    } else if (path == "LostDaughterCutScene/Scene/SkipButton") {
      CheatingItem::OnTelePort.Raise(world->world().Find("LostDaughterCutScene")->GetTransform().Position());
      world->Step(5);
    }
    world->Step(2);
  }

  State Snapshot() {
    State s;
    wm::World& w = world->world();
    for (wm::Scene* scene : w.LoadedScenes())
      for (const auto& root : scene->Roots()) Walk(*root, s);
    s["#quit"] = w.QuitRequested() ? "1" : "0";
    s["#scene"] = w.GetSystem<wm::SceneManager>().ActiveSceneName() + (w.GetSystem<wm::SceneManager>().Loading() ? " loading" : "");
    s["#timeScale"] = std::to_string(w.GetTime().timeScale);
    s["#signedIn"] = GameServicesManager::Instance().IsInitialized() ? "1" : "0";
    services->Pump();
    s["#dialog"] = wm::SystemDialog::Current() ? wm::SystemDialog::Current()->title : "";
    prefs->Save();
    std::ifstream in(prefs->FilePath());
    std::stringstream text;
    text << in.rdbuf();
    s["#prefs"] = text.str();
    return s;
  }

  // Info lines logged since `from`.
  std::set<std::string> Logged(const wm::LogCapture& log, size_t from) {
    std::set<std::string> lines;
    for (size_t i = from; i < log.Lines().size(); ++i)
      if (log.Lines()[i].level == wm::LogLevel::Info) lines.insert(log.Lines()[i].text);
    return lines;
  }

  // Presses every button of `scene`; each gets a scene of its own.
  void PressEach(const std::string& scene) {
    Fresh(scene);
    std::vector<std::string> paths;
    for (wm::Button* b : world->world().FindObjectsOfType<wm::Button>(true)) {
      const std::string path = b->GetGameObject().Path();
      // The menu scene carries the game interface hidden: it is pressed in the house.
      if (!kTemplates.count(path) && !(scene == "OUTDOOR" && path.rfind("GameUI/", 0) == 0)) paths.push_back(path);
    }
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
      SCOPED_TRACE(scene + ": " + path);
      Fresh(scene);
      wm::Button* button = nullptr;
      for (wm::Button* b : world->world().FindObjectsOfType<wm::Button>(true))
        if (b->GetGameObject().Path() == path) button = b;
      ASSERT_NE(button, nullptr);
      // Its screen shown, as a player meets it.
      auto show = [button] {
        std::vector<wm::GameObject*> chain;
        for (wm::GameObject* o = &button->GetGameObject(); o; o = o->Parent()) chain.push_back(o);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SetActive(true);
        button->interactable = true;
      };
      show();
      world->Step(2);
      Prepare(path);
      if (HasFatalFailure()) return;
      wm::LogCapture log;
      const State before = Snapshot();
      world->Step(2);
      const State idle = Snapshot();  // what changes by itself is no effect of the press
      const std::set<std::string> idleLines = Logged(log, 0);
      const size_t mark = log.Lines().size();
      // A button the game shows only in its own moments (aiming at a door, carrying, in a
      // bed) it hides again every frame: shown just for the press, it is hidden again after.
      if (!button->GetGameObject().ActiveInHierarchy()) show();
      ASSERT_TRUE(button->Click()) << "not pressable";
      world->Step(2);
      const State after = Snapshot();
      std::vector<std::string> effects;
      for (const auto& [key, value] : after) {
        auto b = before.find(key), i = idle.find(key);
        const bool steady = b != before.end() && i != idle.end() && b->second == i->second;
        if (steady && i->second != value) effects.push_back(key);
        if (i == idle.end() && b == before.end()) effects.push_back(key);  // something new
      }
      for (const std::string& line : Logged(log, mark))
        if (!idleLines.count(line)) effects.push_back("log: " + line);
      EXPECT_FALSE(effects.empty()) << "pressing it changes nothing";
    }
  }

  wm::test::TempFolder folder;
  std::unique_ptr<wm::PreferenceStore> prefs;
  std::unique_ptr<wm::test::TestWorld> world;
  std::unique_ptr<wm::test::LocalServices> services;
};

TEST_F(Buttons, EveryButtonOfTheMenuDoesSomething) { PressEach("OUTDOOR"); }

TEST_F(Buttons, EveryButtonOfTheHouseDoesSomething) { PressEach("GamePlay"); }

}  // namespace
