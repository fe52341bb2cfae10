/*
 * Finds the objects the cutscenes switch off and on, and reads a timeline's length. Each lookup
 * yields null or 0 when its target is absent, so callers need only test the result.
 */
#include "cutscenes/cut_scene_objects.hpp"

#include "core/game_manager.hpp"
#include "platform/anim/timeline.hpp"
#include "player/player_controller.hpp"

namespace cutscene {

wm::GameObject* GameManagerObject() {
  GameManager* gm = GameManager::_instance.Get();
  return gm ? &gm->GetGameObject() : nullptr;
}

wm::GameObject* PlayerObject() {
  PlayerController* controller = PlayerController::Instance.Get();
  // The fallback search includes inactive objects (true), and runs only when a current world
  // exists.
  if (!controller && wm::World::HasCurrent()) controller = wm::World::Current().FindObjectOfType<PlayerController>(true);
  return controller ? &controller->GetGameObject() : nullptr;
}

float TimelineDuration(const wm::Ref<wm::GameObject>& cutScene) {
  const wm::GameObject* scene = cutScene.Get();
  const wm::Timeline* timeline = scene ? scene->GetComponent<wm::Timeline>() : nullptr;
  return timeline ? timeline->Duration() : 0.0f;
}

}  // namespace cutscene
