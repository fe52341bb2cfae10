// window_frames: frame times of the game window along a fixed camera path, one quality level
// per run. Run through bench/window_frames.sh (an Xvfb window at 1280x720):
//   window_frames QUALITY DATA_DIR [SHOT_DIR] [figures]
// The main-menu scene's camera turns once round, then the player is stood at every room's
// view point of GamePlay and looks across it; with `figures`, Mom (walking on the spot) and Lily
// stand in front of the eye in every room, so each frame draws and poses both. Frames run uncapped (fixed time step, no swap
// interval) and each ends with glFinish, so a frame's time is what the machine took to make
// it. Prints the time to the main menu, p50/p95 per stretch and overall, and the renderer's
// uploaded bytes. With SHOT_DIR, each stretch's middle frame is saved there as <stretch>_q<QUALITY>.png.
#include <SDL.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeindex>
#include <vector>

#include "core/game_app.hpp"
#include "platform/app/application.hpp"
#include "platform/app/desktop_frontend.hpp"
#include "platform/app/gl_scene_renderer.hpp"
#include "platform/anim/animator.hpp"
#include "enemy/enemy_base.hpp"
#include "platform/nav/components/nav_mesh_agent.hpp"
#include "platform/scene/scene_builder.hpp"
#include "world/puzzles/little_girl_control.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/core/quality_level.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_manager.hpp"
#include "player/player_controller.hpp"
#include "qa/room_views.hpp"

namespace {

using Clock = std::chrono::steady_clock;

using View = qa::RoomView;
// The rooms' view points (each swept ±35° in yaw while it is measured).
constexpr auto& kViews = qa::kRoomViews;
constexpr int kOutdoorFrames = 120, kFramesPerView = 40, kSettleFrames = 4;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// Drives the path and times frames; runs after the front end has drawn and swapped.
class PathSystem : public wm::EngineSystem {
 public:
  PathSystem(wm::World& world, int quality, Clock::time_point start, std::string shots, bool figures)
      : m_world(world), m_quality(quality), m_start(start), m_shots(std::move(shots)), m_figures(figures) {}
  int Order() const override { return 1000; }
  void OnInput() override { wm::QualityLevel::Set(m_quality); }
  void OnDraw() override {
    glFinish();
    auto now = Clock::now();
    double ms = std::chrono::duration<double, std::milli>(now - m_last).count();
    m_last = now;
    auto& scenes = m_world.GetSystem<wm::SceneManager>();
    switch (m_stage) {
      case Stage::Menu:
        if (!scenes.Loading() && scenes.ActiveSceneName() == "OUTDOOR") {
          std::printf("main menu after %.2f s\n", std::chrono::duration<double>(now - m_start).count());
          m_stage = Stage::Outdoor;
          m_frame = -kSettleFrames;
        }
        return;
      case Stage::Outdoor: {
        if (m_frame >= 0) m_times.push_back(ms);
        if (m_frame == kOutdoorFrames / 8) Shot("OUTDOOR");
        if (wm::Camera* cam = m_world.FindObjectOfType<wm::Camera>()) {
          if (m_frame == -kSettleFrames) m_menuCamera = cam->GetTransform().Rotation().EulerAngles();
          wm::Vec3 e = m_menuCamera;
          cam->GetTransform().SetRotation(wm::Quat::Euler(e.x, e.y + 360.0f * float(std::max(m_frame, 0)) / kOutdoorFrames, e.z));
        }
        if (++m_frame == kOutdoorFrames) {
          Report("OUTDOOR");
          scenes.LoadSceneAsync("GamePlay");
          m_stage = Stage::Loading;
        }
        return;
      }
      case Stage::Loading:
        if (!scenes.Loading() && scenes.ActiveSceneName() == "GamePlay" && PlayerController::Instance.Get()) {
          m_stage = Stage::Rooms;
          m_view = 0;
          m_frame = -kSettleFrames;
        }
        return;
      case Stage::Rooms: {
        if (m_frame >= 0) m_times.push_back(ms);
        if (m_frame == kFramesPerView / 2) Shot(kViews[m_view].room);
        if (++m_frame == kFramesPerView) {
          Report(kViews[m_view].room);
          m_frame = -kSettleFrames;
          if (++m_view == int(std::size(kViews))) {
            Finish();
            return;
          }
        }
        Place(kViews[m_view], m_frame);
        return;
      }
      case Stage::Done: return;
    }
  }

 private:
  enum class Stage { Menu, Outdoor, Loading, Rooms, Done };

  void Place(const View& v, int frame) {
    PlayerController* p = PlayerController::Instance.Get();
    if (!p) return;
    p->SetEnabled(false);
    if (auto* cc = p->Controller()) cc->SetEnabled(false);
    float sweep = 35.0f * std::sin(6.2831853f * float(std::max(frame, 0)) / kFramesPerView);
    p->GetTransform().SetPosition(v.eye);
    p->GetTransform().SetRotation(wm::Quat::Euler(0, v.yaw + sweep, 0));
    if (wm::Camera* cam = p->CameraMain()) cam->GetTransform().SetLocalRotation(wm::Quat::Euler(v.pitch, 0, 0));
    if (m_figures) PlaceFigures(v.eye, v.yaw + sweep);
  }

  // Mom 3.2 m ahead of the eye and Lily 2.2 m ahead a little right, both facing it, on the floor
  // under the eye (the player's body centre stands 1.02 m above it).
  void PlaceFigures(wm::Vec3 eye, float yaw) {
    if (!m_mom.Get()) {
      m_mom = wm::InstantiatePrefab("Prefabs/Boss");
      if (m_mom.Get()) {
        if (auto* e = m_mom->GetComponent<EnemyBase>()) e->SetEnabled(false);
        if (auto* n = m_mom->GetComponent<wm::NavMeshAgent>()) n->SetEnabled(false);
        m_mom->SetActive(true);
        if (auto* a = m_mom->GetComponent<wm::Animator>()) a->SetBool("isWalking", true);
      }
      std::vector<LittleGirlControl*> lilies = m_world.FindObjectsOfType<LittleGirlControl>(true);
      if (!lilies.empty()) {
        m_lily = m_world.Instantiate(lilies[0]->GetGameObject());
        if (auto* c = m_lily->GetComponent<LittleGirlControl>()) c->SetEnabled(false);
        if (auto* n = m_lily->GetComponent<wm::NavMeshAgent>()) n->SetEnabled(false);
        m_lily->SetActive(true);
      }
    }
    const wm::Quat turn = wm::Quat::Euler(0, yaw, 0);
    const wm::Vec3 floor{eye.x, eye.y - 1.02f, eye.z}, ahead = turn * wm::Vec3::Forward(), right = turn * wm::Vec3::Right();
    const wm::Quat facing = wm::Quat::Euler(0, yaw + 180, 0);
    if (wm::GameObject* m = m_mom.Get()) {
      m->GetTransform().SetPosition(floor + ahead * 3.2f);
      m->GetTransform().SetRotation(facing);
    }
    if (wm::GameObject* l = m_lily.Get()) {
      l->GetTransform().SetPosition(floor + ahead * 2.2f + right * 0.7f);
      l->GetTransform().SetRotation(facing);
    }
  }

  void Shot(const char* stretch) {
    if (m_shots.empty()) return;
    // The front end saves the next frame it draws, before it shows it.
    m_world.GetSystem<wm::ScriptedInput>().Run("screenshot", {m_shots + "/" + stretch + "_q" + std::to_string(m_quality) + ".png"});
  }

  void Report(const char* stretch) {
    wm::RenderStats stats = m_world.GetSystem<wm::DesktopFrontend>().SceneStats();
    std::printf("  %-20s p50 %6.2f ms  p95 %6.2f ms  (%d draws, %d triangles, %d casters)\n", stretch,
                Percentile(m_times, 0.5), Percentile(m_times, 0.95), stats.meshDraws + stats.shapeDraws, stats.triangles,
                stats.shadowDraws);
    if (std::string(stretch) != "OUTDOOR") m_all.insert(m_all.end(), m_times.begin(), m_times.end());
    m_outdoor = std::string(stretch) == "OUTDOOR" ? m_times : m_outdoor;
    m_times.clear();
  }

  void Finish() {
    std::vector<double> all = m_all;
    all.insert(all.end(), m_outdoor.begin(), m_outdoor.end());
    std::printf("rooms      p50 %6.2f ms  p95 %6.2f ms  (%zu frames)\n", Percentile(m_all, 0.5), Percentile(m_all, 0.95), m_all.size());
    std::printf("all        p50 %6.2f ms  p95 %6.2f ms  (%zu frames)\n", Percentile(all, 0.5), Percentile(all, 0.95), all.size());
    wm::RenderStats stats = m_world.GetSystem<wm::DesktopFrontend>().SceneStats();
    std::printf("uploaded: textures %.1f MiB, buffers %.1f MiB; last frame %d mesh + %d shape draws (%d model triangles), %d shadow casters, scene %dx%d\n",
                double(stats.textureBytes) / (1 << 20), double(stats.bufferBytes) / (1 << 20), stats.meshDraws,
                stats.shapeDraws, stats.triangles, stats.shadowDraws, stats.renderWidth, stats.renderHeight);
    m_stage = Stage::Done;
    m_world.RequestQuit();
  }

  wm::World& m_world;
  int m_quality;
  Clock::time_point m_start, m_last = Clock::now();
  std::string m_shots;
  Stage m_stage = Stage::Menu;
  int m_frame = 0, m_view = 0;
  wm::Vec3 m_menuCamera;
  std::vector<double> m_times, m_all, m_outdoor;
  bool m_figures = false;
  wm::Ref<wm::GameObject> m_mom, m_lily;
};

}  // namespace

int main(int argc, char** argv) {
  auto start = Clock::now();
  const bool figures = argc >= 4 && std::string(argv[argc - 1]) == "figures";
  if (figures) --argc;
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: window_frames QUALITY(0..2) DATA_DIR [SHOT_DIR] [figures]\n");
    return 2;
  }
  int quality = std::atoi(argv[1]);
  std::filesystem::create_directories(argv[2]);
  std::string shots = argc == 4 ? argv[3] : "";
  if (!shots.empty()) std::filesystem::create_directories(shots);
  wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
  wm::AppOptions options = GameAppOptions();
  options.dataDir = argv[2];
  options.seed = 1;
  options.fixedDt = 1.0f / 90;  // uncapped: the loop runs as fast as frames are made
  wm::Application app(options);
  return app.Run([&](wm::World& world, wm::ScriptedInput&) {
    PrepareGameWorld(world);
    SDL_GL_SetSwapInterval(0);
    world.AddSystem(std::type_index(typeid(PathSystem)), std::make_unique<PathSystem>(world, quality, start, shots, figures));
  });
}
