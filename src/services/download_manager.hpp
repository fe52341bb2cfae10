#pragma once
// DownloadManager: the start-up scene's controller. Prepares a first run's
// preferences, picks the language and, two seconds after it starts, loads the
// main-menu scene "OUTDOOR" behind the loading screen.
#include "core/load_scene.hpp"
#include "core/singleton_persistent.hpp"

class DownloadManager : public SingletonPersistent<DownloadManager> {
  WM_COMPONENT(DownloadManager, SingletonPersistent<DownloadManager>)
 public:
  wm::Ref<::LoadScene> loadScene;  // the start-up scene's loader; may be missing

  // Writes the first-run defaults once.
  void CheckInitFirstGame();
  // The start-up language step; at its end the loader's tip text is rewritten.
  void OnSetDefaultLanguage();
  // Asks the scene loader, when there is one, to load "OUTDOOR".
  void LoadScene();

 protected:
  void OnFirstFrame() override;
};
