#pragma once
// Routines: C++20 coroutines owned by a component.
//   Routine Fade() { while (v < 1) { v += Time::DeltaTime(); co_await NextFrame{}; } }
//   StartRoutine(Fade());
// Starting runs the body at once up to its first co_await; every co_await resumes
// in a later frame, Seconds{0} too. A routine ends when its component's object is
// switched off or destroyed, or when stopped; one that stops itself (or switches
// off its own object) finishes its current step and is freed when it suspends.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace wm {

enum class WaitKind : uint8_t { NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::NextFrame;
    double wakeTime = 0;
    long suspendFrame = 0;
    std::function<bool()> until;
    std::exception_ptr error;

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : m_handle(h) {}
  Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (m_handle) m_handle.destroy();
      m_handle = o.m_handle;
      o.m_handle = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (m_handle) m_handle.destroy();
  }
  // Hands the coroutine frame over to the scheduler.
  Handle Release() {
    Handle h = m_handle;
    m_handle = {};
    return h;
  }

 private:
  Handle m_handle;
};

namespace detail {
// Records the wait in the promise; the scheduler decides when to resume.
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return {WaitKind::NextFrame}; }
};
// Seconds of game (scaled) time: stands still while the time scale is 0.
struct Seconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const { return {WaitKind::Seconds, seconds}; }
};
// Seconds of unscaled time.
struct SecondsRealtime {
  double seconds;
  detail::WaitAwaiter operator co_await() const { return {WaitKind::SecondsRealtime, seconds}; }
};
// After drawing, at the end of a later frame (like every wait, never the current one).
struct EndOfFrame {
  detail::WaitAwaiter operator co_await() const { return {WaitKind::EndOfFrame}; }
};
// Checked once per frame after the per-frame steps.
struct WaitUntil {
  std::function<bool()> condition;
  detail::WaitAwaiter operator co_await() const { return {WaitKind::Until, 0, condition}; }
};

using RoutineId = uint64_t;

}  // namespace wm
