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

#include "platform/core/log.hpp"

namespace wm {

WM_REGISTER_COMPONENT(ConnectivityVerifier) {
  r.Field("target", &ConnectivityVerifier::target).Field("interval", &ConnectivityVerifier::interval);
  r.Field("timeoutMs", &ConnectivityVerifier::timeoutMs);
}

namespace {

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
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_busy_timeout(db, timeoutMs);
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

ConnectivityVerifier::~ConnectivityVerifier() { Stop(); }

void ConnectivityVerifier::OnEnabled() {
  Stop();
  {
    std::lock_guard lock(m_mutex);
    m_stop = false;
    TakeSettings();
  }
  m_thread = std::thread([this] { Loop(); });
}

void ConnectivityVerifier::OnDisabled() { Stop(); }

// Main thread, under m_mutex.
void ConnectivityVerifier::TakeSettings() {
  m_target = target;
  m_interval = interval;
  m_timeoutMs = timeoutMs;
}

void ConnectivityVerifier::Stop() {
  if (!m_thread.joinable()) return;
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_cv.notify_all();
  m_thread.join();
}

void ConnectivityVerifier::Loop() {
  std::unique_lock lock(m_mutex);
  while (!m_stop) {
    std::string t = m_target;
    int timeout = m_timeoutMs;
    lock.unlock();
    bool verified = Check(t, timeout);
    lock.lock();
    if (verified != m_verified || m_verdicts == 0) m_changed = true;
    m_verified = verified;
    ++m_verdicts;
    m_cv.notify_all();
    m_cv.wait_for(lock, std::chrono::duration<float>(std::max(0.05f, m_interval)), [this] { return m_stop || m_checkNow; });
    m_checkNow = false;
  }
}

void ConnectivityVerifier::CheckNow() {
  {
    std::lock_guard lock(m_mutex);
    TakeSettings();
    m_checkNow = true;
  }
  m_cv.notify_all();
}

bool ConnectivityVerifier::CheckAndWait() {
  if (!m_thread.joinable()) {
    m_verified = Check(target, timeoutMs);
    m_changed = true;
    ++m_verdicts;
    return m_verified;
  }
  int before = m_verdicts;
  CheckNow();
  std::unique_lock lock(m_mutex);
  m_cv.wait(lock, [&] { return m_verdicts > before; });
  return m_verified;
}

// Main thread: announce a new verdict.
void ConnectivityVerifier::OnFrame() {
  if (!m_changed.exchange(false)) return;
  bool v = m_verified;
  if (m_announced && v == m_lastAnnounced) return;
  m_announced = true;
  m_lastAnnounced = v;
  Log::Info("Connectivity: {} ({})", v ? "verified" : "not verified", target.empty() ? "no target" : target);
  OnStatusChanged.Raise(v);
}

}  // namespace wm
