// The soak's memory verdict (tools/autoplay_soak.py), over a stand-in for the game that prints
// the runs' memory lines: the sanitizer's quarantine filling during the first runs passes, a
// leak that grows run after run fails, and the game is always run with the quarantine bounded.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_world.hpp"

namespace {

// Runs the soak over a game that reports these peak sizes (kB), one a run; its exit status.
int Soak(const wm::test::TempFolder& folder, const std::vector<int>& peaks) {
  const std::string game = folder.File("game.sh");
  {
    std::ofstream out(game);
    out << "#!/bin/sh\n"
           "case \"$ASAN_OPTIONS\" in *quarantine_size_mb=*) ;; *) echo 'unbounded quarantine' >&2; exit 5;; esac\n";
    int run = 0;
    for (int peak : peaks) {
      ++run;
      out << "echo 'autoplay: outcome=finished seed=1 mode=Practice play_time=600.0s deaths=0'\n"
          << "echo 'autoplay-memory: run=" << run << " rss_kb=" << peak - 10 << " peak_kb=" << peak << "'\n";
    }
  }
  ::chmod(game.c_str(), 0755);
  const std::string script = std::string(WM_SOURCE_DIR) + "/tools/autoplay_soak.py";
  const int raw = std::system(("python3 " + script + " --game " + game + " --seconds 1 > " + folder.File("out.txt")).c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(AutoplaySoak, TheQuarantineFillingPassesALeakFails) {
  wm::test::TempFolder folder;
  ::unsetenv("ASAN_OPTIONS");
  struct Case {
    const char* what;
    std::vector<int> peaks;
    int status;
  } cases[] = {
      {"the quarantine fills over two runs, then flat", {400000, 520000, 530000, 531000, 532000, 531500, 532500}, 0},
      {"a leak: a little more every run", {400000, 420000, 440000, 460000, 480000, 500000, 520000, 540000}, 1},
      {"too few runs to judge", {400000, 410000}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Soak(folder, c.peaks), c.status);
  }
}

}  // namespace
