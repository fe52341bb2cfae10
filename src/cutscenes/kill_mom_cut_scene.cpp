/*
 * Plays the kill at the player's spot and then opens the screen that follows. OnEnabled reads the
 * timeline's length, finds the boss and the player, switches the manager and the boss off and
 * starts Finish. Finish waits, restores the objects and chooses the screen by isGameOver.
 */
#include "cutscenes/kill_mom_cut_scene.hpp"

#include "core/game_manager.hpp"
#include "enemy/enemy_base.hpp"
#include "platform/anim/timeline.hpp"
#include "player/player_controller.hpp"

WM_REGISTER_COMPONENT(KillMomCutScene) {
  r.Field("isGameOver", &KillMomCutScene::isGameOver).Field("cutScene", &KillMomCutScene::cutScene);
}

namespace {

void SetActive(const wm::Ref<wm::GameObject>& object, bool active) {
  if (wm::GameObject* o = object.Get()) o->SetActive(active);
}

wm::GameObject* GameManagerObject() {
  GameManager* gm = GameManager::_instance.Get();
  return gm ? &gm->GetGameObject() : nullptr;
}

}  // namespace

void KillMomCutScene::OnEnabled() {
  wm::World& world = GetWorld();
  wm::GameObject* scene = cutScene.Get();
  // Without a timeline, cutSceneTime keeps its earlier value, 0 at first.
  if (const wm::Timeline* timeline = scene ? scene->GetComponent<wm::Timeline>() : nullptr)
    cutSceneTime = timeline->Duration();

  EnemyBase* enemy = world.FindObjectOfType<EnemyBase>(true);
  boss = enemy ? &enemy->GetGameObject() : nullptr;
  // The game-over path has already switched the player off: look among inactive objects too.
  PlayerController* controller = PlayerController::Instance.Get();
  if (!controller) controller = world.FindObjectOfType<PlayerController>(true);
  player = controller ? &controller->GetGameObject() : nullptr;

  if (wm::GameObject* gm = GameManagerObject()) gm->SetActive(false);
  SetActive(boss, false);
  // Moves the scene in x and z only and keeps its own height: a player at (3, 1, 5) and a scene at
  // height 0 give (3, 0, 5).
  if (scene && player.Get()) {
    wm::Transform& t = scene->GetTransform();
    const wm::Vec3 at = player->GetTransform().Position();
    t.SetPosition({at.x, t.Position().y, at.z});
  }
  StartRoutine(Finish(cutSceneTime));
}

wm::Routine KillMomCutScene::Finish(float wait) {
  co_await wm::Seconds{wait};
  // The manager comes back on before it is asked to show a screen below.
  if (wm::GameObject* gm = GameManagerObject()) gm->SetActive(true);
  // Uses the reference stored by OnEnabled, which also found a player that was already off.
  SetActive(player, true);
  SetActive(boss, true);
  if (GameManager* gm = GameManager::_instance.Get()) {
    if (isGameOver)
      gm->ShowEndGameUI();
    else
      gm->ShowDeadUI();
  }
  GetGameObject().SetActive(false);
}
