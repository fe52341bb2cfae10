#pragma once
// EnemyBase: the brain of the boss. Every frame it senses the player and the last noise,
// picks one of seven behaviours by a fixed table (boss_decision.hpp), runs it, deals the
// damage while attacking and drives the laugh and the chase music. It also opens the
// closed doors it keeps touching, goes back to the farthest spawn point when the player
// continues with a life point, and saves the game mode so its stats come back on load.
//
// The boss object carries, next to this component: a NavMeshAgent, an Animator with the
// boss controller, a kinematic Rigidbody with a trigger collider (the door contacts), an
// AudioSource whose clip is the chase music, and exactly one component of each of the
// seven behaviours (behaviours/). The scene provides objects tagged "Waypoints" (at least
// one, at floor height), "BossSpawn" and "TargetPlayer" (the player's chase marker).
//
// A noise has no hearing distance: any noise with a complete path and a navigation-mesh
// edge near it is heard.
//
// Doors: agents are not stopped by a door that does not carve (closed and unlocked), so
// while the boss touches such a door it holds still until its countdown opens it.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/boss_level_config.hpp"
#include "core/enemy_data.hpp"
#include "enemy/boss_senses.hpp"
#include "enemy/boss_stats.hpp"
#include "enemy/i_behavior.hpp"
#include "enemy/type_behavior.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/components/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/nav/components/nav_mesh_agent.hpp"
#include "platform/nav/nav_mesh.hpp"
#include "platform/nav/nav_path.hpp"
#include "platform/physics/components/physics.hpp"
#include "save/saveable.hpp"

class PlayerController;

class EnemyBase : public wm::Component, public ISaveable {
  WM_COMPONENT(EnemyBase, wm::Component)
 public:
  // The pending noise.
  struct SoundBossHear {
    bool isSound = false;
    wm::Vec3 soundPosition;
    std::string itemName;  // what made it; kept for the log, not otherwise read
  };

  static constexpr int kAttackDamage = 100;
  // How far from a noise the search for a navigation-mesh edge reaches.
  static constexpr float kNoiseEdgeSearchRadius = 25;
  // The most hits the sight ray looks at between the boss and a seen collider.
  static constexpr int kSightHitBuffer = 8;

  // Raised with kAttackDamage once in every frame whose behaviour is the attack.
  static inline wm::Signal<int> OnDealDamage;
  // The boss has just started chasing the player (it saw them).
  static inline wm::Signal<> OnStartChase;

  // --- configuration ---
  wm::Ref<wm::Animator> animator;
  wm::Ref<wm::GameObject> headBone;  // what the attacked player turns to; the boss itself when absent
  wm::Asset<EnemyData> enemyData;    // element 0 holds the base values
  int32_t targetMask = -1;           // layers searched for the player (one bit each)
  int32_t obstacleMask = -1;         // layers that block sight
  float viewAngle = 120;             // the sight cone, degrees, measured as CheckSight says
  float lookAroundTime = 5;
  float fadeChaseSoundSpeed = 0.5f;  // chase-music volume per second
  float nextCountChaseSoundTime = 15;  // the non-chase period after which the music target drops
  float minNextLaughTime = 12, maxNextLaughTime = 25;
  wm::Ref<wm::AudioSource> bossAudioSource;  // its clip is the chase music

  // --- stats for the mode (constructor defaults until computed) ---
  float runSpeed = 2;
  float partrolSpeed = 1;
  float attackRange = 2;
  float detectRange = 6;
  float viewRadius = 6;
  float timeToOpenDoor = 1;

  // --- state the behaviours read and write ---
  TypeBehavior currentState = TypeBehavior::Idle;
  wm::Ref<PlayerController> player;
  wm::Ref<wm::GameObject> TargetPlayer;
  std::vector<wm::Ref<wm::GameObject>> waypoints;
  std::vector<wm::Ref<wm::GameObject>> spawnPoints;
  wm::Ref<wm::NavMeshAgent> navComponent;
  int waypointID = 0;
  float lookAroundCoolDown = 0;
  SoundBossHear sound;

  // --- sensors, door countdown, sounds ---
  BossSenses senses;
  std::shared_ptr<const BossLevelConfig> bossLevelConfig;
  bool isRunCountDownOpenDoor = false;
  float timeCountDownToOpen = 0;
  float startLaughTime = 0, nextLaughTime = 0;
  float targetChaseSoundVolume = 0;
  float startCountChaseSoundTime = 0;

  // Records a noise; a later one replaces a pending one.
  void SetSound(bool isSound, wm::Vec3 position, const std::string& name);
  // A uniformly random waypoint, the current one included.
  void GetNextPointPantrol();
  // The two halves of the per-frame decision.
  void GetSensorState();
  void AimFigure(bool seesPlayer);
  void Decide();
  // The cone-and-ray sight test against the player's colliders (tag "Player").
  bool CheckSight(float radius, wm::LayerMask targets, float angle, wm::LayerMask obstacles);
  // The stats for a "GameMode" value from bossLevelConfig (base values when it is null).
  void ApplyModeStats(int mode);

  // The behaviour filed under `type`, or null.
  IBehavior* Behavior(TypeBehavior type) const;
  // waypoints[waypointID] when it exists, else null.
  wm::GameObject* CurrentWaypoint() const;
  // The navigation-mesh edge point nearest a noise; false when none is near it.
  static bool FindNoiseEdge(wm::Vec3 noise, wm::NavHit& edge);

  // --- signal handlers ---
  void ResetBossPosition();      // GameManager.OnUseLifePoint, first
  void GetOnPlayerDead();        // HealthManager.OnPlayerDead
  void OnPlayerRevive();         // GameManager.OnUseLifePoint, second
  void PauseBossChaseSound();    // GameManager.OnGamePause
  void UnPauseBossChaseSound();  // GameManager.OnGameUnPause

  // --- save record "Enemy": GameMode ---
  std::string GetKey() const override { return "Enemy"; }
  std::optional<SaveRecord> OnSave() override;
  void OnLoad() override;

 protected:
  void OnCreated() override;
  void OnFrame() override;
  // Before each physics step: forgets the last step's door contact.
  void OnPhysicsStep() override;
  // After the physics step, from the first step of a contact on: a closed door touched
  // long enough is opened (or tried).
  void OnTriggerEnter(wm::Collider& other) override;
  void OnTriggerStay(wm::Collider& other) override;
  void OnDestroyed() override;

 private:
  struct BehaviorSlot {
    wm::Ref<wm::Component> component;
    IBehavior* behavior = nullptr;  // valid while component reads present
  };
  void CollectBehaviors();
  void LoadStats(int mode);
  void DealDamage();
  void UpdateBossSounds();
  void HandleDoorContact(wm::Collider& other);
  float ChaseReferenceVolume() const;

  std::array<BehaviorSlot, kBehaviorCount> m_behaviors{};
  // Per-frame query buffers, kept so an idle frame allocates nothing.
  std::vector<wm::Collider*> m_overlaps;
  std::array<wm::Physics::RaycastHit, kSightHitBuffer> m_sightHits{};
  bool m_heldByDoor = false;  // touching a closed, unlocked door in the last physics step
  wm::Subscriptions m_subs;
};
