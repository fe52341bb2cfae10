#pragma once
// ZombieBehaviourAI: the older enemy. Every 0.2 s it looks for the player in its cone
// (a ray against obstacleMask) and listens for the player's steps (as a path length, up to
// BossListen); every physics step it picks a movement (zombie_decision.hpp): run to a seen
// player, walk to a noise on the scene's relay (EnvironmentSound), walk to where it heard
// the player, or patrol the "Wapoints". A player that stays clear inside its sphere
// trigger is attacked from then on, every step; its attack animation state (ZombieAttack)
// announces damage through OnZombieSight one second after it is entered.
//
// The zombie object carries a NavMeshAgent, an Animator (Animation/ZombieController), a
// kinematic Rigidbody with a SphereCollider trigger (its attack reach) and optionally an
// AudioSource. The scene provides objects tagged "Player" and "TargetPlayer", waypoints
// tagged "Wapoints", and one EnvironmentSound.
//
// Quirks kept on purpose: AttackPlayer is never cleared once set; several look-around
// pauses may run at once, each clearing the flags when its own wait ends; nothing in the
// game listens to OnZombieSight, so the attack does no damage unless something subscribes.
#include <array>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/audio/components/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/nav/components/nav_mesh_agent.hpp"
#include "platform/nav/nav_path.hpp"
#include "platform/physics/components/physics.hpp"
#include "platform/physics/components/sphere_collider.hpp"
#include "zombie/zombie_decision.hpp"

class PlayerController;

class ZombieBehaviourAI : public wm::Component {
  WM_COMPONENT(ZombieBehaviourAI, wm::Component)
 public:
  enum class State : int32_t {
    lookaround = 0,
    patrol = 1,
    chase = 2,
    investigate = 3,
    PatrolToSound = 4,
    MoveToPlayer = 5,
    attackplayer = 6,
  };

  static constexpr int kDamage = 100;
  static constexpr float kSightPeriod = 0.2f;     // seconds between sight checks
  static constexpr float kDamageDelay = 1.0f;     // from entering the attack state to the damage
  static constexpr float kInvestigateAnimSpeed = 1.2f;
  static constexpr float kNoiseArrival = 1.5f;    // a noise this close is searched
  static constexpr float kHiddenArrival = 0.5f;   // the followed spot this close to a hidden player
  static constexpr float kFacePlayerRange = 1.5f;
  static constexpr float kWaypointArrival = 2.0f;
  static constexpr float kNoiseSearchTime = 3.0f;
  static constexpr float kHiddenSearchTime = 4.0f;
  static constexpr float kFaceTargetRate = 5.0f;  // slerp factor per second
  static constexpr int kHitBuffer = 8;            // ray hits looked at per sight or reach test

  // Raised with (the zombie, kDamage) one second after EndGame.
  static inline wm::Signal<ZombieBehaviourAI*, int32_t> OnZombieSight;

  // --- configuration ---
  wm::Ref<wm::Animator> animator;
  float partrolSpeed = 0.3f;
  float RunSpeed = 1;
  float BossListen = 6;  // hearing distance, as a path length
  int32_t targetMask = -1;
  int32_t obstacleMask = -1;
  float viewRadius = 10;
  float viewAngle = 110;  // the whole cone, degrees
  wm::Ref<wm::AudioSource> audioSource;
  // Writes its decisions to the debug log ("Player Move", "Invastigate", "Delay", ...);
  // crowds of zombies turn it off.
  bool logDecisions = true;

  // --- state (set at start or while running) ---
  wm::Ref<wm::GameObject> player;
  wm::Ref<wm::GameObject> TargetPlayer;
  float dist = 0;
  std::vector<wm::Ref<wm::GameObject>> waypoints;
  int32_t waypointInd = 0;
  wm::Ref<wm::NavMeshAgent> navComponent;
  bool playerInSight = false;
  bool isSoundPositonItem = false;
  bool isPlayerWalk = false;
  bool AttackPlayer = false;
  wm::Ref<wm::SphereCollider> col;
  State state = State::patrol;
  bool alive = false;
  wm::Ref<PlayerController> PlayerController_;
  bool isSee = false;

  // Starts the one-second damage routine (called by ZombieAttack on entering its state).
  void EndGame();
  // The closet look-around, once per zombie (called by ZombieOpenDoor).
  void LookAround();
  // Turns toward the agent's steering target.
  void FaceTarget();
  // The six animation bools at once.
  void SetAnim(bool walk, bool run, bool scream, bool attack, bool lookAround, bool stun);

  // The sight and hearing check (every kSightPeriod seconds).
  void CheckSight();
  // Length of the navigation path to `point` (straight distance without a path).
  float PathLength(wm::Vec3 point);

 protected:
  void OnCreated() override;
  void OnPhysicsStep() override;
  // After the physics step: the reach test against a player inside the trigger.
  void OnTriggerStay(wm::Collider& other) override;

 private:
  void Investigate();
  void FollowNoise(wm::Vec3 position, float speed);
  void FollowPlayerSteps(wm::Vec3 position, float speed);
  void Patrol();
  void Attack();
  void StartLookAroundPause(float seconds);
  wm::Routine LookAroundPause(float seconds);
  wm::Routine DealDamageLater();
  void LookAtFlat(wm::Vec3 point);
  wm::Vec3 TargetPosition() const;
  bool Reaches(wm::GameObject& target, wm::Vec3 from, wm::Vec3 to);

  bool m_walk = false, m_run = false, m_attack = false;
  wm::NavPath m_path;
  std::vector<wm::Collider*> m_overlaps;
  std::array<wm::Physics::RaycastHit, kHitBuffer> m_hits{};
};
