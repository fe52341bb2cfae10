/*
 * Waits for the intro video to end or be skipped, then hands over to the black-screen narration.
 * OnFirstFrame subscribes to the video's end and to the button's click. Both routes meet in
 * OnVideoEnd, where m_ended lets only the first one through.
 */
#include "cutscenes/intro_cut_scene.hpp"

#include "audio/audio_manager.hpp"
#include "audio/sound_name_constant.hpp"
#include "core/game_manager.hpp"
#include "cutscenes/cut_scene_objects.hpp"
#include "platform/ui/widgets.hpp"

WM_REGISTER_COMPONENT(IntroCutScene) {
  r.Field("videoIntro", &IntroCutScene::videoIntro).Field("skipBtn", &IntroCutScene::skipBtn);
  r.Field("blackScreen", &IntroCutScene::blackScreen).Field("subText", &IntroCutScene::subText);
  r.Field("player", &IntroCutScene::player).Field("gameUI", &IntroCutScene::gameUI);
  r.Field("littleGirl", &IntroCutScene::littleGirl);
}

void IntroCutScene::OnFirstFrame() {
  wm::Log::Info("Cutscene: the intro video");
  AudioManager::StopAllMusic();
  if (wm::VideoPlayer* video = videoIntro.Get()) m_subs.Add(video->loopPointReached, [this] { OnVideoEnd(); });
  else wm::Log::Error("IntroCutScene on '{}': no video player", GetGameObject().Path());
  wm::GameObject* skip = skipBtn.Get();
  // A missing button object or one without a Button just leaves the intro without a skip.
  if (wm::Button* button = skip ? skip->GetComponent<wm::Button>() : nullptr)
    m_subs.Add(button->onClick, [this] { SkipIntro(); });
}

void IntroCutScene::SkipIntro() {
  if (m_ended) return;
  // Stopping raises nothing: the end below runs once, as if the video had reached it.
  if (wm::VideoPlayer* video = videoIntro.Get()) video->Stop();
  OnVideoEnd();
}

void IntroCutScene::OnVideoEnd() {
  // A later loop point or button press must not restart the ambience or reset the play time during
  // the run.
  if (m_ended) return;
  m_ended = true;
  wm::Log::Info("Cutscene: the intro ends");
  AudioManager::PlaySound(SoundNameConstant::CAR_WALK_AMBIENCE, true, true);
  cutscene::SetActive(skipBtn, false);
  cutscene::SetActive(blackScreen, true);
  GetGameObject().SetActive(false);
  // Overwrites the time held so far, so play time counts from the end of the intro.
  if (GameManager* gm = GameManager::_instance.Get()) gm->scoreTime = 0;
}
