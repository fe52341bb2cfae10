// Per-frame dispatch: a world of 10,000 active components with an empty
// per-frame step, against a plain loop of virtual calls over the same objects.
// Goal: a frame costs at most twice the plain loop.
#include <benchmark/benchmark.h>

#include "platform/core/engine.hpp"

// The plain loop calls through this interface. Both classes have external
// linkage and a second implementation exists, so the compiler cannot prove
// which function a call reaches and must make a real virtual call.
struct Steppable {
  virtual ~Steppable() = default;
  virtual void Step() = 0;
};

class EmptyStep : public wm::Component, public Steppable {
  WM_COMPONENT(EmptyStep, wm::Component)
 public:
  void Step() override;

 protected:
  void OnFrame() override;
};
WM_REGISTER_COMPONENT(EmptyStep) {}
void EmptyStep::Step() { benchmark::DoNotOptimize(this); }
void EmptyStep::OnFrame() { benchmark::DoNotOptimize(this); }

struct OtherStep : Steppable {
  void Step() override { benchmark::ClobberMemory(); }
};
Steppable* MakeOther() {
  static OtherStep other;
  return &other;
}

namespace {

struct Fixture {
  explicit Fixture(int n) {
    world.CreateScene("Bench");
    for (int i = 0; i < n; ++i) comps.push_back(&world.CreateObject("o").AddComponent<EmptyStep>());
    world.Frame(0.01f);  // first frames done
  }
  wm::World world;
  std::vector<EmptyStep*> comps;
};

void BM_WorldFrame(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  f.world.GetTime().timeScale = 0;  // no fixed steps: measure the frame's walk alone
  for (auto _ : state) f.world.Frame(0.01f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainVirtualLoop(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  std::vector<Steppable*> objects(f.comps.begin(), f.comps.end());
  benchmark::DoNotOptimize(MakeOther());
  for (auto _ : state)
    for (Steppable* s : objects) s->Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_WorldFrame)->Arg(0)->Arg(10000);
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);
BENCHMARK_MAIN();
