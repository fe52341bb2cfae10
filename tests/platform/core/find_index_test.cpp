// The world's finds answer from an index kept as the hierarchy changes; whatever the
// change, they must give what a walk of the hierarchy gives, in its order.
#include <gtest/gtest.h>

#include <random>

#include "support/test_world.hpp"

namespace wm::test {
namespace {

// Two tests hold the world's find calls against reference lists gathered by visiting the
// hierarchy. The first makes seeded random edits and compares the answers after each one, for
// three types and three tags, with and without inactive objects; the second counts hierarchy
// walks. Sensed is not a Component, so finds by it cover lookup through a second base, which
// Derived and Other share.
struct Sensed {
  virtual ~Sensed() = default;
};
class Base : public Component {
  WM_COMPONENT(Base, Component)
};
class Derived : public Base, public Sensed {
  WM_COMPONENT(Derived, Base)
};
class Other : public Component, public Sensed {
  WM_COMPONENT(Other, Component)
};
WM_REGISTER_COMPONENT(Base) {}
WM_REGISTER_COMPONENT(Derived) {}
WM_REGISTER_COMPONENT(Other) {}

template <typename T>
std::vector<T*> Walked(const World& w, bool includeInactive) {
  std::vector<T*> out;
  w.ForEachComponent(includeInactive, [&](Component& c) {
    // The cast uses the object's runtime type, so it also reaches Sensed, which Component knows
    // nothing of.
    if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
    return true;
  });
  return out;
}

std::vector<GameObject*> WalkedTag(const World& w, const std::string& tag, bool includeInactive) {
  std::vector<GameObject*> out;
  w.ForEachObject(includeInactive, [&](GameObject& o) {
    if (o.CompareTag(tag)) out.push_back(&o);
    return true;
  });
  return out;
}

// Comparing whole vectors of pointers makes order and duplicates count, not just membership. The
// single find must give the first walked entry, or null when there is none.
template <typename T>
void ExpectSame(const World& w, int step) {
  for (bool inactive : {false, true}) {
    std::vector<T*> walked = Walked<T>(w, inactive);
    EXPECT_EQ(w.FindObjectsOfType<T>(inactive), walked) << "step " << step << " inactive " << inactive;
    EXPECT_EQ(w.FindObjectOfType<T>(inactive), walked.empty() ? nullptr : walked.front()) << "step " << step;
  }
}

TEST(FindIndex, AnswersAsAWalkThroughEveryKindOfChange) {
  TestWorld tw;
  World& w = tw.world();
  std::mt19937 rng(7);
  // Gives 0 to n - 1. A zero n would divide by zero, so callers check for an empty list first.
  auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
  const std::string tags[] = {"Untagged", "Player", "Waypoints"};
  w.CreateScene("First");
  for (int step = 0; step < 1500; ++step) {
    // Gathered afresh each step, because the previous one may have destroyed objects. Inactive
    // ones are included so that case 5 can switch them on again.
    std::vector<GameObject*> all;
    w.ForEachObject(true, [&](GameObject& o) {
      all.push_back(&o);
      return true;
    });
    GameObject* some = all.empty() ? nullptr : all[pick(int(all.size()))];
    GameObject* other = all.empty() ? nullptr : all[pick(int(all.size()))];
    switch (pick(12)) {
      case 0:
      // Two numbers in twelve create. A pick of 1 or 2 parents the new object under an existing
      // one; 0 makes it a root.
      case 1: w.CreateObject("o", pick(3) ? some : nullptr); break;
      case 2:
        if (some) some->AddComponent<Base>();
        break;
      case 3:
        if (some) some->AddComponent<Derived>();
        break;
      case 4:
        if (some) some->AddComponent<Other>();
        break;
      case 5:
        if (some) some->SetActive(!some->ActiveSelf());
        break;
      case 6:
        // Moving an object under its own descendant would close a loop, so such pairs are skipped.
        if (some && other && !other->IsDescendantOf(*some)) some->SetParent(pick(4) ? other : nullptr);
        break;
      case 7:
        if (some) w.Destroy(some);
        tw.Step();
        break;
      case 8:
        if (some && !some->Components().empty()) w.Destroy(some->Components().front().get());
        tw.Step();
        break;
      case 9:
        if (some) some->SetTag(tags[pick(3)]);
        break;
      case 10:
        if (some && !some->Parent()) w.MarkPersistent(*some);
        break;
      case 11:
        // Unloading comes up in about 1 of 96 steps, some 15 times in 1500, which leaves the
        // hierarchy room to grow in between.
        if (pick(8) == 0) w.UnloadScenes();
        else if (pick(3) == 0) w.CreateScene("Next");
        break;
    }
    ExpectSame<Base>(w, step);
    ExpectSame<Derived>(w, step);
    ExpectSame<Sensed>(w, step);
    for (const std::string& tag : tags)
      for (bool inactive : {false, true}) {
        std::vector<GameObject*> walked = WalkedTag(w, tag, inactive);
        EXPECT_EQ(w.FindGameObjectsWithTag(tag, inactive), walked) << "step " << step;
        EXPECT_EQ(w.FindWithTag(tag, inactive), walked.empty() ? nullptr : walked.front()) << "step " << step;
      }
    // Stops at the first step that fails, before later steps bury it in follow-on failures.
    if (HasFailure()) return;
  }
}

TEST(FindIndex, RepeatedFindsOfAnUnchangedWorldWalkNothing) {
  TestWorld tw;
  GameObject& a = tw.Create("A");
  a.AddComponent<Derived>();
  // B sits under A, so switching A off below must hide the tagged object too.
  tw.Create("B", &a).SetTag("Player");
  EXPECT_NE(tw->FindObjectOfType<Base>(), nullptr);
  EXPECT_NE(tw->FindWithTag("Player"), nullptr);
  // Read after the first Base and Player finds, so their walks are not counted.
  uint64_t walks = tw->HierarchyWalks();
  tw.Step(3);
  for (int i = 0; i < 10; ++i) {
    EXPECT_NE(tw->FindObjectOfType<Sensed>(), nullptr);
    EXPECT_EQ(tw->FindObjectsOfType<Base>().size(), 1u);
    EXPECT_NE(tw->FindWithTag("Player"), nullptr);
  }
  a.SetActive(false);  // activity needs no new walk: the index keeps inactive objects too
  EXPECT_EQ(tw->FindObjectOfType<Base>(), nullptr);
  EXPECT_EQ(tw->FindWithTag("Player"), nullptr);
  EXPECT_EQ(tw->HierarchyWalks(), walks + 1);  // Sensed's first find
}

}  // namespace
}  // namespace wm::test
