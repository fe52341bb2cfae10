#pragma once
// ConnectivityVerifier: whether the services this game talks to are really
// reachable (a network that only reaches a captive portal is not). While it is
// enabled the target is checked every `interval` seconds (real time) on a lane of
// the job queue, each check bounded by `timeoutMs`; a change of verdict is
// announced on the main thread, in the component's frame step.
//
// Targets: "tcp://host:port" (a connection is accepted in time) or
// "file:///absolute/path" (the file or folder exists and can be read) or
// "sqlite:///absolute/path" (the file opens as an SQLite database and reads, the
// reachability of a provider that lives on this machine). An empty target is
// never verified.
#include <chrono>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/job_queue.hpp"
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
  using Clock = std::chrono::steady_clock;
  // Posts a check of the current settings (copied: the fields may change while it runs).
  void StartCheck();
  bool m_running = false;   // enabled: checks are made
  bool m_inFlight = false;  // a check is posted and has not answered
  bool m_checkNow = false;
  int m_session = 0;        // moves when switched off: answers of an earlier session are ignored
  Clock::time_point m_nextCheck{};
  bool m_verified = false;
  int m_verdicts = 0;  // checks answered
  bool m_changed = false;
  bool m_announced = false, m_lastAnnounced = false;
  JobLane m_checks{"Connectivity"};  // last: it waits for a running check before the rest goes
};

}  // namespace wm
