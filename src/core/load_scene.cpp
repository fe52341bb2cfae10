/*
 * Covers a scene change with a loading screen. Load checks its inputs, switches the GameManager's
 * object off and starts LoadSceneRoutine. The routine updates the slider and text once per frame
 * until the load is done, or undoes the switch when the scene is refused.
 */
#include "core/load_scene.hpp"

#include "core/game_manager.hpp"
#include "core/loading_progress.hpp"
#include "ui/language_manager.hpp"
#include "platform/scene/scene_manager.hpp"

WM_REGISTER_COMPONENT(LoadScene) {
  r.Field("loadingObject", &LoadScene::loadingObject).Field("loadingSlider", &LoadScene::loadingSlider);
  r.Field("loadingTxt", &LoadScene::loadingTxt).Field("TxtTip", &LoadScene::TxtTip);
}

void LoadScene::Load(const std::string& sceneName) {
  // Checked before anything changes, so a refused call leaves the game running. TxtTip is
  // optional.
  if (sceneName.empty() || !loadingObject || !loadingSlider || !loadingTxt) return;
  // Stops the play time and the game's per-frame work while the screen is up.
  wm::Ref<wm::GameObject> stopped;
  if (auto* gm = wm::FindObjectOfType<GameManager>()) {
    stopped = &gm->GetGameObject();
    stopped->SetActive(false);
  }
  loadingObject->SetActive(true);
  StartRoutine(LoadSceneRoutine(sceneName, stopped));
}

void LoadScene::ResetText() {
  if (auto* tip = TxtTip.Get()) tip->text = LanguageManager::Instance().GetResourceByKey("HeadPhone");
}

// The name is taken by value because the routine outlives the caller's string.
wm::Routine LoadScene::LoadSceneRoutine(std::string sceneName, wm::Ref<wm::GameObject> stoppedManager) {
  auto load = GetWorld().GetSystem<wm::SceneManager>().LoadSceneAsync(sceneName);
  if (!load) {
    // No such scene: the screen comes down and the player stays where they were.
    wm::Log::Error("LoadScene: scene '{}' cannot be loaded", sceneName);
    co_await wm::NextFrame{};
    if (auto* o = loadingObject.Get()) o->SetActive(false);
    if (auto* gm = stoppedManager.Get()) gm->SetActive(true);
    co_return;
  }
  while (!load->isDone) {
    float fraction = LoadingFraction(load->progress.load());
    if (auto* s = loadingSlider.Get()) s->SetValue(fraction);
    if (auto* l = loadingTxt.Get()) l->text = LoadingPercentText(fraction);
    co_await wm::NextFrame{};
  }
  // The reference reads null if the screen went away with the old scene.
  if (auto* o = loadingObject.Get()) o->SetActive(false);
}
