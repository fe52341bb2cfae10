// The real house, headless, played through the player's own keys and interaction ray by a
// tester that walks (teleports) and looks (drags the look field) as a player would: a locked
// door's key from where it lies to its door, the hammer from its random slot to a glass, then
// the hammer dropped on the boss's way, and the boss going to the noise. The tester finds
// its targets by what they are, not where the house puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/game_app.hpp"
#include "core/game_manager.hpp"
#include "enemy/enemy_base.hpp"
#include "platform/app/application.hpp"
#include "platform/app/input.hpp"
#include "tester/cheating_item.hpp"
#include "platform/core/engine.hpp"
#include "platform/io/resources.hpp"
#include "platform/physics/components/collider.hpp"
#include "platform/physics/components/physics.hpp"
#include "platform/scene/scene_manager.hpp"
#include "player/player_controller.hpp"
#include "support/test_world.hpp"
#include "world/doors/door_controller.hpp"
#include "world/items/item_base.hpp"
#include "platform/nav/components/navigation.hpp"
#include "platform/nav/nav_path.hpp"
#include "platform/physics/components/box_collider.hpp"
#include "world/props/glass_break.hpp"
#include "world/props/make_sound.hpp"

namespace {

using wm::Vec3;

class HouseTester : public wm::Component {
  WM_COMPONENT(HouseTester, wm::Component)
 public:
  // What happened, written to the log for the test to read after the run.
  static void Beat(const std::string& what) { wm::Log::Info("Tester: {}", what); }

 protected:
  void OnFirstFrame() override { StartRoutine(Run()); }
  // After the touch field has consumed this frame's movement: the drag is read next frame.
  void OnLateFrame() override {
    if (m_drag.x == 0 && m_drag.y == 0) return;
    GameManager::_instance->touchField->Drag(m_drag);
    m_drag = {};
  }

 private:
  PlayerController& Player() { return *PlayerController::Instance.Get(); }
  wm::GameObject* Named(const std::string& name) {
    wm::GameObject* found = nullptr;
    GetWorld().ForEachObject(true, [&](wm::GameObject& o) {
      if (o.Name() == name) found = &o;
      return !found;
    });
    return found;
  }
  // Stands the player `distance` metres from `target` on a side from which the ray reaches it.
  bool StandBefore(wm::GameObject& target, Vec3 aimAt, float distance) {
    const Vec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0.7f, 0, 0.7f}, {-0.7f, 0, 0.7f}, {0.7f, 0, -0.7f}, {-0.7f, 0, -0.7f}};
    for (Vec3 side : sides) {
      Vec3 body{aimAt.x + side.x * distance, 1.56f, aimAt.z + side.z * distance};
      Vec3 eye = body + Vec3{0, 0.9f, 0};
      wm::Physics::RaycastHit hit;
      Vec3 to = aimAt - eye;
      if (!wm::Physics::Raycast(eye, to.Normalized(), to.Length() + 0.3f, -4097, hit)) continue;
      if (hit.collider->GetGameObject().IsDescendantOf(target) || &hit.collider->GetGameObject() == &target) {
        Player().OnTelePortProcess(body);
        return true;
      }
    }
    return false;
  }
  // One drag that turns the view from where it looks now to `aimAt`.
  void LookAt(Vec3 aimAt) {
    PlayerController& p = Player();
    const wm::Transform& cam = p.CameraMain()->GetTransform();
    Vec3 to = aimAt - cam.Position();
    float yaw = std::atan2(to.x, to.z) * wm::kRadToDeg;
    float down = std::atan2(-to.y, std::sqrt(to.x * to.x + to.z * to.z)) * wm::kRadToDeg;
    float nowYaw = p.GetTransform().LocalEulerAngles().y;
    float nowPitch = cam.LocalEulerAngles().x;
    if (nowPitch > 180) nowPitch -= 360;
    float dx = wm::DeltaAngle(nowYaw, yaw) / p.sensitivity;
    float dy = (nowPitch - down) / p.sensitivity;
    m_drag = {dx, dy};
  }
  wm::InputSystem& Keys() { return GetWorld().GetSystem<wm::InputSystem>(); }
  std::string Carried() { return Player().itemCarring.Get() ? Player().itemCarring->Name() : "nothing"; }

  static constexpr float kMeetMomWait = 30;  // seconds: the meeting's cutscene, then the boss
  wm::Vec2 m_drag;

  // Walks to `aim` (a collider's object below `target`) and presses the use key on it.
  struct Visit {
    wm::GameObject* target;
    wm::GameObject* aim;
    std::string name;
  };
  static Vec3 ColliderCentre(wm::GameObject& o) {
    if (auto* box = o.GetComponent<wm::BoxCollider>()) return o.GetTransform().TransformPoint(box->center);
    return o.GetTransform().Position();
  }

  // A locked door (not electric) whose key lies in the house, that key, the hammer and a glass.
  std::vector<Visit> Plan() {
    std::vector<Visit> plan;
    for (DoorController* door : GetWorld().FindObjectsOfType<DoorController>()) {
      if (door->doorStatus != DoorController::DoorState::Lock || door->isElectricDoor || door->requireItemName.empty()) continue;
      wm::GameObject* key = Named(door->requireItemName);
      ItemBase* item = key ? key->GetComponent<ItemBase>() : nullptr;
      if (!item || !key->ActiveInHierarchy() || !door->doorModel.Get()) continue;
      plan.push_back({key, item->model.Get(), key->Name()});
      plan.push_back({&door->GetGameObject(), door->doorModel.Get(), "its door"});
      break;
    }
    for (ItemBase* item : GetWorld().FindObjectsOfType<ItemBase>())
      if (item->GetType().name == "HammerItem") {
        plan.push_back({&item->GetGameObject(), item->model.Get(), "the hammer"});
        break;
      }
    for (GlassBreak* glass : GetWorld().FindObjectsOfType<GlassBreak>()) {
      plan.push_back({&glass->GetGameObject(), &glass->GetGameObject(), "a glass"});
      break;
    }
    return plan;
  }

  wm::Routine Run() {
    EnemyBase* boss = GetWorld().FindObjectOfType<EnemyBase>(true);
    if (boss) boss->SetEnabled(false);  // she waits for the last scene
    std::vector<Visit> plan = Plan();
    Beat("plan of " + std::to_string(plan.size()) + " visits");
    DoorController* door = plan.size() > 1 ? plan[1].target->GetComponent<DoorController>() : nullptr;
    GlassBreak* glass = plan.size() > 3 ? plan[3].target->GetComponent<GlassBreak>() : nullptr;
    for (const Visit& v : plan) {
      Vec3 at = ColliderCentre(*v.aim);
      if (!StandBefore(*v.aim, at, 1.3f)) {
        Beat("cannot see " + v.name);
        break;
      }
      co_await wm::Seconds{0.3f};
      LookAt(at);
      co_await wm::Seconds{1.5f};
      Keys().PressKey(wm::Key::F);
      co_await wm::NextFrame{};
      Keys().ReleaseKey(wm::Key::F);
      co_await wm::Seconds{0.2f};
      Beat(v.name + ": carrying " + Carried());
    }
    if (door) Beat(std::string("door ") + (door->isDoorOpen ? "open" : "shut"));
    if (glass) Beat(std::string("glass ") + (glass->isBreaked ? "broken" : "whole"));

    // The boss's way: she stands at one waypoint; the hammer falls twice at another she can
    // walk to, more than her detection range away (the first impact only finds her).
    std::vector<wm::GameObject*> waypoints;
    GetWorld().ForEachObject(true, [&](wm::GameObject& o) {
      if (o.CompareTag("Waypoints")) waypoints.push_back(&o);
      return true;
    });
    wm::GameObject *from = nullptr, *to = nullptr;
    for (wm::GameObject* a : waypoints)
      for (wm::GameObject* b : waypoints) {
        wm::NavPath path;
        const Vec3 pa = a->GetTransform().Position(), pb = b->GetTransform().Position();
        if (!from && wm::Distance(pa, pb) > 9 && wm::Navigation::CalculatePath(pa, pb, path) && path.IsComplete()) from = a, to = b;
      }
    // A house that brings the boss in when Mom is met: meet her first.
    if (!GetWorld().FindObjectOfType<EnemyBase>()) {
      Player().OnTelePortProcess(CheatingItem::kMeetMomPosition);
      for (float waited = 0; waited < kMeetMomWait && !GetWorld().FindObjectOfType<EnemyBase>(); waited += 0.5f)
        co_await wm::Seconds{0.5f};  // her cutscene plays first
      boss = GetWorld().FindObjectOfType<EnemyBase>();
      if (boss) boss->SetEnabled(false);
    }
    ItemBase* hammer = plan.size() > 2 ? plan[2].target->GetComponent<ItemBase>() : nullptr;
    if (hammer && !hammer->GetGameObject().GetComponent<MakeSound>()) Beat("the hammer makes no noise (no MakeSound)");
    if (boss && from) {
      boss->GetGameObject().SetActive(true);
      boss->GetTransform().SetPosition(from->GetTransform().Position());
      Player().OnTelePortProcess(to->GetTransform().Position() + Vec3{0, 1.02f, 0});
      co_await wm::Seconds{0.5f};
      const Vec3 noise = Player().GetTransform().Position();
      for (int drop = 0; drop < 2; ++drop) {
        Keys().PressKey(wm::Key::G);
        co_await wm::NextFrame{};
        Keys().ReleaseKey(wm::Key::G);
        co_await wm::Seconds{1.5f};
        if (drop == 0) {
          Beat("dropped: carrying " + Carried());
          // Picked up again where it fell, then let go once more.
          if (hammer) Player().itemCarring = hammer->Use(nullptr, &Player().CameraMain()->GetGameObject().Child(0)->GetTransform(), &Player().GetTransform());
          boss->SetEnabled(true);
        }
      }
      const float start = wm::Distance(boss->GetTransform().Position(), noise);
      Beat(std::string("boss heard: ") + (boss->sound.isSound ? "yes" : "no"));
      // Out of her way while she walks to the noise: where she came from.
      Player().OnTelePortProcess(from->GetTransform().Position() + Vec3{0, 1.02f, 0} + Vec3{0.5f, 0, 0.5f});
      co_await wm::Seconds{0.5f};
      Beat(boss->currentState == TypeBehavior::ChaseSound ? "boss: ChaseSound" : "boss: elsewhere");
      co_await wm::Seconds{3};
      Beat(std::string("boss closer: ") + (wm::Distance(boss->GetTransform().Position(), noise) < start - 1.5f ? "yes" : "no"));
    } else {
      Beat("no boss or no pair of waypoints");
    }
  }
};
WM_REGISTER_COMPONENT(HouseTester) {}

TEST(WorldRun, KeyToItsDoorHammerToTheGlassAndADropTheBossGoesTo) {
  wm::test::TempFolder data;
  std::ofstream(data.File("prefs.json")) << R"({"GameMode": 2, "IsInitForFirstGame": 1})";
  wm::AppOptions o = HeadlessGameOptions(data.Path(), std::string(WM_SOURCE_DIR) + "/assets", 5, 1.0f / 90);
  o.frames = 5400;
  wm::LogCapture log;
  wm::Application app(o);
  int status = app.Run([&](wm::World& world, wm::ScriptedInput&) {
    world.OnSceneLoaded.Subscribe([&world](wm::Scene& s) {
      if (s.Name() == "OUTDOOR") world.GetSystem<wm::SceneManager>().LoadSceneAsync("GamePlay");
      if (s.Name() == "GamePlay") world.CreateObject("Tester").AddComponent<HouseTester>();
    }).Release();
  });
  wm::Resources::ClearCache();
  ASSERT_EQ(status, 0);
  // The run is over and its world gone: what the tester wrote down is in the log.
  std::vector<std::string> beats;
  for (const auto& line : log.Lines())
    if (line.text.rfind("Tester: ", 0) == 0) beats.push_back(line.text.substr(8));
  for (const auto& line : log.Lines()) EXPECT_NE(line.level, wm::LogLevel::Error) << line.text;
  ASSERT_GE(beats.size(), 2u);
  const std::string key = beats[1].substr(0, beats[1].find(':'));
  EXPECT_EQ(beats, (std::vector<std::string>{
                       "plan of 4 visits", key + ": carrying " + key, "its door: carrying nothing", "the hammer: carrying Hammer",
                       "a glass: carrying Hammer", "door open", "glass broken", "dropped: carrying nothing", "boss heard: yes",
                       "boss: ChaseSound", "boss closer: yes"}));
}

}  // namespace
