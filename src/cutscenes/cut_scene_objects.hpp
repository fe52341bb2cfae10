#pragma once
// What the story cutscenes switch off and on: the player, the game manager, the HUD.
#include "platform/core/engine.hpp"

namespace cutscene {

inline void SetActive(const wm::Ref<wm::GameObject>& object, bool active) {
  if (wm::GameObject* o = object.Get()) o->SetActive(active);
}
// The game manager's object, or null when the scene has none.
wm::GameObject* GameManagerObject();
// The player controller's object, also while it is switched off; null without one.
wm::GameObject* PlayerObject();
// The timeline's duration on `cutScene`; 0 without a cutscene object or timeline.
float TimelineDuration(const wm::Ref<wm::GameObject>& cutScene);

}  // namespace cutscene
