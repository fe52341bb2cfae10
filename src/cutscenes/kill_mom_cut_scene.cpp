#include "cutscenes/kill_mom_cut_scene.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "core/game_manager.hpp"
#include "enemy/enemy_base.hpp"
#include "platform/anim/timeline.hpp"
#include "platform/physics/components/collider.hpp"
#include "platform/physics/components/physics.hpp"
#include "platform/render/camera.hpp"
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

// The nearest solid thing along the ray within `length`, the player's own colliders and
// triggers aside.
std::optional<float> Solid(const wm::GameObject& player, wm::Vec3 from, wm::Vec3 way, float length) {
  std::array<wm::Physics::RaycastHit, 16> hits;
  const int n = wm::Physics::RaycastAll(from, way, length, wm::kAllLayers, hits);
  std::optional<float> nearest;
  for (int i = 0; i < n; ++i) {
    const wm::Collider* c = hits[i].collider;
    if (!c || c->isTrigger) continue;
    const wm::GameObject& o = c->GetGameObject();
    if (&o == &player || o.IsDescendantOf(player)) continue;
    if (!nearest || hits[i].distance < *nearest) nearest = hits[i].distance;
  }
  return nearest;
}

constexpr float kCameraRoom = 0.4f;  // metres kept between the kill's camera (as it backs off) and a wall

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
  // Only a Mom in the house says where the kill faces; the template lies off under the level.
  const wm::GameObject* mom = boss.Get() && boss->ActiveInHierarchy() ? boss.Get() : nullptr;

  if (wm::GameObject* gm = GameManagerObject()) gm->SetActive(false);
  SetActive(boss, false);
  if (scene && player.Get()) {
    // On the floor under the player, turned toward Mom (or the player's way without her),
    // and stood forward off a wall behind the player so the camera over her shoulder is in
    // the room looking at Mom's face.
    const wm::GameObject& body = *player.Get();
    wm::Transform& t = scene->GetTransform();
    const wm::Vec3 at = body.GetTransform().Position();
    wm::Vec3 toward = mom ? mom->GetTransform().Position() - at : wm::Vec3{};
    toward.y = 0;
    if (toward.Length() < 0.05f) toward = body.GetTransform().Forward();
    toward.y = 0;
    if (toward.Length() > 0.05f) t.SetRotation(wm::Quat::LookRotation(toward.Normalized()));
    float floor = mom ? mom->GetTransform().Position().y : t.Position().y;
    if (const auto below = Solid(body, at, {0, -1, 0}, 3.0f)) floor = at.y - *below;
    t.SetPosition({at.x, floor, at.z});
    if (const wm::Camera* cam = scene->GetComponentInChildren<wm::Camera>(true)) {
      const wm::Transform& ct = cam->GetTransform();
      const wm::Vec3 head = t.Position() + wm::Vec3{0, ct.LocalPosition().y, 0};
      const wm::Vec3 back = ct.Position() - head;
      const float length = back.Length();
      if (length > 0.05f) {
        if (const auto wall = Solid(body, head, back * (1 / length), length + kCameraRoom)) {
          const wm::Vec3 ahead = t.Forward();
          float step = length + kCameraRoom - *wall;
          // No further than leaves Mom her place ahead.
          if (const auto front = Solid(body, head, ahead, step + 1.5f)) step = std::min(step, std::max(0.0f, *front - 1.5f));
          t.SetPosition(t.Position() + ahead * step);
        }
      }
    }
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
