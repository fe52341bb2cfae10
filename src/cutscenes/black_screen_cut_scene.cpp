#include "cutscenes/black_screen_cut_scene.hpp"

#include "cutscenes/cut_scene_objects.hpp"
#include "cutscenes/sub_text_control.hpp"

WM_REGISTER_COMPONENT(BlackScreenCutScene) {
  r.Field("audioSource", &BlackScreenCutScene::audioSource).Field("player", &BlackScreenCutScene::player);
  r.Field("gameUI", &BlackScreenCutScene::gameUI).Field("littleGirl", &BlackScreenCutScene::littleGirl);
  r.Field("subTextControl", &BlackScreenCutScene::subTextControl);
}

// The narration starts with the object's first activation. Played from the
// enabled hook rather than the created one: every source of the tree exists by then.
void BlackScreenCutScene::OnEnabled() {
  if (m_started) return;
  m_started = true;
  wm::Log::Info("Cutscene: the narration over black");
  if (wm::AudioSource* narration = audioSource.Get()) narration->Play();
}

void BlackScreenCutScene::OnFrame() {
  wm::AudioSource* narration = audioSource.Get();
  if (!narration || narration->isPlaying() || narration->IsPaused()) return;
  wm::Log::Info("Cutscene: the narration ends");
  cutscene::SetActive(player, true);
  cutscene::SetActive(gameUI, true);
  cutscene::SetActive(littleGirl, true);
  if (wm::GameObject* controller = cutscene::PlayerObject()) controller->SetActive(true);
  if (SubTextControl* subs = subTextControl.Get()) subs->SkipCutscene();
  GetGameObject().SetActive(false);
}
