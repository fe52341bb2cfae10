// What posing the figures costs on the CPU: sampling their clips, blending and cross-fading them,
// the head's turn and the bone palette, for Mom's real model (45 joints, 46 channels a clip).
//   one pose   the heaviest steady frame of one figure: a cross-fade from Idle into a walk
//              blended with the run, and the head turned (four clips laid, two turns)
//   figures    a world of 100 Moms chasing (animator, FigureAnimator, MeshRenderer), one frame;
//              with sampling off, the same frame without the posing: the difference over 100 is
//              the cost of a figure a frame
//
// Run: build/release/figure_poses --benchmark_min_time=0.2 --benchmark_repetitions=3
//   --benchmark_report_aggregates_only=true
// Measured 2027-01-03 on the shared 15-core machine under load (load average 27; Release; medians
// of 3): one pose 1.93 us; 100 figures 162 us a frame with sampling on, 1.9 us off: 1.6 us a figure.
// Before bones held still by a clip were read as one key (most fingers in most clips), and one
// search of the keys served every channel keyed at the same times: 8.5 us and 4.8 us.
#include <benchmark/benchmark.h>

#include "platform/anim/animator.hpp"
#include "platform/anim/figure_animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/resources.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_library.hpp"
#include "platform/render/skeleton_pose.hpp"

namespace {

constexpr const char* kMom = "models/figures/Mom.glb";
constexpr int kFigures = 100;
constexpr float kFrame = 1.0f / 60;

std::shared_ptr<const wm::Model> Mom() {
  wm::AssetFolder::Set(std::string(WM_SOURCE_DIR) + "/assets");
  return wm::ModelLibrary::Get(kMom);
}

void OnePose(benchmark::State& state) {
  const auto model = Mom();
  wm::SkeletonPose pose;
  pose.Bind(model);
  const wm::ModelClip &idle = *model->FindClip("Idle"), &walk = *model->FindClip("Walk"), &run = *model->FindClip("Run");
  const int32_t neck = model->FindNode("Neck"), head = model->FindNode("Head");
  float t = 0;
  for (auto _ : state) {
    t += kFrame;
    pose.Rest();
    pose.Apply(idle, t, 1);
    pose.Apply(walk, t, 1);  // the previous layer
    pose.Apply(walk, t * 1.1f, 0.5f);
    pose.Apply(run, t * 0.7f, 0.5f * 0.6f);
    pose.Turn(neck, wm::Quat::Euler(4, 12, 0));
    pose.Turn(head, wm::Quat::Euler(6, 18, 0));
    pose.Finish();
    benchmark::DoNotOptimize(pose.Palette().data());
  }
  state.SetLabel(std::to_string(model->skin.joints.size()) + " joints");
}
BENCHMARK(OnePose);

struct Crowd {
  Crowd() {
    Mom();
    world.CreateScene("Bench");
    auto controller = wm::Resources::Load<wm::AnimatorController>("Animation/BossController");
    for (int i = 0; i < kFigures; ++i) {
      wm::GameObject& o = world.CreateObject("Mom" + std::to_string(i));
      o.GetTransform().SetPosition({float(i % 10) * 3, 0, float(i / 10) * 3});
      auto& animator = o.AddComponent<wm::Animator>();
      animator.SetController(wm::Asset<wm::AnimatorController>(controller, "Animation/BossController"));
      auto& r = o.AddComponent<wm::MeshRenderer>();
      r.model = kMom;
      auto& f = o.AddComponent<wm::FigureAnimator>();
      f.blends = {{"Walk", "Walk", "Run", 1.7f, 3.0f}};
      f.neck = "Neck";
      f.head = "Head";
      f.LookAt({0, 1.6f, -5});
      animator.SetBool("isWalking", true);
      figures.push_back(&o);
    }
  }
  void Frame(float speed) {
    for (wm::GameObject* o : figures) {
      wm::Transform& t = o->GetTransform();
      t.SetPosition(t.Position() + wm::Vec3{0, 0, speed * kFrame});
    }
    world.Frame(kFrame);
  }
  wm::World world;
  std::vector<wm::GameObject*> figures;
};

void HundredFigures(benchmark::State& state) {
  static Crowd crowd;
  wm::FigureAnimator::SetSampling(state.range(0) != 0);
  for (int i = 0; i < 30; ++i) crowd.Frame(2.6f);  // settled: mid-blend between walk and run
  for (auto _ : state) crowd.Frame(2.6f);
  state.SetLabel(state.range(0) ? "sampling on" : "sampling off");
  wm::FigureAnimator::SetSampling(false);
}
BENCHMARK(HundredFigures)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
