// figure_shots: screenshots of the figures from the window, for looking at how they move.
//   xvfb-run -a -s '-screen 0 1280x720x24' build/release/figure_shots SCRIPT
// Runs the game with SCRIPT's commands (README's "Scripted input") and these besides:
//   load SCENE             goes to SCENE
//   eye X Y Z YAW PITCH    stands the player's body centre there, its controls off (switched on
//                          first where it is off)
//   mom X Y Z YAW          a Mom of the Boss prefab there, her mind off (the script acts for her)
//   lily X Y Z YAW         a Lily copied from GamePlay's arrival template, not following
//   act WHO STATE SPEED    WHO (mom, lily) enters STATE (Idle, Walk, or a trigger: Howl, Attack,
//                          LookAround) and walks ahead at SPEED metres a second
//   look WHO X Y Z         turns WHO's head toward the point ("look WHO ahead" stops)
//   camera X Y Z YAW PITCH a camera of its own there (seen where no other camera is on)
//   off PATH               switches an object off (a menu in the way)
//   kill                   the game-over kill plays
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/game_app.hpp"
#include "core/game_manager.hpp"
#include "enemy/enemy_base.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/figure_animator.hpp"
#include "platform/app/application.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/nav/components/nav_mesh_agent.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_builder.hpp"
#include "platform/scene/scene_manager.hpp"
#include "player/player_controller.hpp"
#include "world/puzzles/little_girl_control.hpp"

namespace {

// Walks its object ahead at `speed`.
class ShotMover : public wm::Component {
  WM_COMPONENT(ShotMover, wm::Component)
 public:
  float speed = 0;

 protected:
  void OnFrame() override {
    wm::Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Forward() * (speed * wm::Time::DeltaTime()));
  }
};
WM_REGISTER_COMPONENT(ShotMover) {}

wm::Ref<wm::GameObject> g_mom, g_lily;

float Num(const std::string& s) { return std::stof(s); }

wm::GameObject* Place(wm::GameObject* o, const std::vector<std::string>& a, size_t at) {
  if (!o) return nullptr;
  o->GetTransform().SetPosition({Num(a[at]), Num(a[at + 1]), Num(a[at + 2])});
  o->GetTransform().SetRotation(wm::Quat::Euler(0, Num(a[at + 3]), 0));
  o->SetActive(true);
  o->AddComponent<ShotMover>();
  return o;
}

wm::GameObject* Who(const std::string& name) { return name == "mom" ? g_mom.Get() : name == "lily" ? g_lily.Get() : nullptr; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: figure_shots SCRIPT\n";
    return 2;
  }
  const std::filesystem::path script = argv[1];
  wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
  wm::AppOptions options = GameAppOptions();
  options.dataDir = (std::filesystem::temp_directory_path() / "figure_shots_data").string();
  std::filesystem::remove_all(options.dataDir);
  options.seed = 1;
  options.scriptFile = script.string();
  wm::Application app(options);
  return app.Run([](wm::World& world, wm::ScriptedInput& s) {
    PrepareGameWorld(world);
    s.AddCommand("load", [&world](const std::vector<std::string>& a) {
      return a.size() == 1 && world.GetSystem<wm::SceneManager>().LoadSceneAsync(a[0]) != nullptr;
    });
    s.AddCommand("eye", [](const std::vector<std::string>& a) {
      PlayerController* p = PlayerController::Instance.Get();
      if (!p) {  // outdoors the player is off until a run starts
        for (PlayerController* off : wm::FindObjectsOfType<PlayerController>(true)) off->GetGameObject().SetActive(true);
        p = PlayerController::Instance.Get();
      }
      if (!p || a.size() != 5) return false;
      p->SetEnabled(false);
      if (auto* cc = p->Controller()) cc->SetEnabled(false);
      p->GetTransform().SetPosition({Num(a[0]), Num(a[1]), Num(a[2])});
      p->GetTransform().SetRotation(wm::Quat::Euler(0, Num(a[3]), 0));
      if (wm::Camera* cam = p->CameraMain()) cam->GetTransform().SetLocalRotation(wm::Quat::Euler(Num(a[4]), 0, 0));
      return true;
    });
    s.AddCommand("mom", [](const std::vector<std::string>& a) {
      if (a.size() != 4) return false;
      wm::GameObject* o = wm::InstantiatePrefab("Prefabs/Boss");
      if (!o) return false;
      if (auto* e = o->GetComponent<EnemyBase>()) e->SetEnabled(false);
      if (auto* n = o->GetComponent<wm::NavMeshAgent>()) n->SetEnabled(false);
      g_mom = Place(o, a, 0);
      return true;
    });
    s.AddCommand("lily", [&world](const std::vector<std::string>& a) {
      std::vector<LittleGirlControl*> found = world.FindObjectsOfType<LittleGirlControl>(true);
      if (found.empty() || a.size() != 4) return false;
      wm::GameObject* o = world.Instantiate(found[0]->GetGameObject());
      if (auto* c = o->GetComponent<LittleGirlControl>()) c->SetEnabled(false);
      if (auto* n = o->GetComponent<wm::NavMeshAgent>()) n->SetEnabled(false);
      g_lily = Place(o, a, 0);
      return true;
    });
    s.AddCommand("act", [](const std::vector<std::string>& a) {
      wm::GameObject* o = a.size() == 3 ? Who(a[0]) : nullptr;
      wm::Animator* an = o ? o->GetComponent<wm::Animator>() : nullptr;
      if (!an) return false;
      const std::string walking = a[0] == "lily" ? "isMoving" : "isWalking";
      if (a[1] == "Idle" || a[1] == "Walk") an->SetBool(walking, a[1] == "Walk");
      else an->SetTrigger(a[1]);
      o->GetComponent<ShotMover>()->speed = Num(a[2]);
      return true;
    });
    s.AddCommand("look", [](const std::vector<std::string>& a) {
      wm::GameObject* o = a.empty() ? nullptr : Who(a[0]);
      wm::FigureAnimator* f = o ? o->GetComponent<wm::FigureAnimator>() : nullptr;
      if (!f) return false;
      if (a.size() == 2 && a[1] == "ahead") f->LookAhead();
      else if (a.size() == 4) f->LookAt({Num(a[1]), Num(a[2]), Num(a[3])});
      else return false;
      return true;
    });
    s.AddCommand("camera", [&world](const std::vector<std::string>& a) {
      if (a.size() != 5) return false;
      static wm::Ref<wm::GameObject> shot;
      if (!shot.Get()) {
        shot = &world.CreateObject("ShotCamera");
        shot->AddComponent<wm::Camera>();
      }
      shot->GetTransform().SetPosition({Num(a[0]), Num(a[1]), Num(a[2])});
      shot->GetTransform().SetRotation(wm::Quat::Euler(Num(a[4]), Num(a[3]), 0));
      return true;
    });
    s.AddCommand("off", [&world](const std::vector<std::string>& a) {
      wm::GameObject* o = a.size() == 1 ? world.Find(a[0]) : nullptr;
      if (o) o->SetActive(false);
      return o != nullptr;
    });
    s.AddCommand("kill", [](const std::vector<std::string>&) {
      GameManager* gm = GameManager::_instance.Get();
      if (!gm) return false;
      // As the game-over path does, the player is off first.
      if (PlayerController* p = PlayerController::Instance.Get()) p->GetGameObject().SetActive(false);
      gm->ShowCutSceneGameOver();
      return true;
    });
  });
}
