/*
 * Checks that SlotPool hands out freed slots again while handles to the former occupant stop
 * resolving, so that a kept handle cannot reach the wrong object.
 */
#include <gtest/gtest.h>

#include "platform/core/slot_pool.hpp"

namespace wm::test {
namespace {

struct ThingSlot {
  uint32_t generation = 0;
  bool alive = false;
  int value = 0;
};
using ThingId = Handle<struct ThingTag>;

TEST(SlotPool, NoneNeverResolvesAndAFreedSlotsOldHandleStaysDead) {
  SlotPool<ThingSlot, ThingId> pool;
  EXPECT_EQ(pool.Find(ThingId{}), nullptr);
  const int a = pool.Allocate();
  pool[a].value = 7;
  const ThingId first = pool.HandleOf(a);
  EXPECT_TRUE(first);
  ASSERT_NE(pool.Find(first), nullptr);
  EXPECT_EQ(pool.Find(first)->value, 7);
  // The pool holds one slot, so the next index lies outside it; Find must answer null rather than
  // read there.
  EXPECT_EQ(pool.Find(ThingId{first.index + 1, 0}), nullptr) << "past the end";

  pool.Free(a);
  EXPECT_EQ(pool.Find(first), nullptr);
  EXPECT_EQ(pool.IndexOf(first), -1);
  const int b = pool.Allocate();
  EXPECT_EQ(b, a) << "the freed slot is reused";
  EXPECT_EQ(pool[b].value, 0) << "and starts afresh";
  // Same slot, different occupant: the index is equal, so the handles must differ in their other
  // part, the generation.
  const ThingId second = pool.HandleOf(b);
  EXPECT_NE(second, first);
  EXPECT_EQ(pool.Find(first), nullptr) << "the old handle does not reach the new occupant";
  EXPECT_NE(pool.Find(second), nullptr);
  // Two allocations and one free leave one live slot.
  EXPECT_EQ(pool.LiveCount(), 1);
}

}  // namespace
}  // namespace wm::test
