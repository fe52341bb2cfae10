#include "services/download_manager.hpp"

#include "core/first_run_defaults.hpp"
#include "core/game_constant.hpp"

WM_REGISTER_COMPONENT(DownloadManager) { r.Field("loadScene", &DownloadManager::loadScene); }

void DownloadManager::OnFirstFrame() {
  // Sign-in to the game services starts here once they exist.
  Invoke("LoadScene", 2.0f, [this] { LoadScene(); });
  CheckInitFirstGame();
  OnSetDefaultLanguage();
}

void DownloadManager::CheckInitFirstGame() { ApplyFirstRunDefaults(); }

void DownloadManager::OnSetDefaultLanguage() {
  // The language choice joins here with the localisation; the tip text follows it.
  if (auto* loader = loadScene.Get()) loader->ResetText();
}

void DownloadManager::LoadScene() {
  ::LoadScene* loader = ::LoadScene::Instance();
  if (!loader) return;
  loader->Load(GameConstant::name_outdoor);
}
