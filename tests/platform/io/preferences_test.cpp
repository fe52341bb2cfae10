#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/core/log.hpp"
#include "platform/io/preferences.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

int FilesStartingWith(const std::string& folder, const std::string& prefix) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
  return n;
}

std::string Slurp(const std::string& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Preferences, ValuesSurviveARestartWithTheirTypes) {
  TempFolder dir;
  std::string file = dir.File("prefs.json");
  {
    PreferenceStore s(file);
    s.SetInt("GameMode", 3);
    s.SetFloat("Sensitivity", 0.1f);
    s.SetFloat("Whole", 2.0f);
    s.SetString("CurrentLanguage", "FRENCH");
    ASSERT_TRUE(s.Save());
  }
  PreferenceStore s(file);
  EXPECT_EQ(s.GetInt("GameMode", -1), 3);
  EXPECT_FLOAT_EQ(s.GetFloat("Sensitivity"), 0.1f);
  EXPECT_FLOAT_EQ(s.GetFloat("Whole"), 2.0f);  // a whole float stays a float
  EXPECT_EQ(s.GetInt("Whole", -1), -1);
  EXPECT_EQ(s.GetString("CurrentLanguage"), "FRENCH");
  EXPECT_FALSE(s.Has("Missing"));
  EXPECT_EQ(s.GetInt("Missing", 7), 7);
  EXPECT_EQ(s.GetString("Missing"), "");
  EXPECT_EQ(FilesStartingWith(dir.Path(), "prefs.json.tmp"), 0);
}

TEST(Preferences, DamagedFileIsKeptAsideAndDefaultsAreUsed) {
  TempFolder dir;
  std::string file = dir.File("prefs.json");
  std::ofstream(file) << "{\"GameMode\": 2, ";
  LogCapture log;
  PreferenceStore s(file);
  EXPECT_FALSE(s.Has("GameMode"));
  EXPECT_TRUE(log.Contains("is damaged"));
  EXPECT_FALSE(std::filesystem::exists(file));
  int kept = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path()))
    if (e.path().filename().string().rfind("prefs.json.broken-", 0) == 0) ++kept;
  EXPECT_EQ(kept, 1);
  s.SetInt("GameMode", 1);
  EXPECT_TRUE(s.Save());
  EXPECT_EQ(PreferenceStore(file).GetInt("GameMode"), 1);
}

// One bad value costs its own key, never the others; nothing unusable is stored or written back.
TEST(Preferences, BadValuesFallBackToTheirDefaultsAndTheRestSurvive) {
  TempFolder dir;
  std::string file = dir.File("prefs.json");
  const std::string longKey(500, 'k');
  std::ofstream(file) << R"({"GameMode": 3, "Volume": 1e300, "Marked": {"float": -1e300}, "Big": 99999999999,
    "Low": -2147483649, "Gone": null, "List": [1], "Words": {"float": "x"}, "Sensitivity": {"float": 0.5},
    "Language": "FRENCH", ")" + longKey + R"(": true})";
  {
    LogCapture log;
    PreferenceStore s(file);
    EXPECT_EQ(s.GetInt("GameMode", -1), 3);
    EXPECT_FLOAT_EQ(s.GetFloat("Sensitivity"), 0.5f);
    EXPECT_EQ(s.GetString("Language"), "FRENCH");
    for (const char* key : {"Volume", "Marked", "Big", "Low", "Gone", "List", "Words"}) EXPECT_FALSE(s.Has(key)) << key;
    EXPECT_FALSE(s.Has(longKey));
    EXPECT_FLOAT_EQ(s.GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(s.GetInt("Big", 1), 1);
    EXPECT_TRUE(log.Contains("\"Volume\": 1e+300 is outside the 32-bit float range; its default is used"));
    EXPECT_TRUE(log.Contains("\"Big\": 99999999999 is outside the 32-bit integer range"));
    EXPECT_TRUE(log.Contains("\"Gone\": null is not an integer, a float or a string"));
    for (auto& l : log.Lines()) EXPECT_LT(l.text.size(), 300u) << "a long key is cut";
    EXPECT_EQ(FilesStartingWith(dir.Path(), "prefs.json.broken-"), 1);  // the file as it was

    s.SetFloat("Volume", std::numeric_limits<float>::infinity());
    s.SetFloat("Sensitivity", std::nanf(""));
    EXPECT_FALSE(s.Has("Volume"));
    EXPECT_FLOAT_EQ(s.GetFloat("Sensitivity"), 0.5f);
    s.SetInt("GameMode", 4);
    ASSERT_TRUE(s.Save());
  }
  EXPECT_EQ(Slurp(file).find("null"), std::string::npos) << Slurp(file);
  LogCapture log;
  PreferenceStore again(file);
  EXPECT_EQ(again.GetInt("GameMode"), 4);
  EXPECT_EQ(again.GetString("Language"), "FRENCH");
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

// A file that is there but cannot be read is not a first run: it is never written over.
TEST(Preferences, AFileThatCannotBeReadIsNeverWrittenOver) {
  TempFolder dir;
  std::string file = dir.File("prefs.json");
  std::vector<std::string> cases = {"directory"};
  if (::geteuid() != 0) cases.push_back("no permission");  // root reads anything
  for (const std::string& c : cases) {
    std::filesystem::remove_all(file);
    if (c == "directory") {
      std::filesystem::create_directory(file);
    } else {
      std::ofstream(file) << R"({"GameMode": 3})";
      ::chmod(file.c_str(), 0);
    }
    LogCapture log;
    PreferenceStore s(file);
    EXPECT_TRUE(s.WriteRefused()) << c;
    EXPECT_TRUE(log.Contains("cannot be read")) << c;
    s.SetInt("GameMode", 1);
    EXPECT_EQ(s.GetInt("GameMode"), 1);  // the run goes on in memory
    EXPECT_FALSE(s.Save()) << c;
    EXPECT_FALSE(s.Save()) << c;
    EXPECT_EQ(log.Count("is not written"), 1) << c;  // once, not every frame
    if (c != "directory") {
      ::chmod(file.c_str(), 0644);
      EXPECT_EQ(Slurp(file), R"({"GameMode": 3})") << c;
    }
  }
}

TEST(Preferences, TheWriteFollowsNoLinkKeepsTheModeAndLogsAFailureOnce) {
  TempFolder dir, elsewhere;
  std::string file = dir.File("prefs.json");
  std::string outside = elsewhere.File("victim.json");
  std::ofstream(outside) << "untouched";
  std::ofstream(file) << R"({"GameMode": 3})";
  ::chmod(file.c_str(), 0600);
  // Links under the temporary names a writer might pick.
  std::filesystem::create_symlink(outside, file + ".tmp");
  for (int i = 0; i < 64; ++i)
    std::filesystem::create_symlink(outside, file + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(i));
  PreferenceStore s(file);
  s.SetInt("GameMode", 2);
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(Slurp(outside), "untouched");
  EXPECT_EQ(PreferenceStore(file).GetInt("GameMode"), 2);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(FilesStartingWith(dir.Path(), "prefs.json.tmp-"), 64);  // only the links planted above

  // A folder that cannot hold the file: the failure is logged once, with why.
  std::ofstream(dir.File("plain")) << "a file, not a folder";
  PreferenceStore blocked(dir.File("plain/prefs.json"));
  LogCapture log;
  for (int frame = 0; frame < 3; ++frame) {
    blocked.SetInt("GameMode", frame);
    EXPECT_FALSE(blocked.Save());
  }
  EXPECT_EQ(log.Count("Could not write preferences file"), 1);
  EXPECT_TRUE(log.Contains("Not a directory"));
}

// A save that cannot be written out whole (here the process may write no file past 64 bytes,
// as on a full disk) fails and leaves the old file as it was; a reader holding the old file
// while a save succeeds still reads all of the old one.
TEST(Preferences, ASaveReplacesTheFileWholeOrLeavesTheOldOne) {
  TempFolder dir;
  std::string file = dir.File("prefs.json");
  {
    PreferenceStore s(file);
    s.SetInt("GameMode", 1);
    ASSERT_TRUE(s.Save());
  }
  const std::string before = Slurp(file);
  ASSERT_LT(before.size(), 64u);
  {
    PreferenceStore s(file);
    s.SetString("CurrentLanguage", std::string(4096, 'x'));
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    rlimit small = unlimited;
    small.rlim_cur = 64;
    auto handler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = s.Save();
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(saved);
  }
  EXPECT_EQ(Slurp(file), before);
  EXPECT_EQ(PreferenceStore(file).GetInt("GameMode"), 1);
  EXPECT_EQ(FilesStartingWith(dir.Path(), "prefs.json.tmp"), 0);

  std::ifstream reader(file);  // opened before the save, read after it
  PreferenceStore s(file);
  s.SetString("CurrentLanguage", std::string(4096, 'x'));
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), before);
  EXPECT_EQ(PreferenceStore(file).GetString("CurrentLanguage").size(), 4096u);
}

// A run killed during a write leaves its temporary file: the next start removes it, and keeps
// those of a process that still runs (it may be writing) and files that only look alike.
TEST(Preferences, UnfinishedWritesOfStoppedRunsAreRemovedAtTheNextStart) {
  TempFolder dir;
  const std::string file = dir.File("prefs.json");
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);  // a process id that no longer runs
  const std::string stale = file + ".tmp-" + std::to_string(gone) + "-3";
  const std::string live = file + ".tmp-" + std::to_string(::getppid()) + "-0";
  const std::string other = file + ".tmp-notes";
  for (const std::string& f : {stale, live, other}) std::ofstream(f) << "{\"GameMode\": 2";
  std::ofstream(file) << R"({"GameMode": 1})";
  PreferenceStore s(file);
  EXPECT_EQ(s.GetInt("GameMode"), 1);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(live));
  EXPECT_TRUE(std::filesystem::exists(other));
}

}  // namespace
}  // namespace wm::test
