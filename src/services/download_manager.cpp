/*
 * Runs the start-up steps once, on the first frame: sign-in, the timed scene change, first-run
 * defaults, then the language.
 */
#include "services/download_manager.hpp"

#include "core/first_run_defaults.hpp"
#include "core/game_constant.hpp"
#include "platform/services/device_language.hpp"
#include "services/game_services_manager.hpp"
#include "ui/language_manager.hpp"

WM_REGISTER_COMPONENT(DownloadManager) { r.Field("loadScene", &DownloadManager::loadScene); }

void DownloadManager::OnFirstFrame() {
  // Creating the manager already asks for sign-in, so Init returns early while that request is
  // pending.
  GameServicesManager::Instance().Init();
  // The splash stays up for these two seconds whatever the other steps do.
  Invoke("LoadScene", 2.0f, [this] { LoadScene(); });
  CheckInitFirstGame();
  OnSetDefaultLanguage();
}

void DownloadManager::CheckInitFirstGame() { ApplyFirstRunDefaults(); }

void DownloadManager::OnSetDefaultLanguage() {
  LanguageManager::ApplyStartupLanguage(wm::DeviceLanguageCode());
  if (auto* loader = loadScene.Get()) loader->ResetText();
}

// The leading :: picks the loader class, because plain LoadScene in here is this method.
void DownloadManager::LoadScene() {
  ::LoadScene* loader = ::LoadScene::Instance();
  if (!loader) return;
  loader->Load(GameConstant::name_outdoor);
}
