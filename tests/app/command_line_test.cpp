// The game's command line, run as a player would: bad flags print the usage and exit 2, a scene
// that is not there exits 1, and nothing falls back silently.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_world.hpp"

namespace {

// A status of -1 stays when the pipe cannot be opened, which matches none of the expected exit
// codes.
struct Outcome {
  int status = -1;
  std::string output;
};

// Runs the game binary built beside this test.
Outcome RunGame(const std::string& args) {
  // Resolves the link to the running test binary, so the game is found whatever the working
  // directory is.
  const std::string game = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "wraithmoor";
  Outcome o;
  // A shell runs the line: it turns '' in the arguments into an empty argument, and 2>&1 puts
  // error output in the same pipe.
  FILE* pipe = ::popen((game + " " + args + " 2>&1").c_str(), "r");
  if (!pipe) return o;
  std::array<char, 4096> buffer{};
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) o.output.append(buffer.data(), n);
  // pclose returns a wait status, not an exit code. A normal exit 2 gives 2, while death by signal
  // 11 gives 128 + 11 = 139, so a crash cannot pass for an expected refusal.
  const int raw = ::pclose(pipe);
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return o;
}

TEST(CommandLine, BadFlagsPrintTheUsageAndExitTwoAMissingSceneExitsOne) {
  wm::test::TempFolder data;
  const std::string base = "--headless --frames 1 ";
  const std::string dataDir = " --data-dir " + data.Path();
  struct Case {
    std::string args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"--fixed-dt nan", 2, "--fixed-dt: expected a positive number of seconds, found 'nan'"},
      {"--fixed-dt inf", 2, "found 'inf'"},
      {"--fixed-dt 0", 2, "found '0'"},
      {"--fixed-dt -1", 2, "found '-1'"},
      {"--fixed-dt 1e-60", 2, "found '1e-60'"},  // zero as a 32-bit float
      {"--seed -1", 2, "--seed: expected a whole number from 0 to 2^64 - 1"},
      {"--seed 18446744073709551616", 2, "--seed: expected a whole number"},
      {"--frames -1", 2, "--frames"},
      {"--data-dir ''", 2, "--data-dir: the folder name is empty"},
      {"--scene ../scenes/GamePlay", 2, "--scene: '../scenes/GamePlay' is not a scene name"},
      {"--start-scene ..", 2, "--start-scene: '..' is not a scene name"},
      {"--scene NoSuch", 1, "there is no scene 'NoSuch'"},
      {"--start-scene NoSuch", 1, "there is no scene 'NoSuch'"},
  };
  for (const Case& c : cases) {
    const bool ownDataDir = c.args.find("--data-dir") != std::string::npos;
    const Outcome o = RunGame(base + c.args + (ownDataDir ? "" : dataDir));
    EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.output;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << c.args << "\n" << o.output;
    if (c.status == 2) EXPECT_NE(o.output.find("Usage:"), std::string::npos) << c.args;
  }
  // A script names scenes, not paths.
  std::ofstream(data.File("leave.txt")) << "0.1 load ../../tmp/elsewhere\n";
  const Outcome leave = RunGame("--headless --fixed-dt 0.02 --frames 30 --script " + data.File("leave.txt") + dataDir);
  EXPECT_EQ(leave.status, 1) << leave.output;
  EXPECT_NE(leave.output.find("script: load '../../tmp/elsewhere': a scene name holds no '/'"), std::string::npos)
      << leave.output;

  // A frame longer than the world steps is cut to that, and said.
  const Outcome huge = RunGame(base + "--fixed-dt 1e30" + dataDir);
  EXPECT_EQ(huge.status, 0) << huge.output;
  EXPECT_NE(huge.output.find("warning: --fixed-dt 1e30 is longer than a frame may be; using 0.3333 s"), std::string::npos)
      << huge.output;

  const Outcome fine = RunGame(base + "--fixed-dt 0.0111 --seed 18446744073709551615" + dataDir);
  EXPECT_EQ(fine.status, 0) << fine.output;
  EXPECT_NE(fine.output.find("seed 18446744073709551615"), std::string::npos) << fine.output;
}

// A recording of a run started with --tester says so, so a leaderboard can refuse it.
TEST(CommandLine, ARecordedTesterRunIsMarked) {
  wm::test::TempFolder data;
  const std::string rec = data.File("run.rec");
  const Outcome o = RunGame("--headless --fixed-dt 0.02 --frames 3 --tester --record " + rec + " --data-dir " + data.Path());
  ASSERT_EQ(o.status, 0) << o.output;
  std::ifstream in(rec);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\nmark tester\n"), std::string::npos) << text;
}

}  // namespace
