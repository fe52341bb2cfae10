#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

class Runner : public Component {
  WM_COMPONENT(Runner, Component)
 public:
  std::vector<std::string> steps;
  Routine Waits() {
    steps.push_back("start");
    co_await Seconds{0};
    steps.push_back("after0");
    co_await Seconds{0.1};
    steps.push_back("after0.1");
    co_await NextFrame{};
    steps.push_back("next");
  }
  Routine SwitchesOffItself() {
    steps.push_back("before");
    GetGameObject().SetActive(false);
    steps.push_back("same step continues");
    co_await NextFrame{};
    steps.push_back("never");
  }
};
WM_REGISTER_COMPONENT(Runner) {}

TEST(Routines, StartAtOnceAndEveryWaitResumesInALaterFrame) {
  TestWorld w;
  auto& r = w.Create("R").AddComponent<Runner>();
  r.StartRoutine(r.Waits());
  EXPECT_EQ(r.steps, (std::vector<std::string>{"start"}));
  w.Step();
  EXPECT_EQ(r.steps.back(), "after0");  // Seconds{0} waits for the next frame
  w.Step(4);                             // 0.08 s
  EXPECT_EQ(r.steps.back(), "after0");
  w.Step(1);
  EXPECT_EQ(r.steps.back(), "after0.1");
  w.Step(1);
  EXPECT_EQ(r.steps.back(), "next");
  w.Step(1);
  EXPECT_EQ(w->RoutineCount(), 0u);
}

TEST(Routines, DeactivationEndsThemAndSelfSwitchOffFinishesTheStep) {
  TestWorld w;
  GameObject& o = w.Create("R");
  auto& r = o.AddComponent<Runner>();
  r.StartRoutine(r.Waits());
  o.SetActive(false);
  o.SetActive(true);
  w.Step(20);
  EXPECT_EQ(r.steps, (std::vector<std::string>{"start"}));

  r.steps.clear();
  r.StartRoutine(r.SwitchesOffItself());
  w.Step(3);
  EXPECT_EQ(r.steps, (std::vector<std::string>{"before", "same step continues"}));
  EXPECT_EQ(w->RoutineCount(), 0u);
}

TEST(Routines, TimeScaleZeroFreezesGameTimeWaitsAndTimedCallsButNotFrames) {
  TestWorld w;
  auto& r = w.Create("R").AddComponent<Runner>();
  int calls = 0, repeats = 0;
  r.Invoke("once", 0.05f, [&] { ++calls; });
  r.InvokeRepeating("tick", 0.0f, 0.04f, [&] { ++repeats; });
  r.StartRoutine(r.Waits());
  w.Step();  // after0
  Time::SetTimeScale(0);
  w.Step(50);
  EXPECT_EQ(r.steps.back(), "after0");
  EXPECT_EQ(calls, 0);
  int frozenRepeats = repeats;
  w.Step(10);
  EXPECT_EQ(repeats, frozenRepeats);
  Time::SetTimeScale(1);
  w.Step(5);
  EXPECT_EQ(r.steps.back(), "after0.1");
  EXPECT_EQ(calls, 1);
  EXPECT_GT(repeats, frozenRepeats);
  r.CancelInvoke("tick");
  EXPECT_FALSE(r.IsInvoking("tick"));
}

TEST(Signals, HandlersRunInOrderAndChangesDuringARaiseAreSafe) {
  Signal<int> s;
  std::vector<std::string> got;
  s.Raise(1);  // no handlers: nothing happens
  SubscriptionId second = 0, late = 0;
  s.Subscribe([&](int v) {
    got.push_back("first" + std::to_string(v));
    s.Unsubscribe(second);  // removed before it ran: skipped in this raise
    late = s.Subscribe([&](int) { got.push_back("late"); });  // added: runs from the next raise
  });
  second = s.Subscribe([&](int) { got.push_back("second"); });
  s.Subscribe([&](int) { got.push_back("third"); });
  s.Raise(1);
  EXPECT_EQ(got, (std::vector<std::string>{"first1", "third"}));
  got.clear();
  s.Raise(2);
  EXPECT_EQ(got, (std::vector<std::string>{"first2", "third", "late"}));  // the one added in raise 1
  s.Unsubscribe(late);
}

}  // namespace
}  // namespace wm::test
