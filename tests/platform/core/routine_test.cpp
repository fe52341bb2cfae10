/*
 * Checks routines, timed calls and signals. A Runner's routines are coroutines that add a mark to
 * steps between waits, so the list shows how far they have come as w.Step runs frames of 0.02 s.
 * The signal tests are about how long a subscription lasts: a Connection or a Subscriptions object
 * withdraws its handlers when it goes, while Release leaves the handler with the signal.
 */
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
  // Deactivating its own object ends this routine, but not in the middle of a step: the code runs
  // on to the next co_await and is not resumed from there.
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
  // StartRoutine runs the routine up to its first wait before it returns, so a mark is there
  // without any frame.
  EXPECT_EQ(r.steps, (std::vector<std::string>{"start"}));
  w.Step();
  EXPECT_EQ(r.steps.back(), "after0");  // Seconds{0} waits for the next frame
  w.Step(4);                             // 0.08 s
  EXPECT_EQ(r.steps.back(), "after0");
  // The 0.1 s wait began in the frame that added "after0", so the fifth step after it completes
  // the wait.
  w.Step(1);
  EXPECT_EQ(r.steps.back(), "after0.1");
  w.Step(1);
  EXPECT_EQ(r.steps.back(), "next");
  // The routine has added its last mark; after one more frame it is no longer counted.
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
  // 0.4 s is enough for the whole routine, so the single mark shows that switching the object on
  // again does not revive it.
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
  // Fifty frames would be a full second at normal speed, far beyond the 0.05 s call and the 0.1 s
  // wait.
  w.Step(50);
  EXPECT_EQ(r.steps.back(), "after0");
  EXPECT_EQ(calls, 0);
  // Taken after the freeze has begun, so the comparison does not depend on how many repeats ran
  // before it.
  int frozenRepeats = repeats;
  w.Step(10);
  EXPECT_EQ(repeats, frozenRepeats);
  Time::SetTimeScale(1);
  // Five steps add the 0.1 s that the wait still needs. The single call, due at 0.05 s with 0.02 s
  // already spent, runs on the way.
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
  // Declared ahead of the handlers because the first one uses both by reference, and second gets
  // its id only after that handler is subscribed.
  SubscriptionId second = 0, late = 0;
  s.Subscribe([&](int v) {
    got.push_back("first" + std::to_string(v));
    s.Unsubscribe(second);  // removed before it ran: skipped in this raise
    late = s.Subscribe([&](int) { got.push_back("late"); }).Release();  // added: runs from the next raise
  }).Release();
  second = s.Subscribe([&](int) { got.push_back("second"); }).Release();
  s.Subscribe([&](int) { got.push_back("third"); }).Release();
  s.Raise(1);
  EXPECT_EQ(got, (std::vector<std::string>{"first1", "third"}));
  got.clear();
  // The first handler runs again: its second Unsubscribe finds nothing to remove, and it adds
  // another "late" handler, which would not run before a third raise. That is why "late" appears
  // once.
  s.Raise(2);
  EXPECT_EQ(got, (std::vector<std::string>{"first2", "third", "late"}));  // the one added in raise 1
  s.Unsubscribe(late);
}

TEST(Signals, AConnectionWithdrawsItsHandlerWhenItGoesAndOutlivesItsSignalSafely) {
  int calls = 0;
  Signal<> s;
  {
    Connection c = s.Subscribe([&] { ++calls; });
    EXPECT_TRUE(c.Connected());
    s.Raise();
    Connection moved = std::move(c);  // the move keeps the subscription
    EXPECT_FALSE(c.Connected());
    s.Raise();
  }
  s.Raise();  // withdrawn with `moved`
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(s.Count(), 0u);

  // Declared outside the block so that it outlives the signal it subscribes to.
  Subscriptions subs;
  {
    Signal<int> shortLived;
    subs.Add(shortLived, [&](int v) { calls += v; });
    shortLived.Raise(10);
  }
  subs.Reset();  // its signal is gone: nothing to withdraw, nothing touched
  // The 2 calls from before plus the 10 added by the raise.
  EXPECT_EQ(calls, 12);
}

// A listener on another object's button, destroyed in either order.
class ClickCounter : public Component {
  WM_COMPONENT(ClickCounter, Component)
 public:
  // Static, so the count can still be read after the listener has been destroyed.
  inline static int clicks = 0;
  void Listen(Signal<>& onClick) { m_subs.Add(onClick, [] { ++clicks; }); }

 private:
  // Goes with the component and takes the handler off the signal, so a later raise finds no trace
  // of the listener.
  Subscriptions m_subs;
};
WM_REGISTER_COMPONENT(ClickCounter) {}

class Clickable : public Component {
  WM_COMPONENT(Clickable, Component)
 public:
  Signal<> onClick;
};
WM_REGISTER_COMPONENT(Clickable) {}

TEST(Signals, SubscriptionsReleaseWhicheverSideIsDestroyedFirst) {
  TestWorld w;
  // The count is static and would carry over if the test ran again in the same process.
  ClickCounter::clicks = 0;
  auto& button = w.Create("Button").AddComponent<Clickable>();
  auto& listener = w.Create("Listener").AddComponent<ClickCounter>();
  listener.Listen(button.onClick);
  button.onClick.Raise();
  Destroy(&listener.GetGameObject());
  // The listener and its subscription go in this step, not in the Destroy call.
  w.Step();
  button.onClick.Raise();  // the listener is gone and so is its handler
  EXPECT_EQ(ClickCounter::clicks, 1);
  EXPECT_EQ(button.onClick.Count(), 0u);

  auto& button2 = w.Create("Button2").AddComponent<Clickable>();
  auto& listener2 = w.Create("Listener2").AddComponent<ClickCounter>();
  listener2.Listen(button2.onClick);
  Destroy(&button2.GetGameObject());
  w.Step();  // the listener outlives the button; its release at the end must not touch it
  Destroy(&listener2.GetGameObject());
  w.Step();
  // button2 was never raised, so the count still stands at the one click from the first half.
  EXPECT_EQ(ClickCounter::clicks, 1);
}

}  // namespace
}  // namespace wm::test
