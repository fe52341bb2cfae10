/*
 * Runs the front door as a routine spread over frames. Use starts the routine and hands the
 * carried item straight back; the routine turns the door, then stores the play time and asks for
 * the house scene. The two share m_opening, which is set while the door turns.
 */
#include "world/doors/door_out_door.hpp"

#include "audio/audio_manager.hpp"
#include "audio/sound_name_constant.hpp"
#include "core/game_constant.hpp"
#include "services/analytics_tracking.hpp"
#include "core/game_manager.hpp"
#include "core/load_scene.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"

WM_REGISTER_COMPONENT(DoorOutDoor) {}

wm::GameObject* DoorOutDoor::Use(wm::GameObject* itemCarring, wm::Transform*, wm::Transform*) {
  // One opening at a time: a second press while it turns would load the house twice.
  if (!m_opening) StartRoutine(Opening());
  return itemCarring;
}

wm::Routine DoorOutDoor::Opening() {
  m_opening = true;
  const double start = wm::Time::GameTime();
  AudioManager::PlaySound(SoundNameConstant::DOOR_OPEN_CLOSE, GetTransform().Position());
  AnalyticsTracking::TrackEvent(GameConstant::InDoorOpen);
  while (wm::Time::GameTime() - start < kOpeningSeconds) {
    wm::Transform& t = GetTransform();
    // The step is per frame, not per second: at 60 frames a second the door turns about 60
    // degrees, at 30 about 30.
    t.SetRotation(wm::Quat::Euler(0, kDegreesPerFrame, 0) * t.Rotation());
    co_await wm::NextFrame{};
  }
  StopAllRoutines();  // this step still runs to its end
  m_opening = false;
  LoadScene* loader = LoadScene::Instance();
  if (GameManager* gm = GameManager::_instance.Get()) {
    gm->GetGameObject().SetActive(false);
    // The play time is stored before the load is requested; with no game manager the load still
    // goes ahead.
    Prefs::SetFloat(PlayerPrefsKey::ScoreTime, gm->scoreTime);
  }
  if (loader) loader->Load(GameConstant::name_GamePlay);
  else wm::Log::Error("DoorOutDoor: no scene loader to take the player into the house");
}
