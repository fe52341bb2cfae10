// room_shots: screenshots of every room of the house from the window, for looking at the level.
//   xvfb-run -a -s '-screen 0 1280x720x24' build/debug/room_shots OUT_DIR
// The player is stood at each room's view point (its controller off, so the view stays put)
// and the next frame is saved as OUT_DIR/<room>.png.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "core/game_app.hpp"
#include "platform/app/application.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_manager.hpp"
#include "player/player_controller.hpp"
#include "qa/room_views.hpp"

namespace {

using View = qa::RoomView;

// Every room's view point; last, the meet-mom spot, since standing on it brings Lily, the lighter
// and the boss in.
const std::vector<View> kViews = [] {
  std::vector<View> v(std::begin(qa::kRoomViews), std::end(qa::kRoomViews));
  v.push_back({"HallAfterMeetingMom", {-9.9f, 1.56f, 1.08f}, 300, 5});
  return v;
}();

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: room_shots OUT_DIR\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  const std::filesystem::path data = out / "data";
  const std::filesystem::path script = out / "shots.txt";
  {
    std::ofstream s(script);
    s << "3.0 load GamePlay\n";
    float t = 6;
    for (const View& v : kViews) {
      s << t << " place " << v.room << "\n";
      s << t + 0.5f << " screenshot " << (out / (std::string(v.room) + ".png")).string() << "\n";
      t += 1;
    }
    s << t << " quit\n";
  }
  wm::AudioEngineSystem::SetDefaultBackend(wm::BackendKind::Simulated);
  wm::AppOptions options = GameAppOptions();
  options.dataDir = data.string();
  options.seed = 1;
  options.scriptFile = script.string();
  wm::Application app(options);
  return app.Run([](wm::World& world, wm::ScriptedInput& s) {
    PrepareGameWorld(world);
    s.AddCommand("load", [&world](const std::vector<std::string>& a) {
      return a.size() == 1 && world.GetSystem<wm::SceneManager>().LoadSceneAsync(a[0]) != nullptr;
    });
    s.AddCommand("place", [](const std::vector<std::string>& a) {
      PlayerController* p = PlayerController::Instance.Get();
      if (!p || a.size() != 1) return false;
      for (const View& v : kViews) {
        if (a[0] != v.room) continue;
        p->SetEnabled(false);
        if (auto* cc = p->Controller()) cc->SetEnabled(false);
        p->GetTransform().SetPosition(v.eye);
        p->GetTransform().SetRotation(wm::Quat::Euler(0, v.yaw, 0));
        if (wm::Camera* cam = p->CameraMain()) cam->GetTransform().SetLocalRotation(wm::Quat::Euler(v.pitch, 0, 0));
        return true;
      }
      return false;
    });
  });
}
