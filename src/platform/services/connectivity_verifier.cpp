/*
 * Decides whether a target can be reached and announces changes of that verdict in the frame step.
 * OnFrame starts a check when one was asked for or the interval has passed. StartCheck runs Check
 * on the lane, and the continuation it returns records the verdict for a later OnFrame to raise.
 * Check picks its probe by the target's prefix. m_session ties each answer to the enabled period
 * that asked for it, so switching off discards answers still on their way.
 */
#include "platform/services/connectivity_verifier.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <utility>

#include "platform/core/log.hpp"

namespace wm {

WM_REGISTER_COMPONENT(ConnectivityVerifier) {
  r.Field("target", &ConnectivityVerifier::target).Field("interval", &ConnectivityVerifier::interval);
  r.Field("timeoutMs", &ConnectivityVerifier::timeoutMs);
}

namespace {

// Splits at the last colon, so "::1:443" gives host "::1" and port "443". The resolved addresses
// are tried in turn until one accepts.
bool CheckTcp(const std::string& hostPort, int timeoutMs) {
  auto colon = hostPort.rfind(':');
  if (colon == std::string::npos) return false;
  std::string host = hostPort.substr(0, colon), port = hostPort.substr(colon + 1);
  addrinfo hints{}, *res = nullptr;
  hints.ai_socktype = SOCK_STREAM;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &res) != 0 || !res) return false;
  bool ok = false;
  for (addrinfo* a = res; a && !ok; a = a->ai_next) {
    int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int rc = connect(fd, a->ai_addr, a->ai_addrlen);
    if (rc == 0) {
      ok = true;
    } else if (errno == EINPROGRESS) {
      // The socket turns writable when the connect has succeeded and also when it has failed;
      // SO_ERROR tells which.
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, timeoutMs) == 1) {
        int err = 0;
        socklen_t len = sizeof err;
        ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
      }
    }
    close(fd);
  }
  freeaddrinfo(res);
  return ok;
}

// The file opens as an SQLite database and its schema reads within the timeout: a damaged,
// locked or foreign-format file is not reachable even though it exists.
bool CheckSqlite(const std::string& path, int timeoutMs) {
  if (path.empty()) return false;
  sqlite3* db = nullptr;
  // Without the create flag a missing file fails here instead of being made by the check.
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_busy_timeout(db, timeoutMs);
    // Opening alone may not touch the file's content; this query makes SQLite read the header and
    // the schema.
    ok = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  sqlite3_close(db);
  return ok;
}

}  // namespace

bool ConnectivityVerifier::Check(const std::string& target, int timeoutMs) {
  if (target.rfind("tcp://", 0) == 0) return CheckTcp(target.substr(6), timeoutMs);
  if (target.rfind("file://", 0) == 0) {
    std::string path = target.substr(7);
    return !path.empty() && access(path.c_str(), R_OK) == 0;
  }
  if (target.rfind("sqlite://", 0) == 0) return CheckSqlite(target.substr(9), timeoutMs);
  return false;
}

bool ConnectivityVerifier::DeviceHasNetwork() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool any = false;
  for (ifaddrs* i = list; i && !any; i = i->ifa_next)
    any = i->ifa_addr && (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK) &&
          (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
  freeifaddrs(list);
  return any;
}

ConnectivityVerifier::~ConnectivityVerifier() = default;

void ConnectivityVerifier::OnEnabled() {
  m_running = true;
  StartCheck();
}

void ConnectivityVerifier::OnDisabled() {
  m_running = false;
  // The answer of a check still running now returns early and never clears m_inFlight, so it is
  // cleared here; otherwise no check could start after enabling again.
  ++m_session;
  m_inFlight = false;
}

void ConnectivityVerifier::StartCheck() {
  m_checkNow = false;
  // The floor of 0.05 s bounds the check rate when interval is zero or negative.
  m_nextCheck = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<float>(std::max(0.05f, interval)));
  if (m_inFlight) return;
  m_inFlight = true;
  m_checks.Post([this, session = m_session, t = target, timeout = timeoutMs]() -> JobQueue::Continuation {
    const bool verified = Check(t, timeout);
    return [this, session, verified] {
      if (session != m_session) return;
      m_inFlight = false;
      // The first verdict counts as a change even when it is false, the value m_verified starts
      // with.
      if (verified != m_verified || m_verdicts == 0) m_changed = true;
      m_verified = verified;
      ++m_verdicts;
    };
  });
}

void ConnectivityVerifier::CheckNow() { m_checkNow = true; }

bool ConnectivityVerifier::CheckAndWait() {
  if (!m_running) {
    m_verified = Check(target, timeoutMs);
    m_changed = true;
    ++m_verdicts;
    return m_verified;
  }
  m_checks.WaitIdle();  // a check already under way answers for the old settings
  StartCheck();
  m_checks.WaitIdle();
  return m_verified;
}

// Main thread: announce a new verdict.
void ConnectivityVerifier::OnFrame() {
  if (m_checkNow || Clock::now() >= m_nextCheck) StartCheck();
  if (!std::exchange(m_changed, false)) return;
  bool v = m_verified;
  // A verdict that flipped and came back between two frames is not announced again.
  if (m_announced && v == m_lastAnnounced) return;
  m_announced = true;
  m_lastAnnounced = v;
  Log::Info("Connectivity: {} ({})", v ? "verified" : "not verified", target.empty() ? "no target" : target);
  OnStatusChanged.Raise(v);
}

}  // namespace wm
