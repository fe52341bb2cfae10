#include "core/start_map.hpp"

#include "core/game_manager.hpp"
#include "cutscenes/meet_mom_cut_scene.hpp"

WM_REGISTER_COMPONENT(StartMap) {
  r.Field("helpText", &StartMap::helpText).Field("timeShowHelpText", &StartMap::timeShowHelpText);
}

void StartMap::OnFirstFrame() {
  // Before Mom has met them Lily is still at the player's side: the search starts when
  // she is lost (that cutscene says so), not at the door.
  for (const MeetMomCutScene* meet : GetWorld().FindObjectsOfType<MeetMomCutScene>(true))
    if (!meet->isFinishCutScene) return;
  if (auto* gm = GameManager::_instance.Get()) gm->ShowHelpTextProcess(helpText, timeShowHelpText);
}
