// Queries and agent steps reuse their buffers: after the first, they allocate nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "nav_test_level.hpp"
#include "platform/nav/nav_agent.hpp"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every allocation made through operator new in this test program.
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace wm {
namespace {

class NavAllocations : public testing::TestWithParam<NavBakeMode> {};

TEST_P(NavAllocations, RepeatedQueriesAndStepsAllocateNothing) {
  auto mesh = test::BakeOrFail(test::TwoRooms(), test::SettingsFor(GetParam()));
  ASSERT_TRUE(mesh);
  NavPath path;
  NavAgent agent(mesh.get());
  ASSERT_TRUE(agent.Warp(test::kLeftRoom));
  const Vec3 targets[] = {test::kRightRoom, test::kDaisTop, test::kIsland, {-8, 0, -3}};
  // First use sizes the buffers.
  mesh->FindPath(test::kLeftRoom, test::kRightRoom, path);
  agent.SetDestination(test::kRightRoom);
  agent.Step(1.0f / 60);

  const long before = g_allocations;
  for (int i = 0; i < 200; ++i) {
    const Vec3 target = targets[i % 4];
    mesh->FindPath(test::kLeftRoom, target, path);
    mesh->SamplePosition(target, {1, 2, 1});
    mesh->FindClosestEdge(target, 2);
    mesh->Raycast(test::kLeftRoom, target);
    if (i % 40 == 0) agent.SetDestination(target);
    agent.Step(1.0f / 60);
  }
  EXPECT_EQ(g_allocations - before, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, NavAllocations, testing::Values(NavBakeMode::SingleTile, NavBakeMode::TileCache),
                         test::ModeName);

}  // namespace
}  // namespace wm
