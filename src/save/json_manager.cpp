/*
 * Assembles the records of a save in a container, writes that container to disk in the background
 * and reads a save file back. `Add` fills the container, and `SaveGameDataAsync` makes it the
 * current data and posts the write. `Init` must come first, since it sets the folder that both
 * directions use. The file work runs on one job lane, and each job returns a continuation that
 * touches the members or the preferences.
 */
#include "save/json_manager.hpp"

#include <filesystem>
#include <system_error>

#include "core/game_constant.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "platform/core/log.hpp"
#include "platform/io/file_io.hpp"
#include "save/save_json.hpp"
#include "save/serialization_settings.hpp"

namespace {

// Only writes are posted under this number. Reads are posted without it, so a newer save does not
// replace them.
constexpr int kWriteJob = 1;  // a queued write is replaced by a newer one

// A name from the preferences must not lead out of the save folder.
bool StaysInFolder(const std::string& name) {
  // The explicit length 3 makes the zero byte one of the refused characters; without it the string
  // would end after the backslash. Two dots in a row are refused anywhere, so "a..b" fails as well
  // as "..".
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos && name.find("..") == std::string::npos;
}


}  // namespace

JsonManager::JsonManager() : m_container(std::make_shared<SaveDocument>()), m_files("Saving") {}

JsonManager::~JsonManager() = default;

void JsonManager::Init(const SerializationSettings& settings) {
  std::optional<std::string> folder = settings.GetSerializationPath();
  if (!folder)
    wm::Log::Error("Saving: the serialization settings name no save folder (SerializePath {}); nothing is saved or read",
                   static_cast<int>(settings.SerializePath));
  Init(folder.value_or(""), settings.EncryptData);
}

// The folder must be set before the clean-up and the read, which both build their paths from it.
// The current data is dropped first because `LoadGameData` returns early when there is no file,
// which would leave the data of an earlier folder in place.
void JsonManager::Init(const std::string& folder, bool encryption) {
  enableEncryption = encryption;
  folderPath = folder;
  if (!folderPath.empty() && folderPath.back() != '/') folderPath += '/';
  if (!folderPath.empty())
    if (size_t stale = wm::RemoveStaleTemporaries(SaveFilePath()))
      wm::Log::Info("Removed {} unfinished save write(s) left by a run that was stopped", stale);
  m_current.reset();
  ClearArray();
  LoadGameData(Prefs::GetSaveGameName());
}

void JsonManager::ClearArray() {
  // A new document rather than an emptied one: the old one may be the current data, or may be in
  // use by a queued write.
  m_container = std::make_shared<SaveDocument>();
  m_containerWritten = false;
}

// Gives the container for changing and keeps written documents fixed. An `Add` after a save copies
// the document once and clears the flag, so further `Add` calls change that same copy.
std::shared_ptr<SaveDocument> JsonManager::MutableContainer() {
  if (m_containerWritten) {
    // The written container is the current data, and maybe being written: change a copy.
    m_container = std::make_shared<SaveDocument>(*m_container);
    m_containerWritten = false;
  }
  return m_container;
}

void JsonManager::Add(const std::string& Parent, std::optional<SaveRecord> Values) {
  MutableContainer()->Add(Parent, std::move(Values));
}

std::string JsonManager::SaveFilePath() const { return folderPath + GameConstant::NAME_FILE_SAVE; }

void JsonManager::SaveGameDataAsync() {
  // The in-memory data equals what is written before any byte reaches the file.
  m_current = m_container;
  m_containerWritten = true;
  ++m_saves;
  if (folderPath.empty()) {
    wm::Log::Error("Saving: there is no save folder; the save is kept in memory only");
    return;
  }
  // The job shares ownership of the document, so it stays alive and unchanged even if a new save
  // is assembled meanwhile.
  std::shared_ptr<const SaveDocument> document = m_current;
  std::string path = SaveFilePath();
  m_files.Post(
      [document, path]() -> wm::JobQueue::Continuation {
        std::string error;
        if (!wm::WriteFileAtomic(path, WriteSaveJson(*document), &error))
          return [path, error] {
            wm::Log::Error("Could not save the game to {} ({}); the previous save is kept", path, error);
          };
        return [path, records = document->Size()] {
          // Set only after the write succeeded, so a failed write leaves the stored name as it
          // was.
          Prefs::SetSaveGameName(GameConstant::NAME_FILE_SAVE);
          wm::Log::Info("Saved the game ({} records) to {}", records, path);
        };
      },
      kWriteJob);
}

void JsonManager::LoadGameData(const std::string& filename) {
  if (!StaysInFolder(filename)) {
    wm::Log::Error("Saving: the save file name \"{}\" (preference {}) would leave the save folder; it is not read",
                   filename, PlayerPrefsKey::SaveGameFileName);
    return;
  }
  if (folderPath.empty()) return;
  std::string path = folderPath + filename;
  // "Gamedata" becomes "Gamedata.json"; a name with a dot anywhere, such as "a.b", is used as it
  // is.
  if (filename.find('.') == std::string::npos) path += ".json";
  if (!wm::FileExists(path)) return;  // first run: no save yet

  // Each continuation below must call `finished` once, or `IsReading` would stay true.
  ++m_readsPending;
  const long savesBefore = m_saves;
  const bool encrypted = enableEncryption;
  m_files.Post([this, path, savesBefore, encrypted]() -> wm::JobQueue::Continuation {
    auto finished = [this] { --m_readsPending; };
    if (!wm::FileExists(path))
      return [=] {
        finished();
        wm::Log::Info("File does not exist to read: {}", path);
      };
    if (encrypted) return finished;  // an encrypted save is never read

    std::string error;
    std::optional<std::string> text = wm::ReadTextFile(path, &error, kMaxSaveFileBytes);
    // A read may give no text and no reason. Filling one in lets the single test of `error` below
    // cover both reading and parsing.
    if (!text && error.empty()) error = "it is gone";
    auto document = std::make_shared<SaveDocument>();
    if (text) ReadSaveJson(*text, *document, error);
    if (!error.empty()) {
      // Done inside the job, so the damaged file is moved before a later write in the lane can
      // replace it.
      std::string aside = wm::MoveAside(path);
      return [=] {
        finished();
        wm::Log::Error("The save file {} cannot be used ({}); {}. There is no saved game to continue", path, error,
                       aside.empty() ? "it could not be set aside" : "it was kept as " + aside);
        Prefs::SetInt(PlayerPrefsKey::HasSaveGame, 0);
      };
    }
    return [=, this] {
      finished();
      // If the count was 0 when the read was posted and a save has made it 1, the data read is
      // dropped and no signal is raised.
      if (m_saves != savesBefore) return;  // a newer save is the current data
      m_current = document;
      LoadGameDataSucessed.Raise();
    };
  });
}
