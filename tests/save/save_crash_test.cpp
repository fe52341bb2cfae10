// A save survives being killed at any moment: a child process saves a large
// record set over and over and is killed (SIGKILL) at random times; after every
// kill the file on disk is one complete save, the one before or the one being
// written, never a torn or empty file.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>

#include "save/save_file.hpp"
#include "save_store_fixture.hpp"

namespace save_test {
namespace {

constexpr int kRecords = 200;  // about 45 KB of text
constexpr int kKills = 300;
constexpr int kMaxLifeMicros = 12000;

// The child: saves version after version, reporting each start and finish.
[[noreturn]] void SaveForever(const std::string& folder, int firstVersion, int report) {
  JsonManager store;
  store.Init(folder, false);
  for (int version = firstVersion;; ++version) {
    const SaveDocument doc = Generated(kRecords, version);
    store.ClearArray();
    for (const auto& m : doc.Members()) store.Add(m.key, m.record);
    std::string started = "s " + std::to_string(version) + "\n";
    (void)!::write(report, started.data(), started.size());
    store.SaveGameDataAsync();
    store.WaitForPendingFiles(std::chrono::seconds(10));
    std::string done = "d " + std::to_string(version) + "\n";
    (void)!::write(report, done.data(), done.size());
  }
}

TEST_F(SaveStoreTest, KilledAtRandomMomentsTheFileIsAlwaysOneWholeSave) {
  std::map<int, std::string> texts;
  auto text = [&](int version) -> const std::string& {
    auto it = texts.find(version);
    if (it == texts.end()) it = texts.emplace(version, WriteSaveJson(Generated(kRecords, version))).first;
    return it->second;
  };
  std::filesystem::create_directories(Folder());
  ASSERT_EQ(WriteFileReplacing(SavePath(), text(0)), "");

  std::mt19937 rng(20261224);
  int onDisk = 0;      // the version the file holds
  int midWrite = 0;    // kills that came while a save was being written
  int newer = 0;       // kills after which the file held a newer save than before
  for (int kill = 0; kill < kKills; ++kill) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      SaveForever(Folder(), onDisk + 1, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    ::usleep(std::uniform_int_distribution<int>(0, kMaxLifeMicros)(rng));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    // What the child got to: the last save it started and the last it finished.
    std::string reports;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) reports.append(buf, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int started = onDisk, done = onDisk;
    std::istringstream lines(reports);
    for (std::string what; lines >> what;) {
      int version;
      lines >> version;
      (what == "s" ? started : done) = version;
    }
    if (started > done) ++midWrite;

    const std::string file = ReadFile(SavePath());
    int found = -1;
    for (int v = std::max(done, onDisk); v <= started && found < 0; ++v)
      if (file == text(v)) found = v;
    ASSERT_GE(found, 0) << "after kill " << kill << " (saves " << done << " done, " << started
                        << " started) the file is not a whole save: " << file.size() << " bytes";
    newer += found > onDisk;
    onDisk = found;
    for (auto it = texts.begin(); it != texts.end() && it->first < onDisk;) it = texts.erase(it);
  }
  // The kills must have hit writes, and saves must have landed, or the test proved nothing.
  EXPECT_GT(midWrite, kKills / 20) << midWrite << " of " << kKills << " kills came during a write";
  EXPECT_GT(newer, kKills / 20) << newer << " of " << kKills << " kills found a newer save";
  std::cout << "[ NOTE     ] " << midWrite << " of " << kKills << " kills came during a write; after " << newer
            << " the file held a newer save (save " << onDisk << " at the end)\n";
  SaveDocument back;
  std::string error;
  EXPECT_TRUE(ReadSaveJson(ReadFile(SavePath()), back, error)) << error;
}

}  // namespace
}  // namespace save_test
