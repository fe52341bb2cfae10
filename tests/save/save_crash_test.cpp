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

#include "platform/io/file_io.hpp"
#include "save_store_fixture.hpp"

namespace save_test {
namespace {

constexpr int kRecords = 120;  // about 21 KB of text
constexpr int kKills = 300;

// The child: saves version after version, reporting each start and finish.
[[noreturn]] void SaveForever(const std::string& folder, int firstVersion, int report) {
  wm::Log::SetConsoleLevel(wm::LogLevel::Warning);  // a line a save from hundreds of children says nothing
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

struct Child {
  pid_t pid = -1;
  int reports = -1;  // read end of the child's report pipe
};

Child StartSaving(const std::string& folder, int firstVersion) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    SaveForever(folder, firstVersion, fds[1]);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

// Kills the child and returns the last save it started and the last it finished.
std::pair<int, int> KillAndRead(Child child, int onDisk, std::string reports = {}) {
  ::kill(child.pid, SIGKILL);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  char buf[4096];
  for (ssize_t n; (n = ::read(child.reports, buf, sizeof buf)) > 0;) reports.append(buf, static_cast<size_t>(n));
  ::close(child.reports);
  int started = onDisk, done = onDisk;
  std::istringstream lines(reports);
  for (std::string what; lines >> what;) {
    int version;
    lines >> version;
    (what == "s" ? started : done) = version;
  }
  return {started, done};
}

// A kill leaves the page cache alone, so what this test shows does not depend
// on the disk: it runs in memory (/dev/shm) where there is one, so that
// flushing to a busy disk does not set its pace.
class MemoryFolder {
 public:
  MemoryFolder() {
    std::string pattern = "/dev/shm/wraithmoor-crash-XXXXXX";
    if (::mkdtemp(pattern.data())) m_path = pattern;
  }
  ~MemoryFolder() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

TEST_F(SaveStoreTest, KilledAtRandomMomentsTheFileIsAlwaysOneWholeSave) {
  MemoryFolder memory;
  const std::string folder = (memory.Path().empty() ? data.Path() : memory.Path()) + "/Wraithmoor/Data/";
  const std::string savePath = folder + "Gamedata.json";
  std::map<int, std::string> texts;
  auto text = [&](int version) -> const std::string& {
    auto it = texts.find(version);
    if (it == texts.end()) it = texts.emplace(version, WriteSaveJson(Generated(kRecords, version))).first;
    return it->second;
  };
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(wm::WriteFileAtomic(savePath, text(0)));
  int onDisk = 0;  // the version the file holds
  // The file must be one whole save the child may have written: the one before or the one under way.
  auto check = [&](std::pair<int, int> reached, int kill) {
    auto [started, done] = reached;
    const std::string file = ReadFile(savePath);
    for (int v = std::max(done, onDisk); v <= started; ++v)
      if (file == text(v)) return v;
    ADD_FAILURE() << "after kill " << kill << " (saves " << done << " done, " << started
                  << " started) the file is not a whole save: " << file.size() << " bytes";
    return -1;
  };

  // How long this machine takes to start a child and to save once: the kills
  // are spread over the first save or two, so they land in writes on any
  // machine; the spread follows what the kills find (a shared machine's pace varies).
  using Clock = std::chrono::steady_clock;
  const Clock::time_point forked = Clock::now();
  Child first = StartSaving(folder, 1);
  std::string reports;
  Clock::time_point firstStart{}, thirdDone{};
  char buf[256];
  for (ssize_t n; thirdDone == Clock::time_point{} && (n = ::read(first.reports, buf, sizeof buf)) > 0;) {
    reports.append(buf, static_cast<size_t>(n));
    if (firstStart == Clock::time_point{} && reports.find("s 1\n") != std::string::npos) firstStart = Clock::now();
    if (reports.find("d 3\n") != std::string::npos) thirdDone = Clock::now();
  }
  ASSERT_NE(thirdDone, Clock::time_point{}) << "the first child did not save";
  onDisk = check(KillAndRead(first, onDisk, reports), 0);
  ASSERT_GE(onDisk, 3);
  const auto startup = std::chrono::duration_cast<std::chrono::microseconds>(firstStart - forked);
  const auto perSave = std::chrono::duration_cast<std::chrono::microseconds>(thirdDone - firstStart) / 3;
  int maxLife = static_cast<int>((startup + perSave * 3 / 2).count());

  std::mt19937 rng(20261224);
  int midWrite = 0;  // kills that came while a save was being written
  int newer = 0;     // kills after which the file held a newer save than before
  for (int kill = 1; kill <= kKills; ++kill) {
    Child child = StartSaving(folder, onDisk + 1);
    ASSERT_GT(child.pid, 0);
    ::usleep(std::uniform_int_distribution<int>(0, maxLife)(rng));
    auto reached = KillAndRead(child, onDisk);
    midWrite += reached.first > reached.second;
    if (reached.first == onDisk) maxLife += maxLife / 10;                // killed before its first save
    else if (reached.second >= onDisk + 2) maxLife -= maxLife / 10;      // two saves done: too late
    int found = check(reached, kill);
    ASSERT_GE(found, 0);
    newer += found > onDisk;
    onDisk = found;
    for (auto it = texts.begin(); it != texts.end() && it->first < onDisk;) it = texts.erase(it);
  }
  // The kills must have hit writes, and saves must have landed, or the test proved nothing.
  EXPECT_GT(midWrite, kKills / 20) << midWrite << " of " << kKills << " kills came during a write";
  EXPECT_GT(newer, kKills / 20) << newer << " of " << kKills << " kills found a newer save";
  std::cout << "[ NOTE     ] a child starts in " << startup.count() << " us and saves in " << perSave.count()
            << " us; kills within " << maxLife << " us at the end; " << midWrite << " of " << kKills << " kills came during a write; after " << newer
            << " the file held a newer save (save " << onDisk << " at the end)\n";
  SaveDocument back;
  std::string error;
  EXPECT_TRUE(ReadSaveJson(ReadFile(savePath), back, error)) << error;
}

}  // namespace
}  // namespace save_test
