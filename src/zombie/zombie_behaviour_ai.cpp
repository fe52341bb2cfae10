/*
 * Drives a zombie that sees, hears, searches for and attacks the player. CheckSight runs on a
 * timer and OnTriggerStay on contact; both leave their findings in flags. Each physics step copies
 * those flags and any pending noise into a ZombieSenses, lets DecideZombieMove choose, and carries
 * out the move and then the attack. Searches end through LookAroundPause, which clears the flags
 * and the noise after a wait. Damage is separate: EndGame starts a delayed routine that raises
 * OnZombieSight.
 */
#include "zombie/zombie_behaviour_ai.hpp"

#include "platform/physics/components/collider.hpp"
#include "player/player_controller.hpp"
#include "world/props/environment_sound.hpp"
#include "zombie/wapoints.hpp"

WM_REGISTER_COMPONENT(ZombieBehaviourAI) {
  r.Field("animator", &ZombieBehaviourAI::animator);
  r.Field("partrolSpeed", &ZombieBehaviourAI::partrolSpeed).Field("RunSpeed", &ZombieBehaviourAI::RunSpeed);
  r.Field("BossListen", &ZombieBehaviourAI::BossListen);
  r.Field("targetMask", &ZombieBehaviourAI::targetMask).Field("obstacleMask", &ZombieBehaviourAI::obstacleMask);
  r.Field("viewRadius", &ZombieBehaviourAI::viewRadius).Field("viewAngle", &ZombieBehaviourAI::viewAngle);
  r.Field("audioSource", &ZombieBehaviourAI::audioSource).Field("logDecisions", &ZombieBehaviourAI::logDecisions);
}

namespace {

EnvironmentSound* NoiseRelay() { return EnvironmentSound::_instance.Get(); }

}  // namespace

// ---------------------------------------------------------------------------
// Start

void ZombieBehaviourAI::OnCreated() {
  wm::World& world = GetWorld();
  waypoints = FindWapoints(world);
  waypointInd = RandomWapoint(waypoints);

  wm::GameObject* p = world.FindWithTag("Player");
  player = p;
  TargetPlayer = world.FindWithTag("TargetPlayer", true);
  navComponent = GetGameObject().GetComponent<wm::NavMeshAgent>();
  col = GetGameObject().GetComponent<wm::SphereCollider>();
  PlayerController_ = p ? p->GetComponent<PlayerController>() : nullptr;

  alive = true;
  // Sight is sampled once per kSightPeriod, so the physics steps in between act on the flags of
  // the last check.
  InvokeRepeating("CheckSight", kSightPeriod, kSightPeriod, [this] { CheckSight(); });
  isSee = false;
}

// ---------------------------------------------------------------------------
// Senses

wm::Vec3 ZombieBehaviourAI::TargetPosition() const {
  // Prefers the TargetPlayer object, then the player's own position. With neither, the zombie's
  // position stands in, so callers get a valid point that leads nowhere.
  if (const wm::GameObject* t = TargetPlayer.Get()) return t->GetTransform().Position();
  if (const wm::GameObject* p = player.Get()) return p->GetTransform().Position();
  return GetTransform().Position();
}

float ZombieBehaviourAI::PathLength(wm::Vec3 point) {
  const wm::Vec3 self = GetTransform().Position();
  wm::NavMeshAgent* agent = navComponent.Get();
  // Without a usable agent or path the straight distance serves, which may be shorter than the
  // walk really is.
  if (!agent || !agent->IsActiveAndEnabled() || !agent->CalculatePath(point, m_path) || m_path.corners.empty())
    return wm::Distance(self, point);
  // The legs to the first corner and from the last one are added, so a path that stops short still
  // measures up to the point. From (0,0,0) through corners (3,0,0) and (3,0,4) to (3,0,5) this
  // gives 3 + 4 + 1 = 8, against about 5.8 in a straight line.
  float length = wm::Distance(self, m_path.corners.front());
  for (size_t i = 1; i < m_path.corners.size(); ++i) length += wm::Distance(m_path.corners[i - 1], m_path.corners[i]);
  return length + wm::Distance(m_path.corners.back(), point);
}

// A ray from `from` to `to` that meets nothing but the target's or the zombie's own colliders.
bool ZombieBehaviourAI::Reaches(wm::GameObject& target, wm::Vec3 from, wm::Vec3 to) {
  const wm::Vec3 delta = to - from;
  const float length = delta.Length();
  // Points that coincide count as reached; this also keeps the division by length below from
  // dividing by zero.
  if (length < 1e-6f) return true;
  const int hits = wm::Physics::RaycastAll(from, delta / length, length, static_cast<wm::LayerMask>(obstacleMask),
                                           m_hits);
  wm::GameObject& me = GetGameObject();
  for (int h = 0; h < hits; ++h) {
    const wm::GameObject& hit = m_hits[h].collider->GetGameObject();
    // Colliders may sit on child objects, so descendants of the target and of the zombie count as
    // their own.
    const bool own = &hit == &target || hit.IsDescendantOf(target) || &hit == &me || hit.IsDescendantOf(me);
    // One foreign collider anywhere along the ray blocks it, so the order of the hits does not
    // matter.
    if (!own) return false;
  }
  return true;
}

void ZombieBehaviourAI::CheckSight() {
  // Sight has to be confirmed by each check. isPlayerWalk is not cleared here: it stays until a
  // hearing test fails or a search resets it.
  playerInSight = false;
  isSoundPositonItem = false;
  const wm::Transform& body = GetTransform();
  const wm::Vec3 self = body.Position();
  const wm::Vec3 up = wm::Vec3::Up();
  const int found = wm::Physics::OverlapSphere(self, viewRadius, static_cast<wm::LayerMask>(targetMask), m_overlaps);
  for (int i = 0; i < found; ++i) {
    wm::GameObject& target = m_overlaps[i]->GetGameObject();
    if (!target.CompareTag("Player")) continue;
    const wm::Vec3 at = target.GetTransform().Position();
    // The lift shrinks the measured angle. A level direction 90 degrees off a level forward
    // measures 60 once both gain the up vector, so it passes only with a viewAngle above 120.
    const wm::Vec3 dir = (at - self).Normalized();
    // Both directions are lifted by the up vector before measuring, as the boss does.
    if (wm::Angle(body.Forward() + up, dir + up) < viewAngle * 0.5f) {
      // Both ends are raised by the same vector, so dir still points along the ray and its end
      // falls exactly on the raised target position.
      const wm::Vec3 eye = self + up;
      if (Reaches(target, eye, eye + dir * wm::Distance(eye, at + up))) {
        state = State::investigate;
        playerInSight = true;
      } else {
        playerInSight = false;
      }
    } else {
      if (logDecisions) wm::Log::Debug("Player Move");
      // Hearing is tried only for a player inside viewRadius but outside the view cone. It
      // compares walking distance, so a player behind a long wall can go unheard though close by.
      if (BossListen >= PathLength(TargetPosition())) {
        if (logDecisions) wm::Log::Debug("Finding Player Location");
        isPlayerWalk = true;
      } else {
        isPlayerWalk = false;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The physics step

void ZombieBehaviourAI::OnPhysicsStep() {
  const wm::Vec3 self = GetTransform().Position();
  if (const wm::GameObject* p = player.Get()) dist = wm::Distance(p->GetTransform().Position(), self);

  EnvironmentSound* relay = NoiseRelay();
  ZombieSenses senses;
  senses.playerInSight = playerInSight;
  // The relay may be null, which counts as no noise. The path length is computed only for a
  // pending noise, which saves a path query on the other steps.
  senses.noisePending = relay && relay->isFirst;
  if (senses.noisePending) senses.noisePathLength = PathLength(relay->soundPosition);
  senses.isPlayerWalk = isPlayerWalk;
  senses.isSoundPositonItem = isSoundPositonItem;
  senses.attackPlayer = AttackPlayer;
  const ZombieDecision decision = DecideZombieMove(senses);

  switch (decision.move) {
    case ZombieMove::Investigate:
      if (logDecisions) wm::Log::Debug("Invastigate");
      Investigate();
      break;
    case ZombieMove::FollowNoise:
      isSoundPositonItem = true;
      state = State::PatrolToSound;
      // The relay is used here without a null test, so DecideZombieMove must choose FollowNoise
      // only when noisePending is set.
      FollowNoise(relay->soundPosition, partrolSpeed);
      if (logDecisions) wm::Log::Debug("Vector3 Not Zero");
      break;
    case ZombieMove::NoiseUnderFoot:
      wm::Log::Error("Vector.zero");
      break;
    case ZombieMove::FollowPlayerSteps:
      state = State::MoveToPlayer;
      FollowPlayerSteps(TargetPosition(), partrolSpeed);
      break;
    case ZombieMove::Patrol:
      Patrol();
      state = State::patrol;
      break;
    case ZombieMove::Hold:
      break;
  }
  // Runs after the move on purpose: Attack then overrides the state, the agent's stop flag and the
  // animation that the move has just set.
  if (decision.attack) {
    state = State::attackplayer;
    Attack();
  }
}

void ZombieBehaviourAI::Investigate() {
  SetAnim(false, true, false, false, false, false);
  wm::NavMeshAgent* agent = navComponent.Get();
  if (agent) {
    agent->speed = RunSpeed;
    // Undoes a stop left by an earlier search or attack; otherwise the new destination would not
    // get the zombie moving.
    agent->isStopped = false;
  }
  // This method repeats on successive physics steps, so the sound is started only when silent and
  // does not restart each time.
  if (wm::AudioSource* source = audioSource.Get(); source && !source->isPlaying()) source->Play();
  if (wm::Animator* a = animator.Get()) a->speed = kInvestigateAnimSpeed;
  // Within reach, the running set above is replaced by standing still, facing the target and
  // attacking.
  if (AttackPlayer) {
    LookAtFlat(TargetPosition());
    if (agent) agent->isStopped = true;
    SetAnim(false, false, false, true, false, false);
    if (wm::Animator* a = animator.Get()) a->SetTrigger("Attack_1");
  }
  // Given again on each call so the chase follows a moving player. While isStopped is set the
  // agent stays in place in spite of it.
  if (agent) agent->SetDestination(TargetPosition());
}

void ZombieBehaviourAI::FollowNoise(wm::Vec3 position, float speed) {
  if (wm::NavMeshAgent* agent = navComponent.Get()) {
    agent->speed = speed;
    agent->SetDestination(position);
    agent->isStopped = false;
  }
  SetAnim(true, false, false, false, false, false);
  // On arrival the walk set just above gives way to looking around. The noise stays pending until
  // the pause ends and clears isFirst on the relay. A player in sight prevents the search.
  if (wm::Distance(GetTransform().Position(), position) <= kNoiseArrival && !playerInSight) {
    if (wm::NavMeshAgent* agent = navComponent.Get()) agent->isStopped = true;
    SetAnim(false, false, false, false, true, false);
    StartLookAroundPause(kNoiseSearchTime);
  }
}

void ZombieBehaviourAI::FollowPlayerSteps(wm::Vec3 position, float speed) {
  // Silences the sound that Investigate starts.
  if (wm::AudioSource* source = audioSource.Get()) source->Stop();
  wm::NavMeshAgent* agent = navComponent.Get();
  if (agent) {
    agent->speed = speed;
    agent->SetDestination(position);
  }
  SetAnim(true, false, false, false, false, false);
  const PlayerController* p = PlayerController_.Get();
  const bool hiding = p && p->isHiding;
  const float d = wm::Distance(GetTransform().Position(), position);
  // Near a hiding player the zombie stops and, unless it sees the player, searches. Farther away
  // it keeps walking to the position even though the player hides. A player who is not hiding is
  // simply faced at close range.
  if (d <= kHiddenArrival && hiding) {
    if (agent) agent->isStopped = true;
    if (!playerInSight) {
      SetAnim(false, false, false, false, true, false);
      StartLookAroundPause(kHiddenSearchTime);
    }
  } else if (d <= kFacePlayerRange && !hiding) {
    LookAtFlat(TargetPosition());
  }
}

void ZombieBehaviourAI::Patrol() {
  // Called before the waypoint test, so the zombie keeps turning toward its steering target even
  // when no waypoint exists.
  FaceTarget();
  wm::NavMeshAgent* agent = navComponent.Get();
  if (agent) agent->speed = partrolSpeed;
  const wm::GameObject* waypoint = WapointAt(waypoints, waypointInd);
  // With no waypoint, the destination and animation stay as the previous move left them.
  if (!waypoint) return;
  const wm::Vec3 target = waypoint->GetTransform().Position();
  if (wm::Distance(GetTransform().Position(), target) >= kWaypointArrival) {
    if (agent) {
      agent->isStopped = false;
      agent->SetDestination(target);
    }
    if (wm::AudioSource* source = audioSource.Get()) source->Stop();
    SetAnim(true, false, false, false, false, false);
  } else {
    // Only the index is redrawn; the agent is sent to the new waypoint on the next patrol step.
    waypointInd = RandomWapoint(waypoints);
  }
}

void ZombieBehaviourAI::Attack() {
  LookAtFlat(TargetPosition());
  if (wm::NavMeshAgent* agent = navComponent.Get()) agent->isStopped = true;
  SetAnim(false, false, false, true, false, false);
}

// ---------------------------------------------------------------------------
// Reach, look-around, damage

void ZombieBehaviourAI::OnTriggerStay(wm::Collider& other) {
  // Once a reach test has succeeded, AttackPlayer ends further testing here.
  if (!other.GetGameObject().CompareTag("Player") || AttackPlayer) return;
  const wm::SphereCollider* sphere = col.Get();
  if (!sphere) return;
  const wm::Vec3 self = GetTransform().Position();
  // Uses the zombie's own sphere radius as its reach. The results have no tag test, so targetMask
  // alone decides what counts as a target. The overlap buffer is shared with CheckSight, and each
  // method refills it before reading.
  const int found = wm::Physics::OverlapSphere(self, sphere->radius, static_cast<wm::LayerMask>(targetMask), m_overlaps);
  for (int i = 0; i < found; ++i) {
    wm::GameObject& target = m_overlaps[i]->GetGameObject();
    // The last collider decides, as the zombie always did.
    AttackPlayer = Reaches(target, self, target.GetTransform().Position());
  }
}

void ZombieBehaviourAI::LookAround() {
  // isSee makes this a single search until the flag is cleared again.
  if (isSee) return;
  isSee = true;
  if (wm::NavMeshAgent* agent = navComponent.Get()) agent->isStopped = true;
  SetAnim(false, false, false, false, true, false);
  StartLookAroundPause(kHiddenSearchTime);
  isPlayerWalk = false;
}

void ZombieBehaviourAI::StartLookAroundPause(float seconds) { StartRoutine(LookAroundPause(seconds)); }

wm::Routine ZombieBehaviourAI::LookAroundPause(float seconds) {
  co_await wm::Seconds{seconds};
  // The flags keep their values during the wait and are cleared only now, so the next decision
  // starts without a stimulus. A player still in view is picked up again by the next CheckSight.
  playerInSight = false;
  isSoundPositonItem = false;
  isPlayerWalk = false;
  // The relay is shared through EnvironmentSound::_instance, so clearing isFirst ends the noise
  // for everything that reads it.
  if (EnvironmentSound* relay = NoiseRelay()) relay->isFirst = false;
  if (logDecisions) wm::Log::Debug("Delay");
}

void ZombieBehaviourAI::EndGame() { StartRoutine(DealDamageLater()); }

wm::Routine ZombieBehaviourAI::DealDamageLater() {
  co_await wm::Seconds{kDamageDelay};
  // The wait belongs to a routine, so the damage comes kDamageDelay after EndGame and EndGame
  // itself returns without waiting.
  if (OnZombieSight.Count() > 0) OnZombieSight.Raise(this, kDamage);
}

// ---------------------------------------------------------------------------
// Turning and animation

void ZombieBehaviourAI::FaceTarget() {
  const wm::NavMeshAgent* agent = navComponent.Get();
  if (!agent) return;
  wm::Transform& body = GetTransform();
  wm::Vec3 dir = (agent->steeringTarget() - body.Position()).Normalized();
  // Standing on the steering target leaves no direction to look along, so the rotation is kept.
  if (dir.SqrLength() < 1e-12f) return;
  // Each call covers a share of the angle still left, so the turn slows as it nears the direction.
  body.SetRotation(wm::Slerp(body.Rotation(), wm::Quat::LookRotation(dir), kFaceTargetRate * wm::Time::DeltaTime()));
}

// Turns about the vertical axis only, so the body stays upright whatever the target's height.
void ZombieBehaviourAI::LookAtFlat(wm::Vec3 point) {
  wm::Transform& body = GetTransform();
  wm::Vec3 dir = point - body.Position();
  dir.y = 0;
  // A point straight above or below has no horizontal direction, so the zombie keeps its heading.
  if (dir.SqrLength() < 1e-12f) return;
  body.SetRotation(wm::Quat::LookRotation(dir));
}

void ZombieBehaviourAI::SetAnim(bool walk, bool run, bool scream, bool attack, bool lookAround, bool stun) {
  // These copies are stored before the animator test, so they reflect the last request even
  // without an animator.
  m_walk = walk;
  m_run = run;
  m_attack = attack;
  wm::Animator* a = animator.Get();
  if (!a) return;
  // All six flags are written together, so changing stance cannot leave a flag of the previous one
  // set.
  a->SetBool("Walk", walk);
  a->SetBool("Run", run);
  a->SetBool("Scream", scream);
  a->SetBool("Attack", attack);
  a->SetBool("LookAround", lookAround);
  a->SetBool("Stun", stun);
}
