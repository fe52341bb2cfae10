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
  if (const wm::Timeline* timeline = scene ? scene->GetComponent<wm::Timeline>() : nullptr)
    cutSceneTime = timeline->Duration();

  // The Mom who is in the house, not the inactive template the meet-mom arrivals copy her from.
  EnemyBase* enemy = world.FindObjectOfType<EnemyBase>();
  if (!enemy) enemy = world.FindObjectOfType<EnemyBase>(true);
  boss = enemy ? &enemy->GetGameObject() : nullptr;
  // The game-over path has already switched the player off: look among inactive objects too.
  PlayerController* controller = PlayerController::Instance.Get();
  if (!controller) controller = world.FindObjectOfType<PlayerController>(true);
  player = controller ? &controller->GetGameObject() : nullptr;

  if (wm::GameObject* gm = GameManagerObject()) gm->SetActive(false);
  SetActive(boss, false);
  if (scene && player.Get()) {
    // Where the player stood, on the floor Mom stands on, turned toward her: the kill's cast
    // stands on that floor and its camera looks her way.
    wm::Transform& t = scene->GetTransform();
    const wm::Vec3 at = player->GetTransform().Position();
    const wm::GameObject* mom = boss.Get();
    wm::Vec3 toward = mom ? mom->GetTransform().Position() - at : wm::Vec3::Forward();
    toward.y = 0;
    t.SetPosition({at.x, mom ? mom->GetTransform().Position().y : t.Position().y, at.z});
    if (toward.Length() > 0.05f) t.SetRotation(wm::Quat::LookRotation(toward));
  }
  StartRoutine(Finish(cutSceneTime));
}

wm::Routine KillMomCutScene::Finish(float wait) {
  co_await wm::Seconds{wait};
  if (wm::GameObject* gm = GameManagerObject()) gm->SetActive(true);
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
