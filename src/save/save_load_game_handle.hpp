#pragma once
// SaveLoadGameHandle: decides when the house is saved and restored, and does it
// by visiting every saveable of the active scene (the rules for saveables are at
// the top of save/json_manager.hpp). A persistent service of the start-up scene.
//
// - Saves on GameManager.QuitToMainMenu(true) in the house, and when the
//   application quits in "GamePlay"; quitting waits for the write (bounded).
//   Once the run has ended (EndRun: a game over, the ending) nothing is saved
//   until the house is loaded again.
// - Restores when "GamePlay" has been loaded and "IsLoadSaveToContinuesGame" is
//   set, before the scene's first frame. A read still under way is waited for
//   first (bounded), so a continue never starts from an empty house by chance.
// - Is the record source of every OnLoad (ISaveRecordSource).
#include <optional>
#include <string>
#include <vector>

#include "core/singleton_persistent.hpp"
#include "platform/core/engine.hpp"
#include "save/save_record_source.hpp"
#include "save/saveable.hpp"
#include "save/serialization_settings.hpp"

class SaveLoadGameHandle : public SingletonPersistent<SaveLoadGameHandle>, public ISaveRecordSource {
  WM_COMPONENT(SaveLoadGameHandle, SingletonPersistent<SaveLoadGameHandle>)
 public:
  // How long a restore waits for the start-up read, and quitting for the last write.
  static constexpr int kReadWaitMs = 5000;
  static constexpr int kQuitWriteWaitMs = 10000;
  // Restore passes over saveables that earlier records brought into the scene.
  static constexpr int kMaxRestoreRounds = 4;

  // --- configuration ---
  wm::Asset<SerializationSettings> SaveLoadSettings;

  // --- state ---
  bool IsLoadGameDataSucess = false;  // the store holds usable data (read, or a save assembled)

  // Saves the active scene. An error from one saveable's OnSave ends the save
  // before anything is written and reaches the caller. Nothing after EndRun.
  void SaveGame();
  // The run in the house is over (`how`: for the log); the next house load starts saving again.
  void EndRun(const char* how);
  bool RunEnded() const { return m_runEnded; }
  // The current data's record under `key`: none while no data is usable or when
  // the key is absent or null. Throws SaveDataError for a member that is not a record.
  std::optional<SaveRecord> LoadGameDataByKey(const std::string& key) override;
  // Restores the active scene: OnLoad of every saveable in order, then of those
  // the records brought into the scene. An error ends the pass (the saveables
  // after it keep their scene state) and is logged.
  void LoadGameData();

  // The saveables of `scene` in visiting order.
  static std::vector<ISaveable*> FindSaveables(const wm::Scene& scene);

 protected:
  void OnInstanceCreated() override;
  // Start: reads the save named by "SaveGameFileName".
  void OnFirstFrame() override;
  // Saves in "GamePlay", then waits for pending writes.
  void OnAppQuit() override;
  void OnDestroyed() override;

 private:
  void OnSceneLoaded(wm::Scene& scene);
  wm::Subscriptions m_subs;
  bool m_runEnded = false;
};
