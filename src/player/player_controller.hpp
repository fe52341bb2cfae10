#pragma once
// PlayerController: the first-person player. Each frame it turns the view from the touch
// field (which a captured mouse drags) and a controller's right stick, walks the body from
// the on-screen joystick, the walk keys and a controller's left stick with a constant fall
// step, and casts the interaction ray from the centre of the view, raising what it aims at
// for GameManager's buttons. What the ray finds now is the only thing the use key acts on:
// when it finds nothing, nothing is aimed at. It performs the player's actions (crouch, stand, use, drop, hide in a bed, get
// out), turns the view toward the boss when it attacks and, once the death turn is over,
// hands over to GameManager's death screen. Saved under the key "Player".
//
// The body it sits on (named "PLAYER", tagged "Player") carries a CharacterController; its
// children, by index:
//   0: a pivot whose first child is the camera; the camera's first child is the hold point;
//   1: the chase-target marker the boss follows (tagged "TargetPlayer");
//   2: the drop point.
//
// Other code reaches it through `Instance` (the most recently constructed one).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/player_data.hpp"
#include "platform/anim/timeline.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/components/character_controller.hpp"
#include "platform/physics/components/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/effect_volume.hpp"
#include "platform/ui/widgets.hpp"
#include "player/character_state.hpp"
#include "save/saveable.hpp"

class PlayerController : public wm::Component, public ISaveable {
  WM_COMPONENT(PlayerController, wm::Component)
 public:
  PlayerController();

  static inline wm::Ref<PlayerController> Instance;

  static inline wm::Signal<> OnHideInBed;
  static inline wm::Signal<> OnGetOutBed;
  static inline wm::Signal<> OnSetCrouchstate;
  static inline wm::Signal<> OnSetStandstate;
  // The tag of the aimed-at object, or "" when the ray hits nothing.
  static inline wm::Signal<std::string> OnRaycastItem;
  // The localised name of an aimed-at object that has an ItemName.
  static inline wm::Signal<std::string> OnShowItemName;

  // --- configuration ---
  MovementState movermentState = MovementState::Normal;  // not used
  wm::Asset<PlayerData> playerData;
  float runSpeed = 5;
  float crouchSpeed = 2;
  float baseGravity = 5;  // fall step, m/s
  float normalHeight = 2;
  float camNormalHeight = 0.9f;
  wm::Vec3 normalCenter;
  float crouchHeight = 1.4f;
  float camCrouchHeight = 0.2f;
  wm::Vec3 crouchCenter{0, -0.3f, 0};
  float stateChangeSpeed = 3;  // camera height changes and turning while hidden
  float minRotateCamera = -60, maxRotateCamera = 60;  // pitch limits, degrees
  float smoothTimeRot = 5;
  float interactRange = 2.5f;
  int layerMask = -1;  // layers the interaction ray hits, one bit each
  int lifePoint = 0;   // not used
  float turningSpeed = 10;  // death turn, degrees per second
  float fallingSpeed = 1;   // death fall, m/s
  wm::Ref<wm::EffectVolume> slapPostProcessingVolume;  // the death effect; the camera falls to it
  float slapPostProcessingApplySpeed = 1;
  float waitOnFloorDuration = 1;
  wm::Ref<wm::Timeline> cutsceneSlap;

  // --- state other code reads ---
  CharacterState characterState = CharacterState::Stand;
  wm::Ref<wm::GameObject> itemCarring;
  bool isHiding = false;
  float movermentSpeed = 0;
  float sensitivity = 0.5f;
  bool invertY = false;
  bool headBob = false;  // a setting; off unless the player turns it on
  // A controller's right stick turns the view this many look-field units a second at full
  // tilt (as far as a drag of that length turns it).
  static constexpr float kStickLookRate = 300;

  // --- actions (GameManager's buttons, the keyboard) ---
  void SetPlayerCrouchState();
  // Ignored inside a low wall gap.
  void SetPlayerStandState();
  void HideInBed();
  void GetOutBed();
  void UseItem();
  void DropItem();
  // The use key: gets out of the bed when hiding, hides in an aimed-at bed, or uses what is
  // aimed at when it can be used (the objects the Use button is offered for).
  void UseAimed();

  // The boss attacks: turn the view toward `lookAtPosition`, fall, then the death screen.
  void TurnToAttacker(wm::Vec3 lookAtPosition);

  // --- handlers of other subsystems' signals ---
  void OnUseLifePointProcess();              // GameManager.OnUseLifePoint: revive
  void OnSetSensitivityProcess(float value); // SliderSensitivity.OnSetSensitivity
  void ApplyComfortSettings();               // ComfortSettings.OnChanged: field of view, invert-Y
  void OnTelePortProcess(wm::Vec3 position); // CheatingItem.OnTelePort

  // --- save record "Player" ---
  std::string GetKey() const override { return "Player"; }
  // Drops the carried item first.
  std::optional<SaveRecord> OnSave() override;
  void OnLoad() override;

  wm::CharacterController* Controller() const { return characterController.Get(); }
  wm::Camera* CameraMain() const { return cameraMain.Get(); }
  wm::GameObject* TargetPlayer() const { return targetPlayer.Get(); }
  wm::GameObject* InteractingObject() const { return interactingObject.Get(); }
  bool IsTurningTowardAttacker() const { return isTurningTowardAttacker; }
  // Where the look field has steered the view (yaw, pitch up; degrees): body and camera turn
  // toward it smoothly.
  wm::Vec2 ViewAngles() const { return {yRot, xRot}; }

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void SubscribeExternal();
  void BindButtons();
  void Bind(const wm::Ref<wm::Button>& button, void (PlayerController::*action)());
  void Look(float dt, wm::Vec2 touch);
  void FollowPostureHeight(float dt);
  // Lifts and lowers the camera with the steps while walking (the head-bob setting).
  void Bob(float walked);
  void CastInteractionRay();
  // One frame of the death turn; true when the view has reached the floor.
  bool TurnStep(float dt);

  wm::Ref<wm::Joystick> leftJoyStick;
  wm::Ref<wm::TouchField> touchField;
  wm::Ref<wm::Rigidbody> rigid;  // held, not used
  wm::Ref<wm::CharacterController> characterController;
  wm::Ref<wm::Camera> cameraMain;
  wm::Ref<wm::GameObject> holdItemPoint, dropItemPoint, targetPlayer;
  wm::Ref<wm::GameObject> interactingObject;
  wm::Quat cameraTargetRot, characterTargetRot;
  wm::Vec3 moveDirection;
  wm::Vec3 oldHidePos;
  wm::Quat oldHideRot;
  bool playerDied = false;  // blocks the death turn; nothing sets it
  float yRot = 0, yRotInHide = 0, xRot = 0;
  bool isTurningTowardAttacker = false;
  wm::Vec3 lookAtPosition;
  float waitOnFloorTime = 0;
  float bobPhase = 0, bobOffset = 0;

  wm::Subscriptions m_subs;  // signals and button clicks
};
