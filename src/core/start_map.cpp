/*
 * On its first frame, passes its help term and display time to the game manager; without a manager
 * it does nothing.
 */
#include "core/start_map.hpp"

#include "core/game_manager.hpp"

WM_REGISTER_COMPONENT(StartMap) {
  r.Field("helpText", &StartMap::helpText).Field("timeShowHelpText", &StartMap::timeShowHelpText);
}

void StartMap::OnFirstFrame() {
  if (auto* gm = GameManager::_instance.Get()) gm->ShowHelpTextProcess(helpText, timeShowHelpText);
}
