/*
 * Sends the navigation agent after the tagged player each frame while the player is near, and
 * otherwise repeats the tag lookup.
 */
#include "zombie/zombie_object.hpp"

WM_REGISTER_COMPONENT(ZombieObject) {
  r.Field("animator", &ZombieObject::animator);
  r.Field("minMoveSpeed", &ZombieObject::minMoveSpeed).Field("maxMoveSpeed", &ZombieObject::maxMoveSpeed);
}

void ZombieObject::OnCreated() {
  player = GetWorld().FindWithTag("Player");
  navComponent = GetGameObject().GetComponent<wm::NavMeshAgent>();
  moveSpeed = wm::Random::Range(minMoveSpeed, maxMoveSpeed);
}

void ZombieObject::OnFrame() {
  const wm::Vec3 self = GetTransform().Position();
  const wm::GameObject* p = player.Get();
  if (p) dist = wm::Distance(p->GetTransform().Position(), self);
  // The null test comes first because dist keeps its last value when there is no player.
  if (p && dist <= kFollowRange) {
    if (wm::NavMeshAgent* agent = navComponent.Get()) agent->SetDestination(p->GetTransform().Position());
    if (wm::Animator* a = animator.Get()) a->SetTrigger("Walk");
  } else {
    // Also replaces a reference that no longer resolves.
    player = GetWorld().FindWithTag("Player");
  }
}
