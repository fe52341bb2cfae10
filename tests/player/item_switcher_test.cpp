// A button or event shows and hides the first object of the list.
#include <gtest/gtest.h>

#include "player/input/item_switcher.hpp"
#include "support/test_world.hpp"

namespace {

TEST(ItemSwitcher, TogglesTheFirstEntryOnlyAndIgnoresAMissingOne) {
  wm::test::TestWorld w;
  wm::GameObject& torch = w.Create("Torch");
  wm::GameObject& spare = w.Create("Spare");
  auto& switcher = w.Create("Switch").AddComponent<ItemSwitcher>();
  switcher.SwitchItem();  // empty list: nothing
  switcher.itemList = {&torch, &spare};

  switcher.SwitchItem();
  EXPECT_FALSE(torch.ActiveSelf());
  EXPECT_TRUE(spare.ActiveSelf());
  switcher.SwitchItem();
  EXPECT_TRUE(torch.ActiveSelf());

  wm::GameObject& parent = w.Create("Shelf");
  torch.SetParent(&parent);
  parent.SetActive(false);
  switcher.SwitchItem();  // its own flag decides, not the hierarchy
  EXPECT_FALSE(torch.ActiveSelf());

  wm::Destroy(&torch);
  w.Step();
  switcher.SwitchItem();
  EXPECT_TRUE(spare.ActiveSelf()) << "the second entry is never switched";
}

}  // namespace
