// The game in an off-screen window, played through the window's own input: SDL key and
// mouse events as a keyboard and mouse send them, and SDL's virtual joystick as a
// controller. Checks where the pointer is held across play, pause, the menu and play
// again, that the keys and mouse walk and turn the player, and that a controller plays
// and steers the pause screen with its prompts named by its buttons.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "core/game_manager.hpp"
#include "platform/app/application.hpp"
#include "platform/app/desktop_frontend.hpp"
#include "platform/core/log.hpp"
#include "platform/io/resources.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_controller.hpp"
#include "support/test_world.hpp"
#include "world/doors/door_out_door.hpp"

namespace {

struct Probe {
  bool captured = false, paused = false, playing = false;
  wm::Vec3 position;
  float yaw = 0;
  std::string actions;  // the HUD's line of other actions
};

// The window off-screen, whatever the machine's display (set for this run, then put back).
struct OffscreenWindow {
  OffscreenWindow() {
    if (const char* v = std::getenv("SDL_VIDEODRIVER")) before = v, had = true;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  ~OffscreenWindow() { had ? setenv("SDL_VIDEODRIVER", before.c_str(), 1) : unsetenv("SDL_VIDEODRIVER"); }
  std::string before;
  bool had = false;
};

bool NoWindow(int status, const wm::LogCapture& log) {
  return status != 0 && (log.Contains("cannot open a window") || log.Contains("cannot start the video system"));
}

// Runs the game in a window with `script`; `probes` holds what "probe NAME" saw.
int RunWindow(const std::string& script, std::map<std::string, Probe>& probes, wm::LogCapture& log) {
  OffscreenWindow offscreen;
  wm::test::TempFolder data;
  std::ofstream(data.File("prefs.json")) << R"({"IsInitForFirstGame": 1, "BrightnessChosen": 1})";
  std::ofstream(data.File("run.txt")) << script;
  wm::AppOptions o;
  o.dataDir = data.Path();
  o.assetsDir = std::string(WM_SOURCE_DIR) + "/assets";
  o.seed = 5;
  o.startScene = "Startup";
  o.fixedDt = 1.0f / 30;  // as the automatic player runs: half the frames of a 60 Hz run
  o.frames = 30 * 40;
  o.scriptFile = data.File("run.txt");
  int status;
  {
    wm::Application app(o);
    status = app.Run([&](wm::World& world, wm::ScriptedInput& script) {
      script.AddCommand("open", [&world](const std::vector<std::string>& a) {
        wm::GameObject* d = a.size() == 1 ? world.Find(a[0]) : nullptr;
        auto* door = d ? d->GetComponentInChildren<DoorOutDoor>() : nullptr;
        if (door) door->Use(nullptr, nullptr, nullptr);
        return door != nullptr;
      });
      // A key as the keyboard sends it: "sdlkey W down".
      script.AddCommand("sdlkey", [](const std::vector<std::string>& a) {
        if (a.size() != 2) return false;
        SDL_Event e{};
        e.type = a[1] == "down" ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = SDL_GetScancodeFromName(a[0].c_str());
        e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
        return e.key.keysym.scancode != SDL_SCANCODE_UNKNOWN && SDL_PushEvent(&e) == 1;
      });
      // The mouse moved by (dx, dy) window pixels, y down.
      script.AddCommand("mouse", [](const std::vector<std::string>& a) {
        if (a.size() != 2) return false;
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = std::stoi(a[0]);
        e.motion.yrel = std::stoi(a[1]);
        return SDL_PushEvent(&e) == 1;
      });
      script.AddCommand("probe", [&world, &probes](const std::vector<std::string>& a) {
        if (a.size() != 1) return false;
        Probe p;
        p.captured = world.GetSystem<wm::DesktopFrontend>().PointerCaptured();
        if (GameManager* gm = GameManager::_instance.Get()) {
          p.paused = gm->isGamePause;
          if (wm::GameObject* actions = gm->GameUI.Get() ? gm->GameUI->Find("Actions") : nullptr)
            p.actions = actions->GetComponent<wm::Label>()->text;
        }
        if (PlayerController* player = PlayerController::Instance.Get(); player && player->GetGameObject().ActiveInHierarchy()) {
          p.playing = true;
          p.position = player->GetTransform().Position();
          p.yaw = player->ViewAngles().x;
        }
        probes[a[0]] = p;
        return true;
      });
    });
    wm::Resources::ClearCache();
  }
  return status;
}

TEST(WindowControls, KeysAndMouseWalkAndTurnAndThePointerIsHeldOnlyInPlay) {
  std::map<std::string, Probe> p;
  wm::LogCapture log;
  const int status = RunWindow(R"(
3.0 click NewGameButton
3.6 click MainMenu/UIGameMode/Panel/PlayButton
2.0 probe menu
5.0 open Path/FrontDoor
10.0 probe house
10.1 sdlkey A down
11.1 sdlkey A up
11.5 probe walked
11.6 mouse 300 0
11.7 mouse 300 0
12.5 probe turned
12.6 sdlkey Escape down
12.7 sdlkey Escape up
13.0 probe paused
13.2 click GameUI/PausePanel/ResumeButton
13.6 probe resumed
13.8 sdlkey Escape down
13.9 sdlkey Escape up
14.2 click GameUI/PausePanel/QuitButton
14.5 click GameUI/PopupConfirm/YesButton
18.0 probe menuAgain
18.2 click MainMenu/Left/ContinueButton
25.0 probe continued
26.0 quit
)", p, log);
  if (NoWindow(status, log)) GTEST_SKIP() << "no window on this machine";
  ASSERT_EQ(status, 0);
  for (const char* name : {"menu", "house", "walked", "turned", "paused", "resumed", "menuAgain", "continued"})
    ASSERT_TRUE(p.count(name)) << name;
  EXPECT_FALSE(p["menu"].captured) << "the menu keeps the pointer";
  ASSERT_TRUE(p["house"].playing);
  EXPECT_TRUE(p["house"].captured) << "play holds it";
  EXPECT_GT(Distance(p["walked"].position, p["house"].position), 1.0f) << "A walked (the window's key, not a script's)";
  EXPECT_GT(std::abs(p["turned"].yaw - p["walked"].yaw), 20.0f) << "the mouse turned the view";
  EXPECT_TRUE(p["paused"].paused);
  EXPECT_FALSE(p["paused"].captured) << "Escape pauses and frees the pointer";
  EXPECT_TRUE(p["resumed"].captured);
  EXPECT_FALSE(p["menuAgain"].captured);
  EXPECT_TRUE(p["continued"].playing);
  EXPECT_TRUE(p["continued"].captured) << "back in play, held again";
  EXPECT_NE(p["house"].actions.find("Esc"), std::string::npos) << p["house"].actions;
}

TEST(WindowControls, AVirtualControllerWalksLooksPausesAndResumesWithItsOwnButtonsNamed) {
  std::map<std::string, Probe> p;
  wm::LogCapture log;
  const int status = RunWindow(R"(
1.0 pad attach
3.0 click NewGameButton
3.6 click MainMenu/UIGameMode/Panel/PlayButton
5.0 open Path/FrontDoor
10.0 probe house
10.1 pad stick Left -1 0
11.1 pad stick Left 0 0
11.5 probe walked
11.6 pad stick Right 1 0
12.1 pad stick Right 0 0
12.5 probe turned
12.6 pad press Start
12.7 pad release Start
13.0 probe paused
13.1 pad press East
13.2 pad release East
13.6 probe resumed
14.0 pad detach
14.5 probe unplugged
15.0 quit
)", p, log);
  if (NoWindow(status, log)) GTEST_SKIP() << "no window on this machine";
  ASSERT_EQ(status, 0);
  for (const char* name : {"house", "walked", "turned", "paused", "resumed", "unplugged"}) ASSERT_TRUE(p.count(name)) << name;
  EXPECT_TRUE(log.Contains("Game controller: Virtual controller"));
  EXPECT_GT(Distance(p["walked"].position, p["house"].position), 1.0f) << "the left stick walked";
  EXPECT_GT(std::abs(p["turned"].yaw - p["walked"].yaw), 20.0f) << "the right stick turned the view";
  EXPECT_NE(p["turned"].actions.find("Start"), std::string::npos) << "prompts name the pad's buttons: " << p["turned"].actions;
  EXPECT_TRUE(p["paused"].paused) << "Start pauses";
  EXPECT_FALSE(p["resumed"].paused) << "East backs out of the pause screen";
  EXPECT_TRUE(log.Contains("Game controller pulled out"));
}

}  // namespace
