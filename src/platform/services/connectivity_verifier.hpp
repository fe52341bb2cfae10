#pragma once
// ConnectivityVerifier: whether the services this game talks to are really
// reachable (a network that only reaches a captive portal is not). A worker
// thread checks the target every `interval` seconds, each check bounded by
// `timeoutMs`; a change of verdict is announced on the main thread, in the
// component's frame step.
//
// Targets: "tcp://host:port" (a connection is accepted in time) or
// "file:///absolute/path" (the file or folder exists and can be read) or
// "sqlite:///absolute/path" (the file opens as an SQLite database and reads, the
// reachability of a provider that lives on this machine). An empty target is
// never verified.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/component.hpp"
#include "platform/core/signal.hpp"

namespace wm {

class ConnectivityVerifier : public Component {
  WM_COMPONENT(ConnectivityVerifier, Component)
 public:
  std::string target;
  float interval = 10;  // seconds between checks
  int timeoutMs = 1500;

  ~ConnectivityVerifier() override;

  bool IsVerified() const { return m_verified; }
  // Raised (main thread) when the verdict changes; the first verdict counts as a change.
  Signal<bool> OnStatusChanged;
  // Asks for a check now instead of at the next interval.
  void CheckNow();
  // Blocks until one check with the current target has answered (tests).
  bool CheckAndWait();

  // One bounded check, on the calling thread.
  static bool Check(const std::string& target, int timeoutMs);
  // Whether any network interface other than loopback is up with an address.
  static bool DeviceHasNetwork();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void Loop();
  void Stop();
  void TakeSettings();
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_stop = false, m_checkNow = false;
  // Copies of the settings for the worker, under m_mutex: the fields may change while it runs.
  std::string m_target;
  float m_interval = 10;
  int m_timeoutMs = 1500;
  std::atomic<bool> m_verified{false};
  std::atomic<int> m_verdicts{0};  // checks answered
  std::atomic<bool> m_changed{false};
  bool m_announced = false, m_lastAnnounced = false;
};

}  // namespace wm
