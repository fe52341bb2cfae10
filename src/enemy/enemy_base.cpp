/*
 * Drives the boss frame by frame: measurements of the player and the pending noise become sensor
 * flags, the decision table turns the flags into a state, and the behaviour component for that
 * state acts on this object. Those three steps run in that order because each reads what the one
 * before wrote. Damage, the hold at a door and the sounds follow, since they depend on the state
 * the behaviour leaves behind. Door contacts, noises and game events arrive outside this sequence
 * and leave flags or state for a later frame to read.
 */
#include "enemy/enemy_base.hpp"

#include <exception>
#include <limits>

#include "audio/audio_manager.hpp"
#include "audio/sound_name_constant.hpp"
#include "core/game_manager.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "enemy/boss_decision.hpp"
#include "enemy/chase_music_volume.hpp"
#include "enemy/farthest_point.hpp"
#include "platform/anim/figure_animator.hpp"
#include "platform/core/content_error.hpp"
#include "platform/io/resources.hpp"
#include "platform/nav/components/navigation.hpp"
#include "platform/physics/components/collider.hpp"
#include "player/health_manager.hpp"
#include "player/player_controller.hpp"
#include "save/save_record_source.hpp"
#include "world/doors/door_controller.hpp"

// Speeds, ranges and the door time are absent here because ApplyModeStats computes them from
// enemyData and the mode.
WM_REGISTER_COMPONENT(EnemyBase) {
  r.Field("animator", &EnemyBase::animator).Field("headBone", &EnemyBase::headBone);
  r.Field("enemyData", &EnemyBase::enemyData);
  r.Field("targetMask", &EnemyBase::targetMask).Field("obstacleMask", &EnemyBase::obstacleMask);
  r.Field("viewAngle", &EnemyBase::viewAngle).Field("lookAroundTime", &EnemyBase::lookAroundTime);
  r.Field("fadeChaseSoundSpeed", &EnemyBase::fadeChaseSoundSpeed);
  r.Field("nextCountChaseSoundTime", &EnemyBase::nextCountChaseSoundTime);
  r.Field("minNextLaughTime", &EnemyBase::minNextLaughTime).Field("maxNextLaughTime", &EnemyBase::maxNextLaughTime);
  r.Field("bossAudioSource", &EnemyBase::bossAudioSource);
}

namespace {

constexpr const char* kBossLevelConfigPath = "ScriptableObject/BossLevelConfig";
constexpr const char* kGameModeField = "GameMode";
// Stands for no player: an infinite distance fails each test against a finite range, so no
// separate null case is needed in the rules.
constexpr float kFar = std::numeric_limits<float>::infinity();

// With no stored preference the mode is 0, Practice.
int StoredGameMode() { return Prefs::GetInt(PlayerPrefsKey::Current_Game_Mode, 0); }

}  // namespace

// ---------------------------------------------------------------------------
// Creation and destruction

void EnemyBase::OnCreated() {
  wm::World& world = GetWorld();
  // Also an inactive player: the boss may be made while the player is switched off.
  player = world.FindObjectOfType<PlayerController>(true);
  navComponent = GetGameObject().GetComponent<wm::NavMeshAgent>();
  CollectBehaviors();

  waypoints.clear();
  for (wm::GameObject* o : world.FindGameObjectsWithTag("Waypoints")) waypoints.emplace_back(o);
  // Needs the list filled just above, since the pick is an index into it.
  GetNextPointPantrol();
  currentState = TypeBehavior::Idle;

  TargetPlayer = world.FindWithTag("TargetPlayer", true);
  isRunCountDownOpenDoor = false;
  lookAroundCoolDown = lookAroundTime;

  LoadStats(StoredGameMode());

  spawnPoints.clear();
  for (wm::GameObject* o : world.FindGameObjectsWithTag("BossSpawn")) spawnPoints.emplace_back(o);

  // Dropping earlier subscriptions first keeps one event from being handled twice if creation runs
  // again.
  m_subs.Reset();
  m_subs.Add(GameManager::OnUseLifePoint, [this] { ResetBossPosition(); });
  m_subs.Add(HealthManager::OnPlayerDead, [this] { GetOnPlayerDead(); });
  // The second handler for a used life point: one moves the boss away, this one ends the howling.
  m_subs.Add(GameManager::OnUseLifePoint, [this] { OnPlayerRevive(); });
  m_subs.Add(GameManager::OnGamePause, [this] { PauseBossChaseSound(); });
  m_subs.Add(GameManager::OnGameUnPause, [this] { UnPauseBossChaseSound(); });
}

void EnemyBase::OnDestroyed() { m_subs.Reset(); }

// Builds a table indexed by TypeBehavior, so finding the behaviour for a state is one array
// access. An unknown type or a duplicate throws, because the choice would be ambiguous; a missing
// one is just logged, because Behavior() then returns null and the frame skips the call.
void EnemyBase::CollectBehaviors() {
  m_behaviors = {};
  const std::string where = GetGameObject().Path();
  for (IBehavior* b : GetGameObject().GetComponents<IBehavior>()) {
    const int i = static_cast<int>(b->GetBehaviorType());
    if (i < 0 || i >= kBehaviorCount) throw wm::ContentError(where + ": a behaviour reports an unknown type");
    if (m_behaviors[i].behavior)
      throw wm::ContentError(where + ": a second " + ToString(b->GetBehaviorType()) + " behaviour on the boss");
    // The slot keeps the component reference beside the plain interface pointer: Behavior() checks
    // the reference before handing out the pointer, which cannot tell by itself that its component
    // is gone.
    m_behaviors[i] = {dynamic_cast<wm::Component*>(b), b};
  }
  for (int i = 0; i < kBehaviorCount; ++i)
    if (!m_behaviors[i].behavior)
      wm::Log::Error("EnemyBase on '{}': no {} behaviour; the boss does nothing in that state", where,
                     ToString(static_cast<TypeBehavior>(i)));
}

IBehavior* EnemyBase::Behavior(TypeBehavior type) const {
  const int i = static_cast<int>(type);
  if (i < 0 || i >= kBehaviorCount) return nullptr;
  const BehaviorSlot& slot = m_behaviors[i];
  return slot.component.Get() ? slot.behavior : nullptr;
}

// Null for an index outside the list, as when the scene has no waypoints, and for a waypoint that
// no longer exists. Callers must check.
wm::GameObject* EnemyBase::CurrentWaypoint() const {
  if (waypointID < 0 || waypointID >= static_cast<int>(waypoints.size())) return nullptr;
  return waypoints[waypointID].Get();
}

// ---------------------------------------------------------------------------
// Stats

void EnemyBase::LoadStats(int mode) {
  bossLevelConfig = wm::Resources::Load<BossLevelConfig>(kBossLevelConfigPath);
  ApplyModeStats(mode);
}

void EnemyBase::ApplyModeStats(int mode) {
  if (!bossLevelConfig) wm::Log::Warn("Not found {}", kBossLevelConfigPath);
  const EnemyData* data = enemyData.Get();
  if (!data || data->_EnemyData.empty()) {
    wm::Log::Error("EnemyBase on '{}': no base values in enemyData; keeping the defaults", GetGameObject().Path());
    return;
  }
  // The first entry of the base data is the one used. Without a config the base values come
  // through unchanged, so the warning above is not fatal.
  const BossStats s = ComputeBossStats(data->_EnemyData[0], bossLevelConfig.get(), mode);
  runSpeed = s.runSpeed;
  partrolSpeed = s.partrolSpeed;
  viewRadius = s.viewRadius;
  detectRange = s.detectRange;
  attackRange = s.attackRange;
  timeToOpenDoor = s.timeToOpenDoor;
}

// ---------------------------------------------------------------------------
// The frame

void EnemyBase::OnFrame() {
  GetSensorState();
  Decide();
  // Time is added here rather than in the door contact, so the countdown follows frames and not
  // the number of contacts.
  if (isRunCountDownOpenDoor) timeCountDownToOpen += wm::Time::DeltaTime();
  if (IBehavior* b = Behavior(currentState)) b->UpdateBehaviorState(*this);
  // A behaviour may have changed the state (patrol arrival): only a real attack hurts.
  if (currentState == TypeBehavior::Attack) DealDamage();
  // Must follow the behaviour, which may have released the agent in this same frame, as Pantrol
  // does.
  if (m_heldByDoor)
    if (wm::NavMeshAgent* agent = navComponent.Get()) agent->isStopped = true;
  UpdateBossSounds();
}

// Collects raw measurements and leaves the rules to UpdateBossSenses. Without a player the
// distance is infinite and the path, sight and hiding flags stay false; without an agent nothing
// counts as reachable.
void EnemyBase::GetSensorState() {
  const wm::Vec3 self = GetTransform().Position();
  wm::NavMeshAgent* agent = navComponent.Get();
  BossSenseInput in;
  in.distanceToPlayer = kFar;
  if (PlayerController* p = player.Get()) {
    const wm::Vec3 target = p->GetTransform().Position();
    in.distanceToPlayer = wm::Distance(target, self);
    in.pathToPlayerComplete = agent && agent->CanReach(target);
    in.sightPasses = CheckSight(viewRadius, static_cast<wm::LayerMask>(targetMask), viewAngle,
                                static_cast<wm::LayerMask>(obstacleMask));
    in.playerHiding = p->isHiding;
  }
  if (sound.isSound) {
    wm::NavHit edge;
    const bool reachable = agent && agent->CanReach(sound.soundPosition);
    // Both conditions matter: ChaseSound runs to the mesh edge near the noise, so a complete path
    // alone gives it no destination.
    in.noiseReachable = FindNoiseEdge(sound.soundPosition, edge) && reachable;
  }
  // This is still the state left by the last frame or by a contact since; the rules use it to end
  // a look-around whose cool-down is spent.
  in.currentState = currentState;
  in.lookAroundCoolDown = lookAroundCoolDown;
  in.attackRange = attackRange;
  in.detectRange = detectRange;
  // With attackRange 2, detectRange 10 and cool-down left, a hidden player 3 m away is within 2 ×
  // 2 m and starts a look-around; at 5 m none starts. In both cases the detect flag is cleared.
  UpdateBossSenses(in, senses);
  AimFigure(in.sightPasses);
}

// Her head turns to what she sees, else to what she hears: for the eye only, nothing reads it back.
void EnemyBase::AimFigure(bool seesPlayer) {
  wm::FigureAnimator* figure = GetGameObject().GetComponent<wm::FigureAnimator>();
  if (!figure) return;
  PlayerController* p = player.Get();
  if (seesPlayer && p) figure->LookAt(p->GetTransform().Position() + wm::Vec3{0, 0.6f, 0});
  else if (sound.isSound) figure->LookAt(sound.soundPosition);
  else figure->LookAhead();
}

// Narrows candidates step by step: colliders within the radius, then the Player tag, then the
// cone, then a ray for obstacles. The cheap tests come first so that rays are cast just for
// targets inside the cone.
bool EnemyBase::CheckSight(float radius, wm::LayerMask targets, float angle, wm::LayerMask obstacles) {
  const wm::Transform& body = GetTransform();
  const wm::Vec3 self = body.Position();
  const int found = wm::Physics::OverlapSphere(self, radius, targets, m_overlaps);
  if (found == 0) return false;
  const wm::Vec3 up = wm::Vec3::Up();
  const wm::Vec3 eye = self + up;
  // With viewAngle 120 this is 60. On level ground a target 60 degrees to the side measures about
  // 41 after the lift and passes; one at 90 degrees measures exactly 60 and is rejected.
  const float half = angle * 0.5f;
  wm::GameObject& me = GetGameObject();
  bool seen = false;
  for (int i = 0; i < found; ++i) {
    wm::GameObject& target = m_overlaps[i]->GetGameObject();
    if (!target.CompareTag("Player")) continue;
    const wm::Vec3 at = target.GetTransform().Position();
    const wm::Vec3 dir = (at - self).Normalized();
    // Both directions are lifted by the up vector before measuring, which shrinks the angle:
    // the cone is wider than viewAngle (120 degrees covers the whole front half).
    if (wm::Angle(body.Forward() + up, dir + up) >= half) continue;
    // The direction was taken between the unlifted positions, and still fits because both ends
    // rise by the same vector. All hits are needed, not just the nearest, since an ignored
    // collider may lie in front of a wall.
    const int hits = wm::Physics::RaycastAll(eye, dir, wm::Distance(eye, at + up), obstacles, m_sightHits);
    // The target's own colliders (its capsule, a carried item) and the boss's do not hide it.
    bool blocked = false;
    for (int h = 0; h < hits && !blocked; ++h) {
      const wm::GameObject& hit = m_sightHits[h].collider->GetGameObject();
      const bool own = &hit == &target || hit.IsDescendantOf(target) || &hit == &me || hit.IsDescendantOf(me);
      blocked = !own;
    }
    // The last candidate that reached the ray decides.
    seen = !blocked;
  }
  return seen;
}

void EnemyBase::Decide() {
  const TypeBehavior next = DecideBehavior(senses);
  if (next != currentState) {
    // The outgoing behaviour is reset so that its first-frame work runs again on the next entry.
    // After a patrol arrival the state on record is LookAround, so that is the one reset.
    if (IBehavior* previous = Behavior(currentState)) previous->ResetBehavior();
    // One line per change of mind: what a tester reads to follow the boss.
    wm::Log::Info("Boss: {} -> {}", ToString(currentState), ToString(next));
    // Inside the change test, so listeners hear of a chase once on entry and not on each of its
    // frames.
    if (next == TypeBehavior::ChasePlayer) OnStartChase.Raise();
  }
  currentState = next;
}

// Called on each frame that ends in Attack, so the event repeats while the state lasts. The player
// is turned toward the head bone, or toward the body's position when none is set.
void EnemyBase::DealDamage() {
  PlayerController* p = player.Get();
  if (!p) return;
  const wm::GameObject* head = headBone.Get();
  p->TurnToAttacker(head ? head->GetTransform().Position() : GetTransform().Position());
  OnDealDamage.Raise(kAttackDamage);
}

float EnemyBase::ChaseReferenceVolume() const {
  const Sound* entry = AudioManager::findSound(SoundNameConstant::BOSS_CHASE);
  return entry ? entry->volume : 1.0f;
}

void EnemyBase::UpdateBossSounds() {
  const float dt = wm::Time::DeltaTime();
  const float now = static_cast<float>(wm::Time::GameTime());
  const wm::Vec3 self = GetTransform().Position();
  const bool laughing = currentState == TypeBehavior::Pantrol || currentState == TypeBehavior::ChasePlayer;
  // The clock also runs in silent states. After a laugh at 100 s with a drawn gap of 12 s, the
  // next comes on the first patrolling or chasing frame past 112 s.
  if (now - startLaughTime > nextLaughTime && laughing) {
    nextLaughTime = wm::Random::Range(minNextLaughTime, maxNextLaughTime);
    startLaughTime = now;
    AudioManager::PlaySound(SoundNameConstant::BOSS_LAUGH, self);
  }

  if (currentState == TypeBehavior::ChasePlayer) {
    float d = kFar;
    if (const wm::GameObject* marker = TargetPlayer.Get())
      d = wm::Distance(self, marker->GetTransform().Position());
    else if (const PlayerController* p = player.Get())
      d = wm::Distance(self, p->GetTransform().Position());
    // For an entry volume of 0.8 the target is 0.8 within 6 m, 0.4 between 6 and 8 m and 0.2
    // beyond. With neither marker nor player the infinite distance gives the quarter volume.
    targetChaseSoundVolume = ChaseMusicTargetVolume(ChaseReferenceVolume(), d);
  } else {
    // The period runs on through chases, so the music drops between 0 and one period after one ends.
    startCountChaseSoundTime += dt;
    if (startCountChaseSoundTime > nextCountChaseSoundTime) {
      targetChaseSoundVolume = 0;
      startCountChaseSoundTime = 0;
      // Asked for again at the end of each period, not just after a chase.
      AudioManager::PlaySound(SoundNameConstant::GAMEPLAY_BACKGROUND_MUSIC, false, true);
    }
  }
  // Placed after both branches so that death overrides the chase volume; the music then fades out
  // instead of being cut.
  if (senses.isPlayerDead) targetChaseSoundVolume = 0;

  wm::AudioSource* source = bossAudioSource.Get();
  if (!source) return;
  // Started just when there is something to hear. At target 0 the source is faded but not stopped,
  // so a new chase can swell it from where it is.
  if (!source->isPlaying() && targetChaseSoundVolume > 0) source->Play();
  const float volume = source->Volume();
  // At a fade speed of 0.5, going from 0.8 to 0 takes 1.6 s whatever the frame rate.
  if (volume != targetChaseSoundVolume)
    source->SetVolume(StepVolumeToward(volume, targetChaseSoundVolume, dt * fadeChaseSoundSpeed));
}

// ---------------------------------------------------------------------------
// Noises, patrol targets, doors

void EnemyBase::SetSound(bool isSound, wm::Vec3 position, const std::string& name) {
  // There is room for one noise: a new one overwrites the pending one, and passing false clears
  // it.
  sound.isSound = isSound;
  sound.soundPosition = position;
  sound.itemName = name;
}

void EnemyBase::GetNextPointPantrol() { waypointID = wm::Random::Range(0, static_cast<int>(waypoints.size())); }

bool EnemyBase::FindNoiseEdge(wm::Vec3 noise, wm::NavHit& edge) {
  return wm::Navigation::FindClosestEdge(noise, kNoiseEdgeSearchRadius, edge);
}

// Contacts with a closed, unlocked door set the flag again, so the hold lapses by itself once the
// door opens or the boss moves off.
void EnemyBase::OnPhysicsStep() { m_heldByDoor = false; }

void EnemyBase::OnTriggerEnter(wm::Collider& other) { OnTriggerStay(other); }

void EnemyBase::OnTriggerStay(wm::Collider& other) {
  // A failing door must not break the physics callback. If Use throws, the countdown is left as it
  // was, so a later contact tries again.
  try {
    HandleDoorContact(other);
  } catch (const std::exception& e) {
    wm::Log::Info("EnemyBase: door contact with '{}': {}", other.GetGameObject().Path(), e.what());
  }
}

void EnemyBase::HandleDoorContact(wm::Collider& other) {
  wm::GameObject& touched = other.GetGameObject();
  if (touched.CompareTag("Door")) {
    // The tagged collider sits on a child; the controller is looked up on its parent.
    wm::GameObject* pivot = touched.Parent();
    DoorController* door = pivot ? pivot->GetComponent<DoorController>() : nullptr;
    if (door && !door->isDoorOpen) {
      // Once started the countdown runs every frame until a door is opened (or tried):
      // leaving the door does not reset it.
      isRunCountDownOpenDoor = true;
      // With timeToOpenDoor at 3, the first contact after more than 3 s uses the door. The
      // countdown is then cleared whether or not it opened, so a door that stays shut is tried
      // again after another full wait.
      if (timeCountDownToOpen > timeToOpenDoor) {
        door->Use(nullptr, nullptr, &GetTransform());
        isRunCountDownOpenDoor = false;
        timeCountDownToOpen = 0;
      }
      // A locked door carves the mesh, so nothing walks through it: no need to wait there.
      if (!door->isDoorOpen && door->doorStatus == DoorController::DoorState::Unlock) m_heldByDoor = true;
    }
  }
  // The next decision replaces this; it resets the look-around and clears a spent flag.
  if (touched.CompareTag("Closet")) currentState = TypeBehavior::LookAround;
}

// ---------------------------------------------------------------------------
// Death, continue, pause

void EnemyBase::GetOnPlayerDead() { senses.isPlayerDead = true; }

// The sensor rules read this flag but do not write it, and death is the first rule of the table,
// so the boss howls until this runs.
void EnemyBase::OnPlayerRevive() { senses.isPlayerDead = false; }

void EnemyBase::ResetBossPosition() {
  // Spawn points that no longer exist are left out, so the index below belongs to this list and
  // not to spawnPoints.
  std::vector<wm::Vec3> points;
  points.reserve(spawnPoints.size());
  for (const auto& ref : spawnPoints)
    if (const wm::GameObject* o = ref.Get()) points.push_back(o->GetTransform().Position());
  const int farthest = FarthestPointIndex(GetTransform().Position(), points);
  // No usable spawn point: the boss stays where it is.
  if (farthest < 0) return;
  wm::NavMeshAgent* agent = navComponent.Get();
  // The agent is off during the jump and comes back on at the new position, so it does not steer
  // from the old one meanwhile.
  if (agent) agent->SetEnabled(false);
  GetTransform().SetPosition(points[farthest]);
  if (agent) agent->SetEnabled(true);
  wm::Vec3 at = points[farthest];
  wm::Log::Info("Boss: back at the farthest spawn point ({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z);
}

void EnemyBase::PauseBossChaseSound() {
  // Disabling the source leaves the target volume untouched, so the fade can carry on after the
  // pause.
  if (wm::AudioSource* source = bossAudioSource.Get()) source->SetEnabled(false);
}

void EnemyBase::UnPauseBossChaseSound() {
  if (wm::AudioSource* source = bossAudioSource.Get()) source->SetEnabled(true);
}

// ---------------------------------------------------------------------------
// Save record

std::optional<SaveRecord> EnemyBase::OnSave() {
  SaveRecord record;
  // Stores the mode rather than the stats, which can be computed from it again.
  record.Set(kGameModeField, SaveValue(StoredGameMode()));
  return record;
}

void EnemyBase::OnLoad() {
  bossLevelConfig = wm::Resources::Load<BossLevelConfig>(kBossLevelConfigPath);
  if (!bossLevelConfig) {
    ApplyModeStats(StoredGameMode());  // logs; base values
    return;
  }
  std::optional<SaveRecord> record = ISaveRecordSource::Fetch(GetKey());
  if (!record) return;
  // The saved mode replaces the one taken from the preference at creation. With no record or no
  // integer in it, the stats from creation stay.
  if (std::optional<int32_t> mode = record->GetInt(kGameModeField)) ApplyModeStats(*mode);
}
