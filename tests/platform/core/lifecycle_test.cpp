/*
 * Checks when component hooks run and how objects are found, destroyed, copied and reparented.
 * Hook order is read from the shared HookLog, filled by HookProbe components as the world creates,
 * activates and steps them. Some effects come at once, such as those of SetActive, while others
 * wait for w.Step, which runs frames of 0.02 s. The last parts cover rotation angles and a system
 * that is created while the systems are being advanced.
 */
#include <gtest/gtest.h>

#include "hooks_probe.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

// Clears the log before each test, since entries left by an earlier one would break the exact
// comparisons.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { HookLog().clear(); }
  TestWorld w;
};

TEST_F(Lifecycle, ConstructionBeforeHooksThenCreatedBeforeEnabledFirstFrameNextFrame) {
  Scene& s = w->CreateScene("S");
  GameObject& a = w->CreateDormantObject("A", nullptr, &s);
  GameObject& b = w->CreateDormantObject("B", &a, nullptr);
  // The id can be set after AddComponent because a dormant object has run no hook yet; on an
  // active one "created" would already be logged under the default id.
  a.AddComponent<HookProbe>().id = "a";
  b.AddComponent<HookProbe>().id = "b";
  EXPECT_TRUE(HookLog().empty());  // dormant: nothing runs while building
  w->Activate(a);
  // The order goes by hook first and by object second: both objects are created before either is
  // enabled, so OnEnabled can count on its neighbours being set up. Within a hook the parent comes
  // before the child.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"a:created", "b:created", "a:enabled", "b:enabled"}));
  HookLog().clear();
  w.Step();
  // The same holds in a frame: both first-frame hooks run before the first OnFrame.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"a:first", "b:first", "a:frame", "b:frame"}));
}

TEST_F(Lifecycle, InactiveObjectRunsCreatedAndEnabledOnFirstActivation) {
  GameObject& o = w.Create("O");
  o.SetActive(false);
  auto& p = o.AddComponent<HookProbe>();
  // The component is attached but its object is inactive, so not even the created hook has run.
  EXPECT_TRUE(HookLog().empty());
  EXPECT_EQ(w->FindObjectOfType<HookProbe>(), nullptr);
  EXPECT_EQ(w->FindObjectOfType<HookProbe>(true), &p);  // found when asked for inactive ones
  o.SetActive(true);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"probe:created", "probe:enabled"}));
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(HookLog().back(), "probe:enabled");
  // The object was activated twice, but created belongs to the first time only; enabled runs on
  // both.
  EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "probe:created"), 1);
}

TEST_F(Lifecycle, FindByTagAndTypeSkipInactiveUnlessAsked) {
  GameObject& a = w.Create("A");
  GameObject& b = w.Create("B", &a);
  a.SetTag("Waypoints");
  b.SetTag("Waypoints");
  b.SetActive(false);
  EXPECT_EQ(w->FindGameObjectsWithTag("Waypoints"), (std::vector<GameObject*>{&a}));
  EXPECT_EQ(w->FindGameObjectsWithTag("Waypoints", true), (std::vector<GameObject*>{&a, &b}));
  // b is a child of a and already off, so now neither object is active and the plain search finds
  // nothing.
  a.SetActive(false);
  EXPECT_EQ(w->FindWithTag("Waypoints"), nullptr);
  EXPECT_EQ(w->FindWithTag("Waypoints", true), &a);
}

TEST_F(Lifecycle, DestroyedObjectReadsPresentUntilSweepThenAbsent) {
  GameObject& o = w.Create("O");
  auto& p = o.AddComponent<HookProbe>();
  Ref<GameObject> ref(&o);
  Ref<HookProbe> pref(&p);
  Destroy(&o);
  EXPECT_NE(ref.Get(), nullptr);  // marked, not yet swept
  w.Step();
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(pref.Get(), nullptr);
  EXPECT_FALSE(static_cast<bool>(ref));
  EXPECT_NE(std::find(HookLog().begin(), HookLog().end(), "probe:destroyed"), HookLog().end());
  // A new object in the same slot is not reachable through the old handle.
  GameObject& again = w.Create("Again");
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(Ref<GameObject>(&again).Get(), &again);
}

TEST_F(Lifecycle, DelayedDestroyUsesGameTime) {
  GameObject& o = w.Create("O");
  Ref<GameObject> ref(&o);
  Destroy(&o, 0.1f);
  // Four steps stop short of the 0.1 s delay. The two after them make 0.12 s, clearly past it, so
  // the test does not hang on rounding at exactly 0.1.
  w.Step(4);  // 0.08 s
  EXPECT_NE(ref.Get(), nullptr);
  w.Step(2);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(Lifecycle, CopyTakesFieldsAndRemapsInnerReferences) {
  GameObject& outside = w.Create("Outside");
  GameObject& tmpl = w.Create("Template");
  GameObject& child = w.Create("Child", &tmpl);
  auto& p = tmpl.AddComponent<HookProbe>();
  auto& cp = child.AddComponent<HookProbe>();
  p.value = 7;
  p.target = &child;     // inside the tree: remapped
  p.peer = &cp;          // inside the tree: remapped
  // One list holds both kinds of reference, so each element has to be judged by itself: outside is
  // kept, child is replaced.
  p.targets = {Ref<GameObject>(&outside), Ref<GameObject>(&child)};
  tmpl.SetActive(false);

  GameObject* copy = Instantiate(tmpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Template");
  // The template was switched off before copying, and the copy takes that state over.
  EXPECT_FALSE(copy->ActiveSelf());
  auto* q = copy->GetComponent<HookProbe>();
  EXPECT_EQ(q->value, 7);
  // Must be the copy's own child; a plain field copy would still point at the template's.
  EXPECT_EQ(q->target.Get(), copy->Child(0));
  EXPECT_EQ(q->peer.Get(), copy->Child(0)->GetComponent<HookProbe>());
  EXPECT_EQ(q->targets[0].Get(), &outside);
  EXPECT_EQ(q->targets[1].Get(), copy->Child(0));
}

TEST_F(Lifecycle, ReparentKeepsWorldPose) {
  GameObject& parent = w.Create("P");
  parent.GetTransform().SetPosition({1, 2, 3});
  parent.GetTransform().SetEulerAngles({0, 90, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  GameObject& o = w.Create("O");
  o.GetTransform().SetPosition({5, 0, 0});
  // To stay at (5, 0, 0) in the world, the local position has to become (1.5, -1, 2): the offset
  // from the parent is (4, -2, -3), turned back by 90 degrees and halved.
  o.SetParent(&parent);
  Vec3 p = o.GetTransform().Position();
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(p.y, 0, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  // Under a parent scaled by 2, a world scale of 1 means that the local scale was set to 0.5.
  EXPECT_NEAR(o.GetTransform().LossyScale().x, 1, 1e-4);
  EXPECT_EQ(parent.Child(0), &o);
}

TEST(Rotation, EulerRoundTripsInZeroTo360) {
  struct Case { Vec3 in, out; };
  // Angles come back in the 0 to 360 range, so -10 reads 350, -90 reads 270 and 450 reads 90.
  for (auto c : {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-10, -90, 0}, {350, 270, 0}}, Case{{0, 450, 0}, {0, 90, 0}}}) {
    Vec3 e = Quat::Euler(c.in).EulerAngles();
    EXPECT_NEAR(e.x, c.out.x, 1e-2);
    EXPECT_NEAR(e.y, c.out.y, 1e-2);
    EXPECT_NEAR(e.z, c.out.z, 1e-2);
  }
  // Yaw 90 turns forward (Z) to right (X): left-handed, Y up.
  Vec3 f = Quat::Euler(0, 90, 0) * Vec3::Forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
}

}  // namespace
}  // namespace wm::test

namespace wm::test {
namespace {

// Counts its own advances, which shows whether a system that joins late is really being run.
struct LateSystem : EngineSystem {
  explicit LateSystem(World&) {}
  int advances = 0;
  int Order() const override { return -5; }
  void OnAdvance(const TimeState&) override { ++advances; }
};
struct SpawningSystem : EngineSystem {
  explicit SpawningSystem(World& w) : world(w) {}
  World& world;
  // The first call creates LateSystem in the middle of the walk over the systems; later calls find
  // it already there.
  void OnAdvance(const TimeState&) override { world.GetSystem<LateSystem>(); }
};

TEST(Systems, ASystemCreatedDuringAWalkJoinsSafely) {
  TestWorld w;
  w->GetSystem<SpawningSystem>();
  w.Step(3);
  ASSERT_NE(w->FindSystem<LateSystem>(), nullptr);
  // Created during the first of three steps. Whether it also advances in that same step is left
  // open, so 2 and 3 both pass.
  EXPECT_GE(w->FindSystem<LateSystem>()->advances, 2);
}

}  // namespace
}  // namespace wm::test
