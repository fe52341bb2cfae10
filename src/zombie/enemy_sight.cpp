/*
 * Keeps an enemy facing a fixed spot while it casts a fixed ray and logs players that it meets.
 * OnCreated builds the ray, runs one Investigate step and starts Think, which repeats that step
 * each frame while alive. Damage takes a separate path: EndGame starts a delayed routine that
 * raises OnEnemySight.
 */
#include "zombie/enemy_sight.hpp"

#include "platform/physics/components/collider.hpp"
#include "player/player_controller.hpp"
#include "zombie/wapoints.hpp"

WM_REGISTER_COMPONENT(EnemySight) {
  r.Field("partrolSpeed", &EnemySight::partrolSpeed).Field("fieldOfViewAngle", &EnemySight::fieldOfViewAngle);
  r.Field("chaseSpeed", &EnemySight::chaseSpeed).Field("target", &EnemySight::target);
  r.Field("raycast", &EnemySight::raycast).Field("investigateSpot", &EnemySight::investigateSpot);
  r.Field("investigateWait", &EnemySight::investigateWait).Field("sightDist", &EnemySight::sightDist);
  r.Field("raycastLayer", &EnemySight::raycastLayer).Field("range", &EnemySight::range);
  r.Field("rayOrigin", &EnemySight::rayOrigin).Field("rayDirection", &EnemySight::rayDirection);
}

namespace {

bool CarriesPlayer(const wm::GameObject& o) { return o.GetComponent<PlayerController>() != nullptr; }

}  // namespace

void EnemySight::OnCreated() {
  player = GetWorld().FindWithTag("Player");
  agent = GetGameObject().GetComponent<wm::NavMeshAgent>();
  anim = GetGameObject().GetComponent<wm::Animator>();
  waypoints = FindWapoints(GetWorld());
  waypointInd = RandomWapoint(waypoints);
  if (wm::NavMeshAgent* a = agent.Get()) a->updateRotation = false;
  // The ray is built once, so it does not follow the object when that moves or turns. Normalizing
  // lets range count as plain distance.
  ray = {rayOrigin, rayDirection.Normalized()};
  state = State::investigate;
  Investigate();
  alive = true;
  heightMultilier = 1.36f;
  StartRoutine(Think());
}

wm::Routine EnemySight::Think() {
  while (alive) {
    // Nothing ever leaves the investigating stance.
    if (state == State::investigate) Investigate();
    co_await wm::NextFrame{};
  }
}

void EnemySight::Investigate() {
  timer += wm::Time::DeltaTime();
  // The default raycastLayer of -1 has every bit set, so no layer is filtered out. The results
  // array has room for kMaxHits, which is 8.
  const int hits = wm::Physics::RaycastAll(ray.origin, ray.direction, range,
                                           static_cast<wm::LayerMask>(raycastLayer), results);
  for (int i = 0; i < hits; ++i)
    if (CarriesPlayer(results[i].collider->GetGameObject())) wm::Log::Debug("Bắt Raycast");
  wm::Transform& body = GetTransform();
  // Within a millionth of a unit of the spot there is no usable direction, so the present rotation
  // stays.
  if ((investigateSpot - body.Position()).SqrLength() > 1e-12f) body.LookAt(investigateSpot);
  // The timer only wraps: with the default wait it restarts after 10 seconds and the state stays
  // as it was.
  if (timer >= investigateWait) timer = 0;
}

void EnemySight::OnTriggerEnter(wm::Collider& other) {
  if (CarriesPlayer(other.GetGameObject())) wm::Log::Debug("isPlayer");
}

void EnemySight::EndGame() { StartRoutine(DealDamageLater()); }

wm::Routine EnemySight::DealDamageLater() {
  co_await wm::Seconds{kDamageDelay};
  if (OnEnemySight.Count() > 0) OnEnemySight.Raise(this, kDamage);
}
