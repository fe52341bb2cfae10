// The recycling list view and exclusive toggles.
#include <gtest/gtest.h>

#include "platform/ui/list_view.hpp"
#include "platform/ui/widgets.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

// A list 300 px high with 50 px rows, so six rows fit exactly. The row that serves as template is
// switched off, so it does not show up as a row itself.
struct ListScene {
  TestWorld w;
  ListView* list = nullptr;
  int asked = 0;
  ListScene() {
    GameObject& o = w.Create("List");
    o.AddComponent<RectLayout>().size = {600, 300};
    GameObject& row = w.Create("Row", &o);
    row.AddComponent<RectLayout>();
    row.AddComponent<Label>();
    row.SetActive(false);
    list = &o.AddComponent<ListView>();
    list->rowTemplate = &row;
    list->rowHeight = 50;
  }
  // Index i shows "i"; indices divisible by `gap` have no row.
  void Init(int count, int gap = 0) {
    // The callback holds this, so the scene must stay at its address for as long as the list may
    // ask for rows.
    list->Init(count, [this, gap](ListView& l, int i) -> GameObject* {
      ++asked;
      // A gap of 0 means that no index is left out, and testing it first avoids a division by
      // zero. With a gap of 3, indices 0, 3, 6 and so on have no row.
      if (gap && i % gap == 0) return nullptr;
      GameObject* r = l.NewRow();
      r->GetComponent<Label>()->text = std::to_string(i);
      return r;
    });
  }
};

TEST(ListView, AHundredThousandRowsKeepAScreenfulOfObjects) {
  ListScene s;
  s.Init(100000);
  s.w.Step();
  EXPECT_EQ(s.list->ShownCount(), 7);  // 300 px of 50 px rows, plus the one cut at the bottom
  // 2000 scrolls of 37 px come to 74,000 px, so first below is 1480 and row 1479 has just left the
  // view.
  for (int i = 0; i < 2000; ++i) {
    s.list->ScrollBy(37);
    s.w.Step();
  }
  int first = int(s.list->Scroll() / 50);
  ASSERT_TRUE(s.list->RowAt(first));
  EXPECT_EQ(s.list->RowAt(first)->GetComponent<Label>()->text, std::to_string(first));
  EXPECT_EQ(s.list->RowAt(first - 1), nullptr);
  // Shown and spare rows together stay near one screenful after some 1480 rows have passed by, so
  // rows leaving the view are used again.
  EXPECT_LE(s.list->ShownCount() + s.list->PooledCount(), 8);
  EXPECT_LT(s.asked, 2000 + 10);  // each index asked once as it comes into view
  // Far past the end, so the scroll is held at 5,000,000 - 300 = 4,999,700, where the last row
  // touches the bottom edge.
  s.list->SetScroll(1e12f);
  s.w.Step();
  EXPECT_EQ(s.list->Scroll(), 100000 * 50 - 300);
  EXPECT_TRUE(s.list->RowAt(99999));
}

TEST(ListView, IndicesWithoutARowStayEmptyUntilRefreshedAndANewCountStartsAtTheTop) {
  ListScene s;
  s.Init(20, 3);
  s.w.Step();
  EXPECT_EQ(s.list->RowAt(0), nullptr);
  EXPECT_TRUE(s.list->RowAt(1));
  int asked = s.asked;
  s.w.Step(3);
  EXPECT_EQ(s.asked, asked);  // not asked again while in view
  s.list->ScrollBy(200);
  s.w.Step();
  // The list is scrolled by 200 px at this point, so the scroll of 0 below comes from setting the
  // new count.
  s.list->SetRowCount(2);
  s.w.Step();
  EXPECT_EQ(s.list->Scroll(), 0);
  EXPECT_EQ(s.list->ShownCount(), 1);  // index 0 has none, index 1 one
  EXPECT_EQ(s.list->RowAt(2), nullptr);
}

TEST(ToggleGroup, OneOnAtATimeOffNotificationsFirstAndThePressedOnStaysOn) {
  TestWorld w;
  GameObject& g = w.Create("Group");
  auto& group = g.AddComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  std::vector<std::string> heard;
  for (int i = 0; i < 3; ++i) {
    auto& tg = w.Create("T" + std::to_string(i), &g).AddComponent<Toggle>();
    tg.group = &group;
    // Release keeps the handler subscribed; otherwise the returned connection would withdraw it at
    // the end of the statement. The index is captured by value because i changes with the loop.
    tg.onValueChanged.Subscribe([&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); }).Release();
    t.push_back(&tg);
  }
  t[0]->SetIsOn(true);
  t[2]->SetIsOn(true);
  // Turning 2 on makes the group turn 0 off, and "0-" is heard before "2+", so a listener does not
  // hear of two toggles being on together.
  EXPECT_EQ(heard, (std::vector<std::string>{"0+", "0-", "2+"}));
  // Refused, because it would leave the group with none on; allowSwitchOff lifts that rule below.
  EXPECT_FALSE(t[2]->Click());
  EXPECT_TRUE(t[2]->IsOn());
  group.allowSwitchOff = true;
  EXPECT_TRUE(t[2]->Click());
  EXPECT_FALSE(t[2]->IsOn());
}

}  // namespace
}  // namespace wm::test
