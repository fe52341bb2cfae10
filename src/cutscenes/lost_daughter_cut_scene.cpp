/*
 * Plays the scene in which Lily is lost, started when a collider tagged Player enters the trigger.
 * The start switches the game manager, the player and any following Lily off and the cutscene
 * object on, then leaves the ending to one routine that waits out the timeline. A skip cancels
 * that wait and runs the same ending with none, so both ways restore play identically. The
 * mother's repeated calls begin only after that.
 */
#include "cutscenes/lost_daughter_cut_scene.hpp"

#include "audio/audio_manager.hpp"
#include "audio/sound_name_constant.hpp"
#include "core/game_manager.hpp"
#include "cutscenes/cut_scene_objects.hpp"
#include "platform/physics/components/collider.hpp"
#include "platform/render/camera.hpp"
#include "player/player_controller.hpp"
#include "world/puzzles/little_girl_control.hpp"

WM_REGISTER_COMPONENT(LostDaughterCutScene) {
  r.Field("cutScene", &LostDaughterCutScene::cutScene).Field("daughter", &LostDaughterCutScene::daughter);
  r.Field("playerPoint", &LostDaughterCutScene::playerPoint).Field("subText", &LostDaughterCutScene::subText);
}

namespace {
constexpr const char* kMotherCall = "MotherCallDaughter";
}

void LostDaughterCutScene::OnCreated() {
  wm::GameObject* scene = cutScene.Get();
  if (wm::Timeline* timeline = scene ? scene->GetComponent<wm::Timeline>() : nullptr) {
    playerDir = timeline;
    cutSceneTime = timeline->Duration();
  }
  if (wm::Camera* camera = GetWorld().FindObjectOfType<wm::Camera>()) playerCam = &camera->GetGameObject();
  momCallAudioSource = GetGameObject().GetComponent<wm::AudioSource>();
}

void LostDaughterCutScene::OnTriggerEnter(wm::Collider& other) {
  if (m_playing || !other.GetGameObject().CompareTag("Player")) return;
  m_playing = true;
  m_skipping = false;
  wm::Log::Info("Cutscene: Lily is lost ({:.1f} s)", cutSceneTime);
  // Nothing here switches the trigger back on, so walking through it again after the ending does
  // not replay the scene.
  if (wm::Collider* own = GetGameObject().GetComponent<wm::Collider>()) own->SetEnabled(false);
  if (wm::GameObject* gm = cutscene::GameManagerObject()) gm->SetActive(false);
  if (wm::GameObject* player = cutscene::PlayerObject()) player->SetActive(false);
  // The cast's Lily plays her from here: the one following the player must not walk into the shot.
  for (LittleGirlControl* lily : GetWorld().FindObjectsOfType<LittleGirlControl>()) lily->GetGameObject().SetActive(false);
  cutscene::SetActive(cutScene, true);
  StartRoutine(Finish(cutSceneTime));
}

void LostDaughterCutScene::SkipCutScene() {
  // Pressed again before the finish ran, a skip would stop and restart it for ever.
  if (!m_playing || m_skipping) return;
  m_skipping = true;
  // Drops the ending still waiting for the full length; otherwise it would run a second time after
  // the skipped one.
  StopAllRoutines();
  if (wm::Timeline* timeline = playerDir.Get()) {
    // Moves to the last moment and evaluates it before stopping, so the timeline's end state is
    // applied rather than the one at the press.
    timeline->SetTime(timeline->Duration());
    timeline->Evaluate();
    timeline->Stop();
  }
  StartRoutine(Finish(0));
}

wm::Routine LostDaughterCutScene::Finish(float wait) {
  co_await wm::Seconds{wait};
  m_playing = false;
  wm::Log::Info("Cutscene: Lily is lost ends");
  // The manager and the player come back on before the steps below call into them.
  if (wm::GameObject* gm = cutscene::GameManagerObject()) gm->SetActive(true);
  if (wm::GameObject* player = cutscene::PlayerObject()) player->SetActive(true);
  cutscene::SetActive(cutScene, false);
  cutscene::SetActive(daughter, false);
  // In the house Lily is a copy the meet-mom spawner made, which no scene field can name:
  // whoever follows the player now is lost here too.
  for (LittleGirlControl* lily : GetWorld().FindObjectsOfType<LittleGirlControl>()) lily->GetGameObject().SetActive(false);
  cutscene::SetActive(subText, false);
  AudioManager::PlaySound(SoundNameConstant::HOME_WALK_AMBIENCE, true, true);
  if (PlayerController* controller = PlayerController::Instance.Get()) controller->SetPlayerStandState();
  if (GameManager* gm = GameManager::_instance.Get()) gm->ShowHelpTextProcess("FindingLily", kHelpSeconds);
  MomCallDaughter();
}

void LostDaughterCutScene::MomCallDaughter() { StartRoutine(CallLoop()); }

wm::Routine LostDaughterCutScene::CallLoop() {
  // Has no exit of its own. A late skip cannot silence it, because the ending cleared m_playing
  // and the skip returns before it stops the routines.
  while (true) {
    AudioManager::PlaySound(kMotherCall, momCallAudioSource.Get());
    co_await wm::Seconds{wm::Random::Range(kCallMin, kCallMax)};
  }
}
