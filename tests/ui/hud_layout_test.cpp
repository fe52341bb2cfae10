// Every screen laid out at the reference size and at a small window: no widget, text,
// crosshair or carried item covers another unless the layout means it (captions in their
// buttons, panels over their dimmed screen). The HUD is laid out in each player state,
// with the touch controls hidden (the desktop) and shown (a touch screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../player/player_scene.hpp"
#include "platform/app/ui_layout_check.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_builder.hpp"
#include "platform/ui/touch_overlay.hpp"
#include "player/input/player_actions.hpp"
#include "ui/i18n_manager.hpp"
#include "world/items/snow_globe_item.hpp"

namespace player_test {
namespace {

struct Size {
  float width, height;
};
constexpr Size kSizes[] = {{1280, 720}, {640, 360}};

class Layout : public PlayerScene {
 protected:
  ~Layout() override { wm::TouchOverlay::Reset(); }

  // The carried item's colliders, projected: the screen rectangle it covers.
  std::vector<wm::KeepClear> Carried(Size size) {
    std::vector<wm::KeepClear> out;
    wm::GameObject* item = player->itemCarring.Get();
    wm::Camera* cam = player->CameraMain();
    if (!item || !cam) return out;
    wm::ScreenRect r{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (auto* box : item->GetComponentsInChildren<wm::BoxCollider>(true)) {
      const wm::Transform& t = box->GetGameObject().GetTransform();
      for (int c = 0; c < 8; ++c) {
        Vec3 corner{(c & 1 ? 0.5f : -0.5f) * box->size.x, (c & 2 ? 0.5f : -0.5f) * box->size.y, (c & 4 ? 0.5f : -0.5f) * box->size.z};
        Vec3 v = cam->WorldToViewportPoint(t.TransformPoint(corner + box->center));
        r = {std::min(r.x0, v.x * size.width), std::min(r.y0, (1 - v.y) * size.height),
             std::max(r.x1, v.x * size.width), std::max(r.y1, (1 - v.y) * size.height)};
      }
    }
    out.push_back({r, "the carried '" + item->Name() + "'"});
    return out;
  }

  // Lays the screens out at each size; every crossing found fails, named with the state.
  void Check(const std::string& state) {
    for (Size size : kSizes) {
      SCOPED_TRACE(state + fmt::format(" at {}x{}", size.width, size.height));
      auto drawn = wm::LayOutScreens(w.world(), size.width, size.height, w->GetSystem<wm::TermTable>().AllText());
      for (const std::string& crossing : wm::FindCrossings(drawn, size.width, size.height, Carried(size)))
        ADD_FAILURE() << crossing;
    }
  }

  void LoadHouse() {
    w->GetSystem<wm::TermTable>().LoadFolder(std::string(WM_SOURCE_DIR) + "/assets/i18n");
    Load({-8, 0, -3.5f}, 180);  // facing the Item target
  }
};

TEST_F(Layout, TheGameScreenInEveryPlayerStateWithAndWithoutTouchControls) {
  LoadHouse();
  for (bool touch : {false, true}) {
    wm::TouchOverlay::Reset();
    if (touch) wm::TouchOverlay::SetAsked(true);
    const std::string how = touch ? " (touch controls)" : " (desktop)";
    Load({-5, 0, 0}, 0);
    Check("standing, nothing aimed at" + how);
    gm->ShowHelpTextProcess("HelpFindLily", 60);
    w.Step();
    Check("a help line" + how);

    Load({-8, 0, -3.5f}, 180);
    Check("aiming at an item" + how);
    wm::GameObject* lighter = wm::InstantiatePrefab("Prefabs/Items/Lighter");
    ASSERT_TRUE(lighter);
    Obj("House/Item").SetActive(false);  // the lighter takes the target's place
    lighter->GetTransform().SetPosition({-8, 1.9f, -4.8f});
    w.Step(2);
    ASSERT_EQ(player->InteractingObject() ? player->InteractingObject()->Name() : "", "Model");
    player->UseAimed();
    w.StepSeconds(1);
    ASSERT_EQ(player->itemCarring.Get(), lighter);
    Check("carrying the lighter" + how);
    player->SetPlayerCrouchState();
    w.Step(5);
    Check("crouched, carrying" + how);
    player->SetPlayerStandState();
    player->DropItem();
    w.Step(2);

    Load({-9, 0, 2.5f}, 0);
    Obj("GameUI/GamePanel/TouchField").GetComponent<wm::TouchField>()->Drag({0, -60});
    w.StepSeconds(1.5f);
    Check("aiming at a bed" + how);
    player->UseAimed();
    w.Step(2);
    ASSERT_TRUE(player->isHiding);
    Check("hiding in the bed" + how);
    player->UseAimed();
    w.Step(2);
    Check("out of the bed" + how);
    EXPECT_FALSE(Shown("DropButton")) << "nothing carried: no Drop";
  }
}

// Each item carried on the desktop is held low and to the right, clear of the crosshair
// and the prompt lines.
TEST_F(Layout, EveryItemCarriedOnTheDesktop) {
  LoadHouse();
  std::vector<std::string> items;
  for (const auto& e : std::filesystem::directory_iterator(std::string(WM_SOURCE_DIR) + "/assets/resources/Prefabs/Items"))
    if (e.path().stem() != "Stick") items.push_back(e.path().stem().string());  // it reaches out along the aim, by design
  std::sort(items.begin(), items.end());
  ASSERT_FALSE(items.empty());
  {
    for (const std::string& name : items) {
      SCOPED_TRACE(name);
      Load({-8, 0, -3.5f}, 180);
      wm::GameObject* item = wm::InstantiatePrefab("Prefabs/Items/" + name);
      ASSERT_TRUE(item);
      if (auto* globe = item->GetComponent<SnowGlobeItem>()) globe->isLock = false;  // else held fast until the wrench frees it
      Obj("House/Item").SetActive(false);
      item->GetTransform().SetPosition({-8, 1.9f, -4.8f});
      w.Step(2);
      player->UseAimed();
      w.StepSeconds(1);
      ASSERT_EQ(player->itemCarring.Get(), item);
      Check("carrying the " + name);
    }
  }
}

TEST_F(Layout, PauseDeathGameOverAndHintsScreens) {
  LoadHouse();
  gm->ShowHelpTextProcess("HelpFindLily", 60);
  w.Step();
  gm->ShowPauseGameUI();
  w.Step();
  Check("paused over a help line");
  gm->ResumeGame();
  gm->ShowHintUI();
  w.Step(2);
  EXPECT_TRUE(Obj("GameUI/HintPanel/HintScreen/List/Empty").ActiveInHierarchy()) << "no hint yet: a word says so";
  Check("the hints screen with no hint yet");
  gm->ResumeGame();
  for (int lifePoints : {1, 0}) {
    gm->lifePoint = lifePoints;
    gm->ShowDeadUI();
    w.Step();
    Check(fmt::format("dead with {} life points", lifePoints));
    gm->ResumeGame();
  }
  gm->ShowEndGameUI();
  w.Step();
  Check("game over");
}

TEST_F(Layout, BestTimesSettingsControlsAndBrightnessScreens) {
  LoadHouse();
  Obj("GameUI").SetActive(false);  // menus, not play
  for (const char* screen : {"Prefabs/UI/UIHightScore", "Prefabs/UI/UISetting", "Prefabs/UI/UIControls", "Prefabs/UI/UIBrightness"}) {
    wm::GameObject* o = wm::InstantiatePrefab(screen);
    ASSERT_TRUE(o);
    o->SetActive(true);
    w.Step(3);
    Check(screen);
    o->SetActive(false);
    w->Destroy(o);
    w.Step();
  }
}

}  // namespace
}  // namespace player_test
