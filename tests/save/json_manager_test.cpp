// The store: save and look up, read at start-up, and every way a file can fail
// without losing the save on disk.
#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>

#include "save_store_fixture.hpp"

namespace save_test {
namespace {

// Counts raises of the load signal for the whole test process. The first call subscribes and later
// calls only read the running total, so a test must call this before the store acts and then
// compare the difference, not the total itself.
int LoadSignals() {
  static int raised = 0;
  static bool subscribed = false;
  if (!subscribed) JsonManager::LoadGameDataSucessed.Subscribe([] { ++raised; }).Release();
  subscribed = true;
  return raised;
}

TEST_F(SaveStoreTest, ASaveIsTheCurrentDataAtOnceAndTheFileOnceWritten) {
  JsonManager store;
  store.Init(Folder(), false);
  const SaveDocument doc = Generated(3, 1);
  Save(store, doc, /*wait=*/false);
  // In memory before a byte reached the file; the preference only once it did.
  ASSERT_NE(store.GetCurrentData(), nullptr);
  EXPECT_EQ(*store.GetCurrentData()->Find("Item2")->record, *doc.Find("Item2")->record);
  EXPECT_EQ(SavedName(), "(none)");
  ASSERT_TRUE(store.WaitForPendingFiles(kWait));
  EXPECT_EQ(SavedName(), "Gamedata.json");
  EXPECT_EQ(ReadFile(SavePath()), WriteSaveJson(doc));
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});

  // The next start reads it back, raises the signal once, and holds the same records.
  const int before = LoadSignals();
  JsonManager next;
  next.Init(Folder(), false);
  ASSERT_TRUE(next.WaitForPendingFiles(kWait));
  EXPECT_EQ(LoadSignals(), before + 1);
  ASSERT_NE(next.GetCurrentData(), nullptr);
  EXPECT_EQ(WriteSaveJson(*next.GetCurrentData()), WriteSaveJson(doc));
}

TEST_F(SaveStoreTest, TheFileReadIsTheOneThePreferenceNames) {
  struct Case {
    const char* name;
    const char* file;
  };
  // A name without a dot gets ".json"; on the first run the name is empty.
  for (Case c : {Case{"", ".json"}, Case{"Gamedata", "Gamedata.json"}, Case{"Gamedata.json", "Gamedata.json"},
                 Case{"save.v2", "save.v2"}}) {
    SCOPED_TRACE(c.name);
    // Each pass starts from an empty folder, so a file from the pass before cannot be the one that
    // is read. "save.v2", for instance, already has a dot and must be found without ".json" added.
    std::filesystem::remove_all(Folder());
    Write(Folder() + c.file, WriteSaveJson(Generated(1, 7)));
    prefs.SetString(PlayerPrefsKey::SaveGameFileName, c.name);
    JsonManager store;
    store.Init(Folder(), false);
    ASSERT_TRUE(store.WaitForPendingFiles(kWait));
    ASSERT_NE(store.GetCurrentData(), nullptr);
    // Generated(1, 7) stamps its version into the record, so reading 7 back shows that this file
    // was used.
    EXPECT_EQ(store.GetCurrentData()->Find("Item0")->record->GetInt("version"), 7);
  }
  // No file under the name: nothing read, nothing raised, nothing logged as an error.
  std::filesystem::remove_all(Folder());
  prefs.Delete(PlayerPrefsKey::SaveGameFileName);
  const int before = LoadSignals();
  JsonManager first;
  first.Init(Folder(), false);
  // Checked without waiting: a missing file must be noticed inside Init itself, with no read left
  // pending.
  EXPECT_FALSE(first.IsReading());
  EXPECT_EQ(first.GetCurrentData(), nullptr);
  EXPECT_EQ(LoadSignals(), before);
  for (const auto& line : log.Lines()) EXPECT_NE(line.level, wm::LogLevel::Error) << line.text;
}

TEST_F(SaveStoreTest, ANameThatWouldLeaveTheSaveFolderIsRefused) {
  // Valid saves are placed outside the folder, so that empty data shows the name was refused and
  // not merely that no file was there.
  Write(data.File("outside.json"), WriteSaveJson(Generated(1, 1)));
  Write(data.File("Wraithmoor/x.json"), WriteSaveJson(Generated(1, 1)));
  const std::string absolute = data.File("outside.json");
  for (const std::string& name : {std::string("../../outside.json"), std::string("../x"), absolute,
                                  std::string("sub/x.json"), std::string("..\\x.json"), std::string("..")}) {
    SCOPED_TRACE(name);
    // Without this, the message logged for an earlier name would satisfy the check for the current
    // one.
    log.Clear();
    prefs.SetString(PlayerPrefsKey::SaveGameFileName, name);
    JsonManager store;
    store.Init(Folder(), false);
    EXPECT_FALSE(store.IsReading());
    ASSERT_TRUE(store.WaitForPendingFiles(kWait));
    EXPECT_EQ(store.GetCurrentData(), nullptr);
    EXPECT_TRUE(log.Contains("would leave the save folder"));
  }
}

TEST_F(SaveStoreTest, WithEncryptionSetTheFileIsNeverReadButSavesAreStillPlainJson) {
  // A readable save and a preference naming it are both in place, so encryption is the only reason
  // left for not loading it.
  Write(SavePath(), WriteSaveJson(Generated(1, 1)));
  prefs.SetString(PlayerPrefsKey::SaveGameFileName, "Gamedata.json");
  const int before = LoadSignals();
  JsonManager store;
  store.Init(Folder(), true);
  ASSERT_TRUE(store.WaitForPendingFiles(kWait));
  EXPECT_EQ(store.GetCurrentData(), nullptr);
  EXPECT_EQ(LoadSignals(), before);
  Save(store, Generated(2, 3));
  EXPECT_EQ(ReadFile(SavePath()), WriteSaveJson(Generated(2, 3)));
}

TEST_F(SaveStoreTest, ABrokenFileIsSetAsideNotOverwrittenAndTheContinueIsWithdrawn) {
  const std::string broken = "{\n  \"GameManager\": {\n    \"ScoreTime\": 12.5,\n";  // torn
  Write(SavePath(), broken);
  prefs.SetString(PlayerPrefsKey::SaveGameFileName, "Gamedata.json");
  // Set to 1 first so that the 0 expected later is a real change; the default of -1 there tells a
  // cleared preference from a deleted one.
  prefs.SetInt(PlayerPrefsKey::HasSaveGame, 1);
  const int before = LoadSignals();
  JsonManager store;
  store.Init(Folder(), false);
  ASSERT_TRUE(store.WaitForPendingFiles(kWait));
  EXPECT_EQ(store.GetCurrentData(), nullptr);
  EXPECT_EQ(LoadSignals(), before);
  EXPECT_EQ(prefs.GetInt(PlayerPrefsKey::HasSaveGame, -1), 0);
  std::vector<std::string> aside;
  // The end of the kept file's name is not known in advance, so the folder is searched by prefix.
  // Exactly one match is required, since the checks below use the first.
  for (const auto& e : std::filesystem::directory_iterator(Folder()))
    if (e.path().filename().string().starts_with("Gamedata.json.broken-")) aside.push_back(e.path().string());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), broken);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  ASSERT_EQ(log.Count("cannot be used"), 1);
  for (const auto& line : log.Lines())
    if (line.text.find("cannot be used") != std::string::npos) {
      EXPECT_EQ(line.level, wm::LogLevel::Error);
      EXPECT_NE(line.text.find(SavePath()), std::string::npos) << line.text;
      EXPECT_NE(line.text.find("line 4, column 1"), std::string::npos) << line.text;
      EXPECT_NE(line.text.find(aside[0]), std::string::npos) << line.text;
    }

  // The next save writes a new file beside the kept one.
  Save(store, Generated(1, 2));
  EXPECT_EQ(ReadFile(SavePath()), WriteSaveJson(Generated(1, 2)));
  // The kept file must survive the next save too, as it is the only copy of what the player had.
  EXPECT_EQ(ReadFile(aside[0]), broken);
}

// A file far larger than any save is refused unread (not parsed for seconds into hundreds of
// megabytes) and set aside like a damaged one.
// A run killed in the middle of a save leaves its temporary file; the next start removes it
// (the writer's process is gone) and keeps everything else.
TEST_F(SaveStoreTest, TheNextStartRemovesAKilledRunsUnfinishedSave) {
  const std::string stale = SavePath() + ".tmp-4194305-0";  // above any process id
  const std::string other = SavePath() + ".tmp-notes";
  Write(stale, "half a sa");
  Write(other, "kept");
  JsonManager store;
  store.Init(Folder(), false);
  ASSERT_TRUE(store.WaitForPendingFiles(kWait));
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(SaveStoreTest, ASaveLargerThanTheBoundIsSetAsideUnread) {
  Write(SavePath(), "{\"GameManager\": {\"pad\": [" + std::string(kMaxSaveFileBytes, ' ') + "1]}}");
  prefs.SetString(PlayerPrefsKey::SaveGameFileName, "Gamedata.json");
  prefs.SetInt(PlayerPrefsKey::HasSaveGame, 1);
  JsonManager store;
  store.Init(Folder(), false);
  ASSERT_TRUE(store.WaitForPendingFiles(kWait));
  EXPECT_EQ(store.GetCurrentData(), nullptr);
  EXPECT_EQ(prefs.GetInt(PlayerPrefsKey::HasSaveGame, -1), 0);
  EXPECT_EQ(log.Count("larger than 16777216 bytes"), 1);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(SaveStoreTest, SavesAskedForWhileOneIsWrittenQueueAndTheLastWins) {
  JsonManager store;
  store.Init(Folder(), false);
  // None of the 40 saves is waited for, so later ones arrive while earlier ones may still be
  // pending. Only version 40 may remain, in the file and in memory alike.
  for (int version = 1; version <= 40; ++version) Save(store, Generated(200, version), /*wait=*/false);
  ASSERT_TRUE(store.WaitForPendingFiles(kWait));
  EXPECT_EQ(ReadFile(SavePath()), WriteSaveJson(Generated(200, 40)));
  EXPECT_EQ(WriteSaveJson(*store.GetCurrentData()), WriteSaveJson(Generated(200, 40)));
  EXPECT_EQ(SavedName(), "Gamedata.json");
}

TEST_F(SaveStoreTest, AReadFinishingAfterASaveDoesNotReplaceTheNewerData) {
  Write(SavePath(), WriteSaveJson(Generated(50, 1)));
  prefs.SetString(PlayerPrefsKey::SaveGameFileName, "Gamedata.json");
  JsonManager store;
  store.Init(Folder(), false);
  // This makes version 2 current and then waits, which also lets the read of version 1 finish. Had
  // that late result been applied, the check below would find version 1 in memory.
  Save(store, Generated(50, 2));  // before the read's continuation ran
  EXPECT_EQ(WriteSaveJson(*store.GetCurrentData()), WriteSaveJson(Generated(50, 2)));
  EXPECT_EQ(ReadFile(SavePath()), WriteSaveJson(Generated(50, 2)));
}

// Where writing the next save fails part way: a full small disk, or a file size
// limit on the process (which works without the rights to mount).
class FailingDisk {
 public:
  enum Kind { SmallTmpfs, FileSizeLimit };
  // The folder has to exist before a file system can be mounted on it. A tmpfs has its size from
  // the start, while the limit is only noted here and takes effect in Fill, so the first small
  // save is not affected.
  FailingDisk(Kind kind, const std::string& folder, size_t bytes) : m_kind(kind), m_folder(folder) {
    std::filesystem::create_directories(folder);
    if (kind == SmallTmpfs) {
      std::string options = "size=" + std::to_string(bytes);
      m_ready = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    } else {
      ::getrlimit(RLIMIT_FSIZE, &m_old);
      m_ready = true;
      m_bytes = bytes;
    }
  }
  // From now on, files may not grow beyond the limit.
  void Fill() {
    if (m_kind != FileSizeLimit) return;
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error the store can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Copying the old limits keeps the hard limit as it was; only the soft one is lowered, so the
    // destructor can raise it again without special rights.
    rlimit small = m_old;
    small.rlim_cur = m_bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  // The file size limit holds for the whole process and would break later tests if it stayed.
  // MNT_DETACH lets the unmount succeed even while something in the folder is still open.
  ~FailingDisk() {
    if (m_kind == SmallTmpfs && m_ready) ::umount2(m_folder.c_str(), MNT_DETACH);
    if (m_kind == FileSizeLimit) ::setrlimit(RLIMIT_FSIZE, &m_old);
  }
  bool Ready() const { return m_ready; }

 private:
  Kind m_kind;
  std::string m_folder;
  bool m_ready = false;
  size_t m_bytes = 0;
  rlimit m_old{};
};

TEST_F(SaveStoreTest, AFailedWriteKeepsThePreviousSaveAndSaysWhereAndWhy) {
  for (FailingDisk::Kind kind : {FailingDisk::SmallTmpfs, FailingDisk::FileSizeLimit}) {
    SCOPED_TRACE(kind == FailingDisk::SmallTmpfs ? "small tmpfs" : "file size limit");
    std::filesystem::remove_all(Folder());
    FailingDisk disk(kind, Folder(), 64 * 1024);
    if (!disk.Ready()) {
      std::cout << "[ NOTE     ] no tmpfs can be mounted here; the file size limit stands in for a full disk\n";
      continue;
    }
    JsonManager store;
    store.Init(Folder(), false);
    const SaveDocument small = Generated(20, 1);
    Save(store, small);
    ASSERT_EQ(ReadFile(SavePath()), WriteSaveJson(small));
    prefs.SetString(PlayerPrefsKey::SaveGameFileName, "kept.json");
    log.Clear();

    disk.Fill();
    const SaveDocument large = Generated(2000, 2);  // far beyond 64 KiB
    ASSERT_GT(WriteSaveJson(large).size(), 2 * 64 * 1024u);
    Save(store, large);
    EXPECT_EQ(ReadFile(SavePath()), WriteSaveJson(small));
    EXPECT_EQ(SavedName(), "kept.json");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    ASSERT_EQ(log.Count("Could not save the game"), 1);
    for (const auto& line : log.Lines())
      if (line.text.find("Could not save the game") != std::string::npos) {
        EXPECT_EQ(line.level, wm::LogLevel::Error);
        EXPECT_NE(line.text.find(SavePath()), std::string::npos) << line.text;
        EXPECT_TRUE(line.text.find("No space left on device") != std::string::npos ||
                    line.text.find("File too large") != std::string::npos)
            << line.text;
      }
  }
}

}  // namespace
}  // namespace save_test
