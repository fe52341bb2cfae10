/*
 * Saves the active scene's saveable components and restores them when a saved game is continued.
 * The first frame opens the store, whose background read sets a flag when it succeeds. Once the
 * house scene has loaded, `LoadGameData` calls `OnLoad` on each saveable, and `LoadGameDataByKey`
 * answers requests for records from the store's current data. Quitting from the house saves once
 * more, unless the run has ended.
 */
#include "save/save_load_game_handle.hpp"

#include <chrono>
#include <unordered_set>

#include "core/game_constant.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "platform/core/content_error.hpp"
#include "save/json_manager.hpp"

WM_REGISTER_COMPONENT(SaveLoadGameHandle) { r.Field("SaveLoadSettings", &SaveLoadGameHandle::SaveLoadSettings); }

namespace {

// The collected pointers are borrowed from the scene's objects, so the list is for immediate use
// and must not be kept.
void Collect(const wm::GameObject& object, std::vector<ISaveable*>& out) {
  for (const auto& c : object.Components())
    if (auto* s = dynamic_cast<ISaveable*>(c.get())) out.push_back(s);
  for (const auto& child : object.Children()) Collect(*child, out);
}

bool InHouse(const wm::Scene* scene) { return scene && scene->Name() == GameConstant::name_GamePlay; }

}  // namespace

std::vector<ISaveable*> SaveLoadGameHandle::FindSaveables(const wm::Scene& scene) {
  std::vector<ISaveable*> out;
  for (const auto& root : scene.Roots()) Collect(*root, out);
  return out;
}

void SaveLoadGameHandle::OnInstanceCreated() { ISaveRecordSource::SetCurrent(this); }

void SaveLoadGameHandle::OnFirstFrame() {
  // A second handle must not open the store again, which would drop the current data.
  if (Instance() != this) return;
  IsLoadGameDataSucess = false;
  JsonManager& store = JsonManager::Instance();
  if (const SerializationSettings* settings = SaveLoadSettings.Get()) {
    store.Init(*settings);
  } else {
    wm::Log::Error("SaveLoadGameHandle on '{}' has no SaveLoadSettings; nothing is saved or read",
                   GetGameObject().Path());
    store.Init(std::string(), false);
  }
  // Subscribing after `Init` misses nothing: the read's continuation runs on this same thread, at
  // a later hand-back.
  m_subs.Add(GetWorld().OnSceneLoaded, [this](wm::Scene& scene) { OnSceneLoaded(scene); });
  m_subs.Add(JsonManager::LoadGameDataSucessed, [this] { IsLoadGameDataSucess = true; });
}


void SaveLoadGameHandle::SaveGame() {
  if (m_runEnded) {
    wm::Log::Info("The run is over: it is not saved");
    return;
  }
  wm::Scene* scene = GetWorld().ActiveScene();
  JsonManager& store = JsonManager::Instance();
  // Without this, records of objects that have since left the scene would be carried into the new
  // save. If an `OnSave` throws below, the store's current data is still the previous one.
  store.ClearArray();
  if (scene)
    for (ISaveable* saveable : FindSaveables(*scene)) store.Add(saveable->GetKey(), saveable->OnSave());
  store.SaveGameDataAsync();
  // The store's current data is now this save, so lookups may use it before the file is written.
  IsLoadGameDataSucess = true;
}

// None covers several cases alike: nothing loaded yet, no such key, or a saveable that had no
// record. Only a broken member throws, and the restore pass then ends there.
std::optional<SaveRecord> SaveLoadGameHandle::LoadGameDataByKey(const std::string& key) {
  if (!IsLoadGameDataSucess) return std::nullopt;
  JsonManager& store = JsonManager::Instance();
  std::shared_ptr<const SaveDocument> data = store.GetCurrentData();
  if (!data) return std::nullopt;
  const SaveDocument::Member* member = data->Find(key);
  if (!member) return std::nullopt;
  if (!member->error.empty())
    throw SaveDataError(store.SaveFilePath() + ": the record \"" + key + "\" " + member->error);
  return member->record;
}

void SaveLoadGameHandle::LoadGameData() {
  wm::Scene* scene = GetWorld().ActiveScene();
  if (!scene) return;
  // A record may bring objects into the scene (a finished cutscene spawns the
  // boss): saveables that appear during the pass are restored in a pass of
  // their own, so what they saved comes back too.
  std::unordered_set<ISaveable*> restored;
  // If the first pass restores 10 saveables and one of them spawns an object with 2 more, the
  // second pass handles those 2 and the third finds nothing and stops. The limit ends the loop
  // even if every pass brings new ones.
  for (int round = 0; round < kMaxRestoreRounds; ++round) {
    std::vector<ISaveable*> pending;
    for (ISaveable* s : FindSaveables(*scene))
      if (!restored.count(s)) pending.push_back(s);
    if (pending.empty()) break;
    for (ISaveable* saveable : pending) {
      try {
        saveable->OnLoad();
      } catch (const wm::ContentError&) {
        throw;  // broken content stops the game, as everywhere
      } catch (const std::exception& e) {
        wm::Log::Error("Restoring the saved game stopped at \"{}\" ({} saveables restored): {}", saveable->GetKey(),
                       restored.size(), e.what());
        // Saveables restored before the failure keep their restored state; the rest stay as the
        // scene made them.
        return;
      }
      restored.insert(saveable);
    }
  }
  wm::Log::Info("Restored the saved game ({} saveables)", restored.size());
}

// Blocks every later `SaveGame`, including the one on quitting, until the house loads again. Only
// the first reason is logged.
void SaveLoadGameHandle::EndRun(const char* how) {
  if (!m_runEnded) wm::Log::Info("The run has ended ({}): nothing more of it is saved", how);
  m_runEnded = true;
}

void SaveLoadGameHandle::OnSceneLoaded(wm::Scene& scene) {
  if (InHouse(&scene)) m_runEnded = false;  // a new run, or a continued one
  if (!InHouse(&scene) || !Prefs::IntToBool(Prefs::GetInt(PlayerPrefsKey::IsLoadSaveToContinuesGame, 0))) return;
  JsonManager& store = JsonManager::Instance();
  // The wait also runs the read's continuation, so the flag and the current data are set before
  // the restore below needs them.
  if (store.IsReading() && !store.WaitForPendingFiles(std::chrono::milliseconds(kReadWaitMs)))
    wm::Log::Error("The save file is still being read after {} ms; the house starts as its scene made it",
                   kReadWaitMs);
  LoadGameData();
}

void SaveLoadGameHandle::OnAppQuit() {
  if (Instance() != this) return;
  // Outside the house nothing is assembled, but the wait below still lets an earlier save finish.
  if (InHouse(GetWorld().ActiveScene())) {
    try {
      SaveGame();
    } catch (const wm::ContentError&) {
      throw;
    } catch (const std::exception& e) {
      wm::Log::Error("Could not save the game on quitting: {}; the previous save is kept", e.what());
    }
  }
  JsonManager& store = JsonManager::Instance();
  if (!store.WaitForPendingFiles(std::chrono::milliseconds(kQuitWriteWaitMs)))
    wm::Log::Error("The save file {} was still being written after {} ms; quitting without waiting for it",
                   store.SaveFilePath(), kQuitWriteWaitMs);
}

void SaveLoadGameHandle::OnDestroyed() {
  // Clears the source only if it is this handle, so destroying another instance does not cut off
  // the active one.
  if (ISaveRecordSource::Current() == this) ISaveRecordSource::SetCurrent(nullptr);
}
