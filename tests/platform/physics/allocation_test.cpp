// A running world allocates nothing once it has seen its busiest step.
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "physics_fixture.hpp"

namespace {
// On only for the measured cycle, so scene setup, warm-up and gtest's own bookkeeping stay out of
// the count.
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};

void* Counted(size_t size) {
  if (g_counting) ++g_allocations;
  // malloc(0) may return null, which operator new below would turn into bad_alloc, so an empty
  // request gets one byte.
  return std::malloc(size ? size : 1);
}
void* BulletAlloc(size_t size) { return Counted(size); }
void BulletFree(void* p) { std::free(p); }
}  // namespace

// Replaces the global operator for the whole test program. Its blocks come from malloc, so the
// delete forms below have to use free.
void* operator new(size_t size) {
  if (void* p = Counted(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace wm::test {
namespace {

class Allocations : public PhysicsFixture {
 protected:
  // Bullet's aligned allocator does not go through operator new; without this hook its allocations
  // would go uncounted.
  void SetUp() override { btAlignedAllocSetCustom(BulletAlloc, BulletFree); }
  void TearDown() override { btAlignedAllocSetCustom(nullptr, nullptr); }
};

TEST_F(Allocations, SteadyStepsAndQueriesAllocateNothing) {
  AddFloor();
  AddBox({0, 1.5f, 8}, {8, 1.5f, 0.1f});
  // Three rows of ten, 0.6 m apart: i = 23 lands at x = -2.2, y = 1.7.
  for (int i = 0; i < 30; ++i)
    AddBox({-4.0f + 0.6f * (i % 10), 0.5f + 0.6f * (i / 10), -4}, {0.25f, 0.25f, 0.25f}, BodyType::Dynamic);
  BodyId volume = world.CreateBody({.position = {0, 1, 4}});
  AddTrigger(volume, {1, 1, 1});
  BodyId door = AddBox({-3, 1, 4}, {0.5f, 1, 0.1f}, BodyType::Kinematic);
  world.CreateCollider(door, {.shape = Sphere{0.05f}, .center = {0.35f, 0, 0.15f}});  // its handle: a compound body
  ControllerId walker = world.CreateController({.position = {4, 0.92f, 0}, .height = 1.8f, .radius = 0.4f});
  ControllerId stepper = world.CreateController({.position = {-6, 0.92f, 0}, .height = 1.8f, .radius = 0.4f});

  RaycastHit hits[8];
  OverlapHit overlaps[64];
  Vec3 velocity;
  constexpr int kCycle = 250;
  auto frame = [&](int k) {
    float t = float(k % kCycle) / kCycle * 2 * kPi;
    world.MoveKinematic(door, {3 * std::sin(t), 1, 4}, {});
    // Only the vertical speed carries over from the last MoveAndSlide, plus one step of gravity;
    // the horizontal part is set afresh, 3 m/s around a circle.
    velocity = Vec3{-std::sin(t), 0, std::cos(t)} * 3.0f + Vec3{0, velocity.y - 9.81f * kDt, 0};
    velocity = world.MoveAndSlide(walker, velocity, kDt);
    world.Move(stepper, Vec3{0, -0.1f, std::cos(t) * 0.1f});
    world.Raycast(world.ControllerPosition(walker), {1, 0, 0}, 10, {.ignoreController = walker});
    world.RaycastAll({-10, 1, 4}, {1, 0, 0}, 20, hits, {.triggers = QueryTriggers::Collide});
    world.OverlapSphere({0, 0, 0}, 6, overlaps);
    world.Step(kDt);
  };
  // Two full cycles let buffers grow before counting starts; the counted cycle repeats the same
  // door path, since t depends on k % kCycle.
  for (int k = 0; k < 2 * kCycle; ++k) frame(k);
  ASSERT_FALSE(world.Events().empty() && world.MovedBodies().empty());

  g_allocations = 0;
  g_counting = true;
  for (int k = 0; k < kCycle; ++k) frame(k);
  g_counting = false;
  EXPECT_EQ(g_allocations, 0);
}

}  // namespace
}  // namespace wm::test
