#pragma once
// ============================================================================
// The save store. Read this before giving a component a save record.
//
// Every saved component implements ISaveable (save/saveable.hpp) and goes
// through this store; there is no other save file and no other way in:
//  - Registering: nothing to call. SaveLoadGameHandle visits the active
//    scene's roots in order, depth first, an object's own components before
//    its children's, inactive objects and disabled components included
//    (persistent objects are not visited). Every component that implements
//    ISaveable is saved: Add(GetKey(), OnSave()) in that order.
//  - Keys: stable across runs and distinct per scene object (made from the
//    object's name where several objects share a type, e.g.
//    "ItemBase_" + name). Two saveables with one key share one member: the
//    later record is written in the earlier one's place, and both read it back.
//  - Records: SaveRecord (save/save_record.hpp), fields in the order they are
//    set; values int32, float, bool, enumeration, Vec3, date-time or lists of
//    those. OnSave may return none (written as null: "no record").
//  - Reading: in OnLoad, `ISaveRecordSource::Fetch(GetKey())` (the handle's
//    LoadGameDataByKey). None means "no record": keep the scene's state. A
//    file read back gives numbers as written: read them with the typed
//    getters (GetInt reads 3 and 3.0 alike, GetFloat reads 3 as 3.0f).
//    A member that is not a record raises SaveDataError naming the key; the
//    restore pass ends there and the error is logged.
//  - OnLoad runs after the scene's objects were created and enabled and before
//    their first frame (scene-loaded notification), only when a saved game is
//    being continued in "GamePlay".
//  - Inactive objects are saved and restored too, and their components have
//    not run their created hook yet: OnSave and OnLoad must not rely on what
//    that hook sets up.
//  - Testing a record: put it through WriteSaveJson and ReadSaveJson
//    (save/save_json.hpp) and read it back with the typed getters, as a file
//    gives it (enumerations come back as integers: GetEnum<E>).
// ============================================================================
//
// JsonManager holds the records of the save being assembled, writes them as one
// JSON file (save_json.hpp) and keeps the last data written or read as its
// current data. A plain process-wide object: JsonManager::Instance().
//
// Files: reading and writing run on a lane of the job queue, through platform/io;
// their continuations (current data, LoadGameDataSucessed, the "SaveGameFileName"
// preference) run on the main thread at the frame's hand-back. A save replaces
// "Gamedata.json" whole (platform/io's atomic write: temporary file, flush, rename),
// so the file on disk is always a complete save; a save asked for while one is
// written waits behind it, and of several waiting saves only the last is
// written. A file that cannot be read or parsed is set aside as
// "<name>.broken-<date>" and "HasSaveGame" is cleared. A save file name that
// would leave the save folder is refused.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/lazy_singleton.hpp"
#include "platform/core/signal.hpp"
#include "save/save_document.hpp"
#include "platform/core/job_queue.hpp"

struct SerializationSettings;

// A save file larger than this is refused unread: a whole house's records take well under
// 1 MB, and the file is read and parsed whole.
inline constexpr uint64_t kMaxSaveFileBytes = 16ull << 20;

class JsonManager : public LazySingleton<JsonManager> {
 public:
  // The game uses Instance(); tests and tools may keep a store of their own.
  JsonManager();
  ~JsonManager();

  // Raised on the main thread when a file has been read and parsed.
  static inline wm::Signal<> LoadGameDataSucessed;

  // Encryption flag and save folder from the settings, then reads the file
  // named by the preference "SaveGameFileName".
  void Init(const SerializationSettings& settings);
  // The same with the folder given directly (tests, tools).
  void Init(const std::string& folder, bool encryption);

  // Empties the record container.
  void ClearArray();
  // Sets the container's member `Parent` (an existing key keeps its place).
  void Add(const std::string& Parent, std::optional<SaveRecord> Values);
  // The last data written or read; null before either.
  std::shared_ptr<const SaveDocument> GetCurrentData() const { return m_current; }
  // The container becomes the current data at once and is written to
  // folderPath + "Gamedata.json" in the background; returns at once.
  void SaveGameDataAsync();
  // Reads folderPath + filename (".json" added to a name without a dot) in the
  // background when such a file exists.
  void LoadGameData(const std::string& filename);

  // Waits for the pending reads and writes (at most `timeout`), then runs their
  // continuations. False when some were still running at the timeout.
  bool WaitForPendingFiles(std::chrono::milliseconds timeout) { return m_files.WaitIdle(timeout); }
  bool HasPendingFiles() const { return m_files.Busy(); }
  // A read was started and its continuation has not run yet.
  bool IsReading() const { return m_readsPending > 0; }

  std::string SaveFilePath() const;

  std::string folderPath;  // ends with a separator; empty: no save folder
  bool enableDebug = false;  // not used
  bool enableEncryption = false;

 private:
  std::shared_ptr<SaveDocument> MutableContainer();

  // The container; shared with the current data once written, and copied
  // before it is changed again (ClearArray starts a new one).
  std::shared_ptr<SaveDocument> m_container;
  std::shared_ptr<const SaveDocument> m_current;
  bool m_containerWritten = false;
  long m_saves = 0;  // saves assembled: a read that finishes after one is dropped
  int m_readsPending = 0;
  wm::JobLane m_files;  // reads and writes, in order
};
