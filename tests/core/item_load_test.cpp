/*
 * Checks where items end up when the house starts and whether the blood object stays active. Items
 * are created high above the slots and move during the first frame, so a position read after that
 * step tells whether an item was placed. Preferences are set before loading, since they decide the
 * outcome.
 */
#include <gtest/gtest.h>

#include "core/blood_display.hpp"
#include "core/item_load.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "core_fixture.hpp"

namespace core_test {
namespace {

class ItemLoadTest : public CoreFixture {
 protected:
  // Three hidden-slot items in a house with two hidden slots, one visible-slot item.
  void LoadHouse() {
    Load("GamePlay", 2, 1, R"(
      {"name": "Key", "position": [0, 5, 0], "components": [{"type": "ItemLoad", "modeLoadLevel": 0}]},
      {"name": "Doll", "position": [0, 6, 0], "components": [{"type": "ItemLoad", "modeLoadLevel": 0}]},
      {"name": "Hammer", "position": [0, 7, 0], "components": [{"type": "ItemLoad", "modeLoadLevel": 0}]},
      {"name": "Globe", "position": [0, 8, 0], "components": [{"type": "ItemLoad", "modeLoadLevel": 1}]})");
    w.Step();
  }
  wm::Vec3 At(const std::string& name) { return Obj(name).GetTransform().Position(); }
};

TEST_F(ItemLoadTest, ANewGamePlacesItemsOnFreeSlotsAndExtrasStayPut) {
  LoadHouse();
  std::vector<wm::Vec3> slots = {{1, 0, 0}, {2, 0, 0}};
  int placed = 0, stayed = 0;
  // No slot lies here, so the first placed item passes the comparison below.
  wm::Vec3 first{-1, -1, -1};
  for (const char* item : {"Key", "Doll", "Hammer"}) {
    wm::Vec3 p = At(item);
    // The slots are at height 0 and the items start at 5 or higher, so the height alone tells a
    // placed item from one left over. Which of the three stays is up to the draw.
    if (p.y >= 5) {
      ++stayed;
      continue;
    }
    EXPECT_TRUE(p == slots[0] || p == slots[1]) << item;
    EXPECT_FALSE(p == first) << "two items on one slot";
    first = p;
    ++placed;
  }
  EXPECT_EQ(placed, 2);
  EXPECT_EQ(stayed, 1);
  EXPECT_TRUE(At("Globe") == (wm::Vec3{0, 0, 1}));
}

TEST_F(ItemLoadTest, ContinuingASavedGameMovesNothing) {
  Prefs::SetInt(PlayerPrefsKey::IsLoadSaveToContinuesGame, 1);
  LoadHouse();
  EXPECT_TRUE(At("Key") == (wm::Vec3{0, 5, 0}));
  EXPECT_TRUE(At("Doll") == (wm::Vec3{0, 6, 0}));
  EXPECT_TRUE(At("Globe") == (wm::Vec3{0, 8, 0}));
}

TEST_F(ItemLoadTest, BloodFollowsTheSceneFlagAndReadsTheOption) {
  struct Case { int option; bool disable; bool display; bool activeAfter; };  // option -1: key missing
  // The missing-key case must come first, because the later cases write the key and nothing
  // removes it. A missing key counts as on. The last case shows that the scene flag alone switches
  // the object off, even with the option on.
  for (Case c : {Case{-1, false, true, true}, Case{0, false, false, true}, Case{1, true, true, false}}) {
    if (c.option >= 0) Prefs::SetInt(PlayerPrefsKey::IsOnBloodConfig, c.option);
    Load("GamePlay", 0, 0, std::string(R"({"name": "Blood", "components": [{"type": "BloodDisplay", "isDisableBlood": )") +
                               (c.disable ? "true" : "false") + "}]}");
    auto* blood = Obj("Blood").GetComponent<BloodDisplay>();
    EXPECT_EQ(blood->isDisplay, c.display) << c.option;
    w.Step(2);
    EXPECT_EQ(Obj("Blood").ActiveSelf(), c.activeAfter) << c.option;
  }
}

}  // namespace
}  // namespace core_test
