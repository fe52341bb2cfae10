#include "cutscenes/end_beta_cut_scene.hpp"

#include "audio/audio_manager.hpp"
#include "cutscenes/cut_scene_objects.hpp"
#include "enemy/enemy_base.hpp"

WM_REGISTER_COMPONENT(EndBetaCutScene) {
  r.Field("cutScene", &EndBetaCutScene::cutScene).Field("videoEnding", &EndBetaCutScene::videoEnding);
}

void EndBetaCutScene::OnEnabled() {
  EnemyBase* enemy = GetWorld().FindObjectOfType<EnemyBase>(true);
  boss = enemy ? &enemy->GetGameObject() : nullptr;
  cutscene::SetActive(boss, false);
  AudioManager::StopAllMusic();
  cutscene::SetActive(cutScene, true);
  if (wm::GameObject* player = cutscene::PlayerObject()) player->SetActive(false);
  if (wm::GameObject* gm = cutscene::GameManagerObject()) gm->SetActive(false);
  if (wm::VideoPlayer* video = videoEnding.Get(); video && !m_subscribed) {
    m_videoEnd = video->loopPointReached.Subscribe([this] { OnVideoEnd(); });
    m_subscribed = true;
  } else if (!video) {
    wm::Log::Error("EndBetaCutScene on '{}': no video player", GetGameObject().Path());
  }
}

void EndBetaCutScene::OnDestroyed() {
  if (wm::VideoPlayer* video = videoEnding.Get(); video && m_subscribed) m_videoEnd.Disconnect();
}

void EndBetaCutScene::OnVideoEnd() {
  GetGameObject().SetActive(false);
  if (wm::GameObject* player = cutscene::PlayerObject()) player->SetActive(true);
  if (wm::GameObject* gm = cutscene::GameManagerObject()) gm->SetActive(true);
  cutscene::SetActive(boss, true);
  OnEndingCutScene.Raise();
}
