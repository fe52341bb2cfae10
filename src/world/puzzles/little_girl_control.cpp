#include "world/puzzles/little_girl_control.hpp"

#include "player/player_controller.hpp"

namespace {
// Normalised linear interpolation of two rotations, along the shorter arc.
wm::Quat Nlerp(wm::Quat a, wm::Quat b, float t) {
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation, so a negative dot product means that
  // flipping b gives the shorter way round.
  const float s = dot < 0 ? -1.0f : 1.0f;
  return wm::Quat{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                  a.w + (s * b.w - a.w) * t}
      .Normalized();
}
}  // namespace

WM_REGISTER_COMPONENT(LittleGirlControl) {
  r.Field("agent", &LittleGirlControl::agent).Field("anim", &LittleGirlControl::anim);
}

void LittleGirlControl::OnFirstFrame() {
  if (PlayerController* p = PlayerController::Instance.Get()) player = &p->GetGameObject();
}

void LittleGirlControl::OnFrame() {
  // Outdoors she waits by the car before the player is there (the menu shows the scene first).
  if (!player.Get())
    if (PlayerController* p = PlayerController::Instance.Get()) player = &p->GetGameObject();
  wm::NavMeshAgent* a = agent.Get();
  wm::GameObject* target = player.Get();
  if (!a || !target) return;
  a->SetDestination(target->GetTransform().Position());
  wm::Transform& self = GetTransform();
  wm::Vec3 look = a->steeringTarget() - self.Position();
  look.y = 0;
  if (look.Length() > 1e-4f)
    self.SetRotation(Nlerp(self.Rotation(), wm::Quat::LookRotation(look), wm::Time::DeltaTime() * kTurnRate));
  if (wm::Animator* an = anim.Get()) an->SetBool("isMoving", a->velocity().Length() > 0);
}
