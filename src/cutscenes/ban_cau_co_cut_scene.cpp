/*
 * Runs a timed cutscene: OnEnabled switches the player and the game manager off and starts Finish,
 * which waits for the timeline's length and then undoes those steps. SkipCutScene replaces the
 * waiting Finish with one that waits 0 seconds, so both ways end in the same code.
 */
#include "cutscenes/ban_cau_co_cut_scene.hpp"

#include "audio/audio_manager.hpp"
#include "cutscenes/cut_scene_objects.hpp"

WM_REGISTER_COMPONENT(BanCauCoCutScene) { r.Field("cutScene", &BanCauCoCutScene::cutScene); }

void BanCauCoCutScene::OnCreated() { cutSceneTime = cutscene::TimelineDuration(cutScene); }

void BanCauCoCutScene::OnEnabled() {
  // Both flags are set anew at each activation, so a replay can be skipped again.
  m_playing = true;
  m_skipping = false;
  wm::Log::Info("Cutscene: the spirits speak ({:.1f} s)", cutSceneTime);
  if (wm::GameObject* player = cutscene::PlayerObject()) player->SetActive(false);
  if (wm::GameObject* gm = cutscene::GameManagerObject()) gm->SetActive(false);
  cutscene::SetActive(cutScene, true);
  AudioManager::PauseAllSound();
  StartRoutine(Finish(cutSceneTime));
}

void BanCauCoCutScene::SkipCutScene() {
  // A second press, or none running: nothing to finish. Pressed again before the finish
  // ran, a skip would stop and restart it for ever.
  if (!m_playing || m_skipping) return;
  m_skipping = true;
  // Cancels the Finish that is still waiting; otherwise it would run the ending a second time.
  StopAllRoutines();
  StartRoutine(Finish(0));
}

wm::Routine BanCauCoCutScene::Finish(float wait) {
  co_await wm::Seconds{wait};
  m_playing = false;
  wm::Log::Info("Cutscene: the spirits fall silent");
  if (wm::GameObject* player = cutscene::PlayerObject()) player->SetActive(true);
  if (wm::GameObject* gm = cutscene::GameManagerObject()) gm->SetActive(true);
  AudioManager::UnPauseAllSound();
  cutscene::SetActive(cutScene, false);
}
