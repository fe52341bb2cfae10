#include "cutscenes/meet_mom_cut_scene.hpp"

#include "audio/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "cutscenes/cut_scene_objects.hpp"
#include "platform/physics/components/collider.hpp"
#include "platform/ui/widgets.hpp"
#include "save/save_record_source.hpp"
#include "world/props/object_spawner.hpp"

WM_REGISTER_COMPONENT(MeetMomCutScene) {
  r.Field("cutScene", &MeetMomCutScene::cutScene).Field("objSpawn", &MeetMomCutScene::objSpawn);
  r.Field("gameUI", &MeetMomCutScene::gameUI).Field("littleGirl", &MeetMomCutScene::littleGirl);
  r.Field("isFinishCutScene", &MeetMomCutScene::isFinishCutScene);
}

void MeetMomCutScene::OnFirstFrame() { TakeSceneState(); }

void MeetMomCutScene::TakeSceneState() {
  m_started = true;
  player = cutscene::PlayerObject();
  cutSceneTime = cutscene::TimelineDuration(cutScene);
}

void MeetMomCutScene::OnTriggerEnter(wm::Collider& other) {
  if (isFinishCutScene || m_playing || !other.GetGameObject().CompareTag("Player")) return;
  // A player already standing in the trigger is found by the physics step before the first frame.
  if (!m_started) TakeSceneState();
  m_playing = true;
  m_skipping = false;
  wm::Log::Info("Cutscene: meeting Mom ({:.1f} s)", cutSceneTime);
  cutscene::SetActive(cutScene, true);
  cutscene::SetActive(player, false);
  cutscene::SetActive(gameUI, false);
  if (wm::Collider* own = GetGameObject().GetComponent<wm::Collider>()) own->SetEnabled(false);
  AudioManager::PauseAllSound();
  StartRoutine(Finish(cutSceneTime));
}

void MeetMomCutScene::SkipCutScene() {
  // A second press, or none running: nothing to finish. Pressed again before the finish
  // ran, a skip would stop and restart it for ever.
  if (!m_playing || m_skipping) return;
  m_skipping = true;
  StopAllRoutines();
  StartRoutine(Finish(0));
}

wm::Routine MeetMomCutScene::Finish(float wait) {
  co_await wm::Seconds{wait};
  m_playing = false;
  isFinishCutScene = true;
  wm::Log::Info("Cutscene: meeting Mom ends");
  cutscene::SetActive(cutScene, false);
  cutscene::SetActive(player, true);
  cutscene::SetActive(gameUI, true);
  GameManager* gm = GameManager::_instance.Get();
  if (wm::Joystick* stick = gm ? gm->leftJoyStick.Get() : nullptr) stick->ResetInput();
  cutscene::SetActive(littleGirl, true);
  AudioManager::UnPauseAllSound();
  if (gm) gm->ShowHelpTextProcess("EndCutScene2", kHelpSeconds);
  if (ObjectSpawner* spawner = objSpawn.Get()) spawner->Spawn();
}

std::optional<SaveRecord> MeetMomCutScene::OnSave() {
  SaveRecord record;
  record.Set("isFinishCutScene", isFinishCutScene);
  return record;
}

void MeetMomCutScene::OnLoad() {
  std::optional<SaveRecord> record = ISaveRecordSource::Fetch(kSaveKey);
  if (!record) return;
  if (auto finished = record->GetBool("isFinishCutScene")) isFinishCutScene = *finished;
  // What the cutscene brought into the world is there again in a continued game.
  if (isFinishCutScene)
    if (ObjectSpawner* spawner = objSpawn.Get()) spawner->Spawn();
}
