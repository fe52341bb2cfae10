/*
 * Plays the ending video with the boss, the player and the game manager switched off. OnEnabled
 * finds the boss, switches the objects and subscribes to the video's end; OnVideoEnd brings them
 * back and raises OnEndingCutScene.
 */
#include "cutscenes/end_beta_cut_scene.hpp"

#include "audio/audio_manager.hpp"
#include "cutscenes/cut_scene_objects.hpp"
#include "enemy/enemy_base.hpp"

WM_REGISTER_COMPONENT(EndBetaCutScene) {
  r.Field("cutScene", &EndBetaCutScene::cutScene).Field("videoEnding", &EndBetaCutScene::videoEnding);
}

void EndBetaCutScene::OnEnabled() {
  wm::Log::Info("Cutscene: the ending video");
  EnemyBase* enemy = GetWorld().FindObjectOfType<EnemyBase>(true);
  // Looked up again at each start; without an enemy it is null and the later SetActive calls on it
  // do nothing.
  boss = enemy ? &enemy->GetGameObject() : nullptr;
  cutscene::SetActive(boss, false);
  AudioManager::StopAllMusic();
  cutscene::SetActive(cutScene, true);
  if (wm::GameObject* player = cutscene::PlayerObject()) player->SetActive(false);
  if (wm::GameObject* gm = cutscene::GameManagerObject()) gm->SetActive(false);
  if (wm::VideoPlayer* video = videoEnding.Get()) {
    // Subscribes only once: a second handler after another activation would make OnVideoEnd run
    // twice per video.
    if (m_subs.Empty()) m_subs.Add(video->loopPointReached, [this] { OnVideoEnd(); });
  } else {
    wm::Log::Error("EndBetaCutScene on '{}': no video player", GetGameObject().Path());
  }
}

void EndBetaCutScene::OnVideoEnd() {
  wm::Log::Info("Cutscene: the ending video ends");
  GetGameObject().SetActive(false);
  if (wm::GameObject* player = cutscene::PlayerObject()) player->SetActive(true);
  if (wm::GameObject* gm = cutscene::GameManagerObject()) gm->SetActive(true);
  cutscene::SetActive(boss, true);
  // Raised last, so listeners find the player, the manager and the boss already switched back on.
  OnEndingCutScene.Raise();
}
