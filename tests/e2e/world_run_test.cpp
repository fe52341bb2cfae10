// The real house, headless, played through the player's own keys and interaction ray by a
// tester that walks (teleports) and looks (drags the look field) as a player would: the
// bathroom key from its place to its door, the hammer from its random slot to the glass
// cabinet, then the hammer dropped beside the boss's way, and the boss going to the noise.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/game_app.hpp"
#include "core/game_manager.hpp"
#include "enemy/enemy_base.hpp"
#include "platform/app/application.hpp"
#include "platform/app/input.hpp"
#include "platform/core/engine.hpp"
#include "platform/io/resources.hpp"
#include "platform/physics/components/collider.hpp"
#include "platform/physics/components/physics.hpp"
#include "platform/scene/scene_manager.hpp"
#include "player/player_controller.hpp"
#include "qa/cheating_item.hpp"
#include "support/test_world.hpp"
#include "world/doors/door_controller.hpp"
#include "world/items/item_base.hpp"
#include "world/props/glass_break.hpp"

namespace {

using wm::Vec3;

class HouseTester : public wm::Component {
  WM_COMPONENT(HouseTester, wm::Component)
 public:
  // What happened, written to the log for the test to read after the run.
  static void Beat(const std::string& what) { wm::Log::Info("Tester: {}", what); }

 protected:
  void OnFirstFrame() override {
    StartRoutine(Run());
    StartRoutine(FeedLook());
  }
  // At the frame's end, after every late step (the touch field forgets its movement in its
  // own, whose place in the order changes when a cutscene switches the panel off and on):
  // the drag is read next frame.
  wm::Routine FeedLook() {
    for (;;) {
      co_await wm::EndOfFrame{};
      if (m_drag.x == 0 && m_drag.y == 0) continue;
      GameManager::_instance->touchField->Drag(m_drag);
      m_drag = {};
    }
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

  wm::Vec2 m_drag;

  wm::Routine Run() {
    // Meeting Mom brings her into the house; she waits for the last scene.
    Player().OnTelePortProcess(CheatingItem::kMeetMomPosition);
    co_await wm::Seconds{16};  // her greeting
    EnemyBase* boss = GetWorld().FindObjectOfType<EnemyBase>();
    if (boss) boss->SetEnabled(false);
    struct Step { const char* target; const char* aimChild; Vec3 offset; };
    const Step steps[] = {{"BathroomKey", "Model", {}}, {"DoorBathroom", "Leaf", {}}, {"Hammer", "Model", {}}, {"Glass", "", {0, 0, 0}}};
    for (const Step& s : steps) {
      wm::GameObject* target = Named(s.target);
      if (!target) {
        Beat(std::string("no ") + s.target);
        break;
      }
      wm::GameObject* aim = *s.aimChild ? target->Find(s.aimChild) : target;
      Vec3 at = aim->GetTransform().Position() + s.offset;
      if (auto* box = aim->GetComponent<wm::BoxCollider>()) at = aim->GetTransform().TransformPoint(box->center);
      if (!StandBefore(*aim, at, 1.3f)) {
        Beat(std::string("cannot see ") + s.target);
        break;
      }
      co_await wm::Seconds{0.3f};
      LookAt(at);
      co_await wm::Seconds{1.5f};
      Keys().PressKey(wm::Key::F);
      co_await wm::NextFrame{};
      Keys().ReleaseKey(wm::Key::F);
      co_await wm::Seconds{0.2f};
      Beat(std::string(s.target) + ": carrying " + Carried());
    }
    if (auto* door = Named("DoorBathroom")) {
      DoorController* d = door->GetComponent<DoorController>();
      Beat(std::string("bathroom door ") + (d->isDoorOpen ? "open" : "shut"));
    }
    if (auto* glass = Named("Glass"))
      Beat(std::string("glass ") + (glass->GetComponent<GlassBreak>()->isBreaked ? "broken" : "whole"));
    if (auto* wrench = Named("Wrench")) Beat(std::string("wrench ") + (wrench->ActiveSelf() ? "shown" : "hidden"));

    // The boss's way: she stands in the kitchen; the hammer falls twice in the hall beyond
    // its door (the first impact only finds her).
    if (boss) {
      boss->GetTransform().SetPosition({11, 0.54f, 3.2f});
      Player().OnTelePortProcess({4, 1.56f, 2.5f});
      co_await wm::Seconds{0.5f};
      const Vec3 noise = Player().GetTransform().Position();
      for (int drop = 0; drop < 2; ++drop) {
        Keys().PressKey(wm::Key::G);
        co_await wm::NextFrame{};
        Keys().ReleaseKey(wm::Key::G);
        co_await wm::Seconds{1.5f};
        if (drop == 0) {
          Beat("dropped: carrying " + Carried());
          // Pick it up again where it fell.
          wm::GameObject* hammer = Named("Hammer");
          Player().itemCarring = hammer->GetComponent<ItemBase>()->Use(nullptr, &Player().CameraMain()->GetGameObject().Child(0)->GetTransform(), &Player().GetTransform());
          boss->SetEnabled(true);
          Player().OnTelePortProcess({4, 1.56f, 4.2f});
          co_await wm::Seconds{0.3f};
        }
      }
      const float start = wm::Distance(boss->GetTransform().Position(), noise);
      Beat(std::string("boss heard: ") + (boss->sound.isSound ? "yes" : "no"));
      // Out of her way while she walks to the noise.
      Player().OnTelePortProcess({-10, 1.56f, -8});
      co_await wm::Seconds{0.5f};
      Beat(boss->currentState == TypeBehavior::ChaseSound ? "boss: ChaseSound" : "boss: elsewhere");
      co_await wm::Seconds{3};
      Beat(std::string("boss closer: ") + (wm::Distance(boss->GetTransform().Position(), noise) < start - 1.5f ? "yes" : "no"));
    }
  }
};
WM_REGISTER_COMPONENT(HouseTester) {}

TEST(WorldRun, KeyToItsDoorHammerToTheGlassAndADropTheBossGoesTo) {
  wm::test::TempFolder data;
  std::ofstream(data.File("prefs.json")) << R"({"GameMode": 2, "IsInitForFirstGame": 1})";
  wm::AppOptions o = GameAppOptions();
  o.headless = true;
  o.dataDir = data.Path();
  o.assetsDir = std::string(WM_SOURCE_DIR) + "/assets";
  o.seed = 5;
  o.fixedDt = 1.0f / 90;
  o.frames = 3900;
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
  EXPECT_EQ(beats, (std::vector<std::string>{
                       "BathroomKey: carrying BathroomKey", "DoorBathroom: carrying nothing", "Hammer: carrying Hammer",
                       "Glass: carrying Hammer", "bathroom door open", "glass broken", "wrench shown",
                       "dropped: carrying nothing", "boss heard: yes", "boss: ChaseSound", "boss closer: yes"}));
}

}  // namespace
