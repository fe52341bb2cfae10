#pragma once
// Runs a piece of a test in a process of its own (a second start of the game is one), and
// returns its exit status (128 + the signal when it was killed). Header-only: it needs the
// game's service headers.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/services/analytics_store.hpp"
#include "platform/services/game_services.hpp"

namespace wm::test {

inline int InChildProcess(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int status = body();
    // _exit skips the static destructors: the process-wide services join their threads first.
    AnalyticsService::Install(nullptr);
    GameServices::Install(nullptr);
    _exit(status);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace wm::test
