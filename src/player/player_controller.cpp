/*
 * Drives the player's body and camera: each frame it reads look and walk input, moves the capsule
 * and casts a ray from the screen centre. The ray leaves its result in interactingObject, which
 * the use and hide actions read later. Hiding swaps walking for turning in place, and the death
 * turn replaces the whole frame until the dead screen is shown. Settings, buttons and revival
 * arrive as signals, subscribed at creation and withdrawn at destruction.
 */
#include "player/player_controller.hpp"

#include <array>
#include <stdexcept>

#include "audio/audio_manager.hpp"
#include "core/game_manager.hpp"
#include "enemy/enemy_base.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "platform/physics/components/collider.hpp"
#include "platform/physics/components/physics.hpp"
#include "platform/app/action_map.hpp"
#include "platform/app/input.hpp"
#include "player/drop_place.hpp"
#include "player/input/player_actions.hpp"
#include "player/item_name.hpp"
#include "player/wall_break.hpp"
#include "tester/cheating_item.hpp"
#include "quests/quest_manager.hpp"
#include "save/save_record_source.hpp"
#include "ui/comfort_settings.hpp"
#include "ui/control_prefs.hpp"
#include "ui/slider_sensitivity.hpp"
#include "world/items/i_drop.hpp"
#include "world/items/i_use.hpp"

WM_REGISTER_COMPONENT(PlayerController) {
  r.Field("movermentState", &PlayerController::movermentState).Field("playerData", &PlayerController::playerData);
  r.Field("runSpeed", &PlayerController::runSpeed).Field("crouchSpeed", &PlayerController::crouchSpeed);
  r.Field("baseGravity", &PlayerController::baseGravity);
  r.Field("normalHeight", &PlayerController::normalHeight).Field("camNormalHeight", &PlayerController::camNormalHeight);
  r.Field("normalCenter", &PlayerController::normalCenter);
  r.Field("crouchHeight", &PlayerController::crouchHeight).Field("camCrouchHeight", &PlayerController::camCrouchHeight);
  r.Field("crouchCenter", &PlayerController::crouchCenter);
  r.Field("stateChangeSpeed", &PlayerController::stateChangeSpeed);
  r.Field("minRotateCamera", &PlayerController::minRotateCamera).Field("maxRotateCamera", &PlayerController::maxRotateCamera);
  r.Field("smoothTimeRot", &PlayerController::smoothTimeRot);
  r.Field("interactRange", &PlayerController::interactRange).Field("layerMask", &PlayerController::layerMask);
  r.Field("lifePoint", &PlayerController::lifePoint);
  r.Field("turningSpeed", &PlayerController::turningSpeed).Field("fallingSpeed", &PlayerController::fallingSpeed);
  r.Field("slapPostProcessingVolume", &PlayerController::slapPostProcessingVolume);
  r.Field("slapPostProcessingApplySpeed", &PlayerController::slapPostProcessingApplySpeed);
  r.Field("waitOnFloorDuration", &PlayerController::waitOnFloorDuration);
  r.Field("cutsceneSlap", &PlayerController::cutsceneSlap);
}

namespace {

using wm::Quat;
using wm::Vec3;

// The death turn counts as facing the attacker within this angle, and as lying on the
// floor within this squared distance of the effect volume.
constexpr float kFacedDegrees = 1.0f;
// Squared, so the real distance is about 0.032 units.
constexpr float kOnFloorSqrDistance = 0.001f;
constexpr float kDefaultSensitivity = 0.5f;
// A controller's rumble when the boss spots the player, and when it strikes.
constexpr float kSpottedRumble = 0.5f, kSpottedRumbleSeconds = 0.35f;
constexpr float kKillRumble = 1.0f, kKillRumbleSeconds = 0.9f;
// Head bob (a setting): the camera's rise and fall per step, and steps per metre walked.
constexpr float kBobHeight = 0.035f, kBobStepsPerMetre = 0.9f;

}  // namespace

// The most recently constructed controller is the one Instance points at.
PlayerController::PlayerController() { Instance = this; }

// ---------------------------------------------------------------------------
// Creation, destruction

void PlayerController::OnCreated() {
  wm::GameObject& body = GetGameObject();
  characterController = body.GetComponent<wm::CharacterController>();
  rigid = body.GetComponent<wm::Rigidbody>();
  // Parts are found by child order, not by name: child 0 holds the camera pivot, child 1 the
  // marker the boss heads for, child 2 the drop point, and the camera's own first child is the
  // hold point. Reordering them in the scene breaks these links.
  wm::GameObject* pivot = body.Child(0);
  wm::GameObject* cameraObject = pivot ? pivot->Child(0) : nullptr;
  cameraMain = cameraObject ? cameraObject->GetComponent<wm::Camera>() : nullptr;
  if (!characterController.Get()) wm::Log::Error("PlayerController '{}': no CharacterController on the body", body.Path());
  if (!cameraMain.Get()) wm::Log::Error("PlayerController '{}': no Camera at child 0 of child 0", body.Path());

  // The GameManager has to exist by now: the stick and touch field are copied only here, and
  // BindButtons also runs just once. Without it, OnFrame takes both inputs as zero.
  if (GameManager* gm = GameManager::_instance.Get()) {
    leftJoyStick = gm->leftJoyStick;
    touchField = gm->touchField;
  }
  if (cameraObject) cameraTargetRot = cameraObject->GetTransform().LocalRotation();
  characterTargetRot = GetTransform().LocalRotation();
  holdItemPoint = cameraObject ? cameraObject->Child(0) : nullptr;
  targetPlayer = body.Child(1);
  dropItemPoint = body.Child(2);

  // Speeds from the data asset replace the component's own fields, which count only when no asset
  // is set.
  if (const PlayerData* data = playerData.Get()) {
    runSpeed = data->StandSpeed;
    crouchSpeed = data->CrouchSpeed;
  }
  movermentSpeed = runSpeed;
  isHiding = false;
  itemCarring = nullptr;
  playerDied = false;
  // Starts from the heading placed in the scene; from zero, the first Look would swing the body
  // round.
  yRot = GetTransform().LocalEulerAngles().y;

  sensitivity = Prefs::Exist(PlayerPrefsKey::Sensitivity) ? Prefs::GetFloat(PlayerPrefsKey::Sensitivity)
                                                          : kDefaultSensitivity;
  // Writing the value back makes the preference exist from the first run on, default included.
  Prefs::SetFloat(PlayerPrefsKey::Sensitivity, sensitivity);
  // Needs cameraMain, found above, to set the field of view.
  ApplyComfortSettings();

  SubscribeExternal();
  BindButtons();
}

// The signals this component listens to. The owners of the commented ones are other
// subsystems; each is connected here, to the handler beside it, when its class exists.
//   GameManager::OnUseLifePoint         → OnUseLifePointProcess (connected)
//   SliderSensitivity::OnSetSensitivity → OnSetSensitivityProcess (connected)
//   ComfortSettings::OnChanged          → ApplyComfortSettings (connected)
//   CheatingItem::OnTelePort            → OnTelePortProcess (connected)
// All are withdrawn in OnDestroyed (m_subs).
void PlayerController::SubscribeExternal() {
  m_subs.Add(SliderSensitivity::OnSetSensitivity, [this](float value) { OnSetSensitivityProcess(value); });
  m_subs.Add(ComfortSettings::OnChanged, [this] { ApplyComfortSettings(); });
  m_subs.Add(EnemyBase::OnStartChase, [] { ComfortSettings::Rumble(kSpottedRumble, kSpottedRumbleSeconds); });
  m_subs.Add(GameManager::OnUseLifePoint, [this] { OnUseLifePointProcess(); });
  m_subs.Add(CheatingItem::OnTelePort, [this](Vec3 position) { OnTelePortProcess(position); });
}

void PlayerController::BindButtons() {
  GameManager* gm = GameManager::_instance.Get();
  if (!gm) return;
  Bind(gm->crouchBtn, &PlayerController::SetPlayerCrouchState);
  Bind(gm->standBtn, &PlayerController::SetPlayerStandState);
  Bind(gm->hideBtn, &PlayerController::HideInBed);
  Bind(gm->getoutBtn, &PlayerController::GetOutBed);
  Bind(gm->useBtn, &PlayerController::UseItem);
  Bind(gm->dropBtn, &PlayerController::DropItem);
}

void PlayerController::Bind(const wm::Ref<wm::Button>& button, void (PlayerController::*action)()) {
  // A button missing from the UI is skipped. Going through m_subs ties the click handler to this
  // component's life.
  if (wm::Button* b = button.Get()) m_subs.Add(b->onClick, [this, action] { (this->*action)(); });
}

void PlayerController::OnDestroyed() {
  // The handlers capture this, so they must be gone before the object is, or a later signal would
  // call into freed memory.
  m_subs.Reset();
}

// ---------------------------------------------------------------------------
// The frame

void PlayerController::OnFrame() {
  const float dt = wm::Time::DeltaTime();

  if (isTurningTowardAttacker) {
    // TurnStep goes on running during the wait, but the countdown moves only on frames where it
    // reports the turn finished. With a wait of zero the dead screen comes on that same frame.
    if (TurnStep(dt)) {
      if (waitOnFloorTime > 0) waitOnFloorTime -= dt;
      if (waitOnFloorTime <= 0) {
        isTurningTowardAttacker = false;
        if (GameManager* gm = GameManager::_instance.Get()) gm->ShowDeadUI();
      }
    }
    // Look, walking and the ray all stop during the turn, so interactingObject keeps its last
    // value.
    return;
  }

  const wm::TouchField* touch = touchField.Get();
  wm::Vec2 look = touch ? touch->TouchDist() : wm::Vec2{};
  // A stick reports a held deflection, not a distance moved, so it is scaled by the frame time to
  // turn equally fast at any frame rate.
  look = look + wm::Input::Stick(wm::PadStick::Right) * (kStickLookRate * wm::Time::DeltaTime());
  // Inverted after touch and stick are summed, so the setting covers both.
  if (invertY) look.y = -look.y;
  wm::Transform& body = GetTransform();

  if (isHiding) {
    // The body turns in place; its controller is off, so nothing walks or falls (and no
    // fall step piles up for the moment it comes out).
    yRotInHide += look.x * sensitivity;
    // Kept in step with yRotInHide so that Look continues from the present heading after the
    // player gets out.
    yRot += look.x * sensitivity;
    body.SetLocalRotation(wm::Slerp(body.LocalRotation(), Quat::Euler(0, yRotInHide, 0), dt * stateChangeSpeed));
  } else {
    Look(dt, look);
    FollowPostureHeight(dt);
    // The on-screen stick, the walk keys and a controller's stick add up, to at most full speed.
    const wm::Joystick* stick = leftJoyStick.Get();
    const wm::ActionMap& keys = PlayerActions::Install(GetWorld());
    const wm::Vec2 pad = wm::Input::Stick(wm::PadStick::Left);
    Vec3 input = stick ? Vec3{stick->Horizontal(), 0, stick->Vertical()} : Vec3{};
    // Held gives 0 or 1, so opposite keys pressed together cancel out.
    input.x += pad.x + float(keys.Held(PlayerActions::MoveRight)) - float(keys.Held(PlayerActions::MoveLeft));
    input.z += pad.y + float(keys.Held(PlayerActions::MoveForward)) - float(keys.Held(PlayerActions::MoveBack));
    // Forward and right together give (1, 0, 1) with length 1.41; scaling makes that 0.71 on each
    // axis, so diagonals are no faster. Shorter input is left alone, which keeps slow stick
    // walking.
    if (float length = input.Length(); length > 1) input = input * (1 / length);
    // Turned from body space to world space and made a distance for this frame: at speed 3 and a
    // frame of 0.02 s, full input moves 0.06.
    moveDirection = body.TransformDirection(input) * (movermentSpeed * dt);
    // A constant fall step, not an accelerating fall: on the floor it only presses down.
    moveDirection.y -= baseGravity * dt;
    if (wm::CharacterController* cc = characterController.Get()) cc->Move(moveDirection);
    // Only the horizontal part counts, as the fall step is there even when the player stands
    // still.
    Bob(std::sqrt(moveDirection.x * moveDirection.x + moveDirection.z * moveDirection.z));
  }

  // Also runs while hiding, so the aimed object and its name stay current in bed.
  CastInteractionRay();
}

// Input changes the wanted angles at once, and the transforms then ease toward them. Heading goes
// to the body and pitch to the camera, so walking direction never tilts with the view.
void PlayerController::Look(float dt, wm::Vec2 touch) {
  yRot += touch.x * sensitivity;
  // The two limits may be set in either order in the scene; std::clamp is undefined when low
  // exceeds high.
  float low = std::min(minRotateCamera, maxRotateCamera), high = std::max(minRotateCamera, maxRotateCamera);
  xRot = std::clamp(xRot + touch.y * sensitivity, low, high);
  characterTargetRot = Quat::Euler(0, yRot, 0);
  cameraTargetRot = Quat::Euler(-xRot, 0, 0);
  wm::Transform& body = GetTransform();
  body.SetLocalRotation(wm::Slerp(body.LocalRotation(), characterTargetRot, smoothTimeRot * dt));
  if (wm::Camera* cam = cameraMain.Get()) {
    wm::Transform& ct = cam->GetTransform();
    ct.SetLocalRotation(wm::Slerp(ct.LocalRotation(), cameraTargetRot, smoothTimeRot * dt));
  }
}

// Setting a posture changes the capsule at once; the camera catches up here over several frames.
// With the camera at 0.8, a target of 1.6 and a blend of 0.1, one step gives 0.88.
void PlayerController::FollowPostureHeight(float dt) {
  wm::Camera* cam = cameraMain.Get();
  if (!cam) return;
  wm::Transform& ct = cam->GetTransform();
  float height = ct.LocalPosition().y;
  std::optional<float> target;
  // Each test looks one way only: standing can raise the camera and crouching can lower it, never
  // the reverse. OnUseLifePointProcess has to allow for this.
  if (characterState == CharacterState::Stand && height < camNormalHeight) target = camNormalHeight;
  else if (characterState == CharacterState::Crouch && height > camCrouchHeight) target = camCrouchHeight;
  if (target) ct.SetLocalPosition({0, wm::LerpF(height, *target, dt * stateChangeSpeed), 0});
}

// The distance passed in is the step that was asked for, so walking against a wall still bobs.
void PlayerController::Bob(float walked) {
  wm::Camera* cam = cameraMain.Get();
  if (!cam) return;
  float offset = 0;
  if (headBob && walked > 0) {
    // The phase advances with distance, not time: one full rise and fall takes 1 / 0.9, about 1.11
    // metres. Wrapping at a full circle keeps the number small on long walks.
    bobPhase = std::fmod(bobPhase + walked * kBobStepsPerMetre * 6.2831853f, 6.2831853f);
    offset = std::sin(bobPhase) * kBobHeight;
  } else {
    // Standing still or switching the setting off makes the offset zero, and the code below then
    // takes the last bob back out.
    bobPhase = 0;
  }
  if (offset == bobOffset) return;
  wm::Transform& ct = cam->GetTransform();
  Vec3 p = ct.LocalPosition();
  // Adds only the change since last frame, so the posture height underneath survives: from 0.020
  // to 0.035 the camera rises by 0.015.
  p.y += offset - bobOffset;
  ct.SetLocalPosition(p);
  bobOffset = offset;
}

void PlayerController::CastInteractionRay() {
  try {
    wm::Camera* cam = cameraMain.Get();
    if (!cam) return;
    wm::Ray ray = cam->ViewportPointToRay({0.5f, 0.5f});
    // The view starts inside the player's own capsule, which the ray would otherwise find
    // (and so would a carried item): the nearest hit outside the player counts.
    std::array<wm::Physics::RaycastHit, 4> hits;
    const int count = wm::Physics::RaycastAll(ray.origin, ray.direction, interactRange,
                                              static_cast<wm::LayerMask>(layerMask), hits);
    const wm::GameObject& body = GetGameObject();
    wm::GameObject* aimed = nullptr;
    for (int i = 0; i < count && !aimed; ++i) {
      wm::GameObject& o = hits[i].collider->GetGameObject();
      // Skips the body and anything parented under it. The first hit that passes is taken, which
      // relies on the hits coming nearest first.
      if (&o != &body && !o.IsDescendantOf(body)) aimed = &o;
    }
    if (!aimed) {
      interactingObject = nullptr;
      // An empty tag tells listeners that nothing is aimed at, so a prompt from the last object
      // can go.
      OnRaycastItem.Raise("");
      return;
    }
    wm::GameObject& object = *aimed;
    interactingObject = &object;
    // In bed the tag is held back, though the object itself is still recorded.
    if (!isHiding) OnRaycastItem.Raise(object.Tag());
    if (const ItemName* name = object.GetComponent<ItemName>()) OnShowItemName.Raise(name->LocalisedName());
  } catch (const std::exception& e) {
    wm::Log::Error("PlayerController: interaction ray: {}", e.what());
  }
}

// ---------------------------------------------------------------------------
// Actions

void PlayerController::SetPlayerCrouchState() {
  // Height and centre change as a pair: a capsule shortened by 1 around an unmoved centre would
  // lift its bottom by 0.5.
  if (wm::CharacterController* cc = characterController.Get()) {
    cc->SetHeight(crouchHeight);
    cc->SetCenter(crouchCenter);
  }
  movermentSpeed = crouchSpeed;
  // Raised before characterState changes, so a listener that reads the state during the signal
  // still sees the old posture. Standing up does the same.
  OnSetCrouchstate.Raise();
  characterState = CharacterState::Crouch;
}

void PlayerController::SetPlayerStandState() {
  // A refusal changes nothing and raises no signal; callers can tell only by reading
  // characterState.
  if (WallBreak::IsInWallBreak()) return;
  if (wm::CharacterController* cc = characterController.Get()) {
    cc->SetHeight(normalHeight);
    cc->SetCenter(normalCenter);
  }
  movermentSpeed = runSpeed;
  OnSetStandstate.Raise();
  characterState = CharacterState::Stand;
}

void PlayerController::UseItem() {
  wm::GameObject* target = interactingObject.Get();
  try {
    // Searches upward from the hit object, so a collider on a child part still reaches the IUse on
    // its parent. Aiming at nothing, or at something without one, ends in the catch below as a
    // logged error.
    IUse* use = target ? target->GetComponentInParent<IUse>() : nullptr;
    if (!use) throw std::runtime_error(target ? "'" + target->Path() + "' has nothing to use" : "nothing aimed at");
    wm::GameObject* hold = holdItemPoint.Get();
    // Whatever Use returns becomes the carried item, so an implementation that leaves the hands as
    // they were must return the item it was given. If it throws, the assignment never happens and
    // the old item stays.
    itemCarring = use->Use(itemCarring.Get(), hold ? &hold->GetTransform() : nullptr, &GetTransform());
  } catch (const std::exception& e) {
    wm::Log::Error("PlayerController: use: {}", e.what());
  }
  // After the use, so a use that solves the object's quest activates nothing.
  if (target) QuestManager::ActivateOnUse(*target);
}

void PlayerController::UseAimed() {
  // Checked before the aim, because in bed the key means getting out whatever the ray finds.
  if (isHiding) return GetOutBed();
  wm::GameObject* aimed = interactingObject.Get();
  if (!aimed) return;
  if (aimed->CompareTag("Bed")) return HideInBed();
  // Other tags are ignored here, so pressing the key at a plain wall does not log an error through
  // UseItem.
  if (aimed->CompareTag("Door") || aimed->CompareTag("Closet") || aimed->CompareTag("Interact") || aimed->CompareTag("Item"))
    UseItem();
}

void PlayerController::DropItem() {
  wm::GameObject* item = itemCarring.Get();
  if (!item || isHiding) return;
  try {
    IDrop* drop = item->GetComponent<IDrop>();
    if (!drop) throw std::runtime_error("'" + item->Path() + "' cannot be dropped");
    wm::GameObject* point = dropItemPoint.Get();
    if (point) {
      // Let go where the way from the body is clear, never beyond a wall the body touches:
      // the drop point is moved there for the drop and put back.
      wm::Transform& at = point->GetTransform();
      const Vec3 local = at.LocalPosition(), wanted = at.Position(), body = GetTransform().Position();
      // The start is the body's position raised or lowered to the drop point's height, so the path
      // checked is level.
      at.SetPosition(DropPlace(GetGameObject(), *item, {body.x, wanted.y, body.z}, wanted, DropRoom(*item)));
      drop->Drop(&at);
      at.SetLocalPosition(local);
    } else {
      drop->Drop(nullptr);
    }
  } catch (const std::exception& e) {
    wm::Log::Error("PlayerController: drop: {}", e.what());
  }
  // Carrying ends here even when the drop threw and was logged.
  itemCarring = nullptr;
}

void PlayerController::HideInBed() {
  // A crouched player has to stand up first, and a second call while hidden would overwrite
  // oldHidePos with the place in bed.
  if (characterState == CharacterState::Crouch || isHiding) return;
  wm::GameObject* bed = interactingObject.Get();
  if (!bed || !bed->CompareTag("Bed")) return;
  wm::GameObject* hidePoint = bed->Child(0);
  if (!hidePoint) {
    wm::Log::Error("PlayerController: bed '{}' has no hide point (its first child)", bed->Path());
    return;
  }

  isHiding = true;
  // Switched off before the body is moved, so the capsule cannot collide with the bed; it stays
  // off until GetOutBed.
  if (wm::CharacterController* cc = characterController.Get()) cc->SetEnabled(false);
  wm::Transform& body = GetTransform();
  oldHidePos = body.Position();
  oldHideRot = body.LocalRotation();

  Vec3 hide = hidePoint->GetTransform().Position();
  wm::Camera* cam = cameraMain.Get();
  float cameraY = cam ? cam->GetTransform().Position().y : body.Position().y;
  // The body goes as far below the hide point as the camera was above it: camera at 1.6 and hide
  // point at 0.4 put the body at -0.8.
  body.SetPosition(hide - Vec3{0, cameraY - hide.y, 0});

  Vec3 euler = body.LocalEulerAngles();
  euler.y += 180;
  body.SetLocalEulerAngles(euler);
  characterTargetRot = body.LocalRotation();
  // The half turn must reach the stored headings too, or the next frame's easing would rotate the
  // body back.
  yRotInHide = yRot = body.LocalEulerAngles().y;

  // The boss keeps heading for where the body stood.
  if (wm::GameObject* marker = targetPlayer.Get()) {
    // The marker has moved along with the body, so the height between them still holds and can be
    // applied to the old position.
    float below = body.Position().y - marker->GetTransform().Position().y;
    marker->SetParent(nullptr, true);
    marker->GetTransform().SetPosition(oldHidePos - Vec3{0, below, 0});
  }
  // Look does not run in bed, so from here the camera turns only with the body. xRot is kept, and
  // the earlier pitch returns once the player is out.
  if (cam) cam->GetTransform().SetRotation(Quat::Identity());
  OnHideInBed.Raise();
}

void PlayerController::GetOutBed() {
  if (!isHiding) return;  // oldHidePos would be stale
  isHiding = false;
  // The body returns to oldHidePos, where the marker was left, before the marker becomes its child
  // again. The controller comes on last, once the body is clear of the bed.
  GetTransform().SetPosition(oldHidePos);
  if (wm::GameObject* marker = targetPlayer.Get()) marker->SetParent(&GetGameObject(), true);
  if (wm::CharacterController* cc = characterController.Get()) cc->SetEnabled(true);
  OnGetOutBed.Raise();
}

// ---------------------------------------------------------------------------
// Death turn and revive

void PlayerController::TurnToAttacker(Vec3 attackerHead) {
  // The first attacker wins: later calls during the turn change neither the target nor the wait.
  // Without a camera there is nothing to turn, and no death turn starts.
  if (playerDied || isTurningTowardAttacker || !cameraMain.Get()) return;
  if (wm::Timeline* cutscene = cutsceneSlap.Get()) {
    AudioManager::StopAllMusic();
    cutscene->GetGameObject().SetActive(true);
    cutscene->Play();
  }
  lookAtPosition = attackerHead;
  isTurningTowardAttacker = true;
  ComfortSettings::Rumble(kKillRumble, kKillRumbleSeconds);
  waitOnFloorTime = waitOnFloorDuration;
}

// One frame of the death turn, true once it is complete. The camera first rotates toward the
// attacker at a fixed rate, then drops toward the effect volume, which marks the floor.
bool PlayerController::TurnStep(float dt) {
  wm::Camera* cam = cameraMain.Get();
  if (!cam) return true;
  wm::Transform& ct = cam->GetTransform();
  Quat before = ct.Rotation();
  Quat target = Quat::LookRotation(lookAtPosition - ct.Position());
  Quat turned = wm::RotateTowards(before, target, turningSpeed * dt);
  // Measured before this frame's rotation. A frame that starts 2 degrees off may finish the turn
  // yet still returns false; the fall begins on the next one.
  float angle = wm::AngleBetween(before, target);

  wm::EffectVolume* volume = slapPostProcessingVolume.Get();
  Vec3 position = ct.Position();
  // The target direction is worked out again as the camera drops, so if the angle grows past the
  // limit the fall pauses until the turn catches up.
  if (angle <= kFacedDegrees && volume)
    position = wm::MoveTowards(position, volume->GetTransform().Position(), fallingSpeed * dt);
  ct.SetPositionAndRotation(position, turned);
  // The effect builds from the first frame of the turn, not just during the fall; reviving sets it
  // back to zero.
  if (volume) volume->weight += dt * slapPostProcessingApplySpeed;

  if (angle > kFacedDegrees) return false;
  // Without a volume there is no floor to fall to: facing the attacker is the end.
  return !volume || (ct.Position() - volume->GetTransform().Position()).SqrLength() < kOnFloorSqrDistance;
}

void PlayerController::OnUseLifePointProcess() {
  playerDied = false;
  movermentSpeed = playerData ? playerData->StandSpeed : runSpeed;
  if (wm::EffectVolume* volume = slapPostProcessingVolume.Get()) volume->weight = 0;
  // The fall leaves the camera near the floor. FollowPostureHeight lifts a standing player's
  // camera again but only ever lowers a crouched one, so the crouched height is set directly.
  if (characterState == CharacterState::Crouch) {
    if (wm::Camera* cam = cameraMain.Get()) {
      Vec3 p = cam->GetTransform().LocalPosition();
      p.y = camCrouchHeight;
      cam->GetTransform().SetLocalPosition(p);
    }
  }
}

void PlayerController::OnSetSensitivityProcess(float value) { sensitivity = value; }

// Runs at creation and again on each settings change, so new values take hold without reloading
// the scene. Inversion and head bob are off until the player has stored a choice.
void PlayerController::ApplyComfortSettings() {
  invertY = Prefs::IntToBool(Prefs::GetInt(ControlPrefs::InvertY, 0));
  headBob = Prefs::IntToBool(Prefs::GetInt(ControlPrefs::HeadBob, 0));
  if (wm::Camera* cam = cameraMain.Get())
    cam->fieldOfView = Prefs::GetFloatIn(ControlPrefs::FieldOfView, ControlPrefs::kDefaultFieldOfView,
                                         ControlPrefs::kMinFieldOfView, ControlPrefs::kMaxFieldOfView);
}

void PlayerController::OnTelePortProcess(Vec3 position) {
  wm::CharacterController* cc = characterController.Get();
  // A hidden player stays hidden: the controller comes back only if it was on.
  bool wasEnabled = cc && cc->Enabled();
  // An active controller could resist or undo a position written straight to the transform, so it
  // is off for the jump.
  if (cc) cc->SetEnabled(false);
  GetTransform().SetPosition(position);
  if (cc) cc->SetEnabled(wasEnabled);
}

// ---------------------------------------------------------------------------
// Save record

std::optional<SaveRecord> PlayerController::OnSave() {
  // The carried item is put down first, because the record has no field for it. In bed DropItem
  // does nothing.
  DropItem();
  wm::CharacterController* cc = characterController.Get();
  wm::Camera* cam = cameraMain.Get();
  SaveRecord record;
  record.Set("position", GetTransform().LocalPosition());
  record.Set("state", static_cast<int32_t>(characterState));
  record.Set("characterController", cc ? cc->Enabled() : false);
  record.Set("isHiding", isHiding);
  // Needed after loading in bed: GetOutBed sends the body back to this position.
  record.Set("oldHidePos", oldHidePos);
  record.Set("cameraLocalPosition", cam ? cam->GetTransform().LocalPosition() : Vec3{});
  return record;
}

void PlayerController::OnLoad() {
  auto record = ISaveRecordSource::Fetch(GetKey());
  // With no record the player stays as the scene placed it; single missing fields fall back one by
  // one below.
  if (!record) return;
  wm::Transform& body = GetTransform();
  Vec3 position = record->GetVec3("position").value_or(body.LocalPosition());
  if (wm::CharacterController* cc = characterController.Get())
    cc->SetEnabled(record->GetBool("characterController").value_or(true));
  isHiding = record->GetBool("isHiding").value_or(false);
  // Hiding is rebuilt from the record instead of through HideInBed, which needs an aimed-at bed
  // and would replace oldHidePos with the current position.
  if (isHiding) {
    oldHidePos = record->GetVec3("oldHidePos").value_or(position);
    if (wm::Camera* cam = cameraMain.Get())
      cam->GetTransform().SetLocalPosition(record->GetVec3("cameraLocalPosition").value_or(Vec3{0, camNormalHeight, 0}));
    // Listeners get the same signal as for a real hide, so they end up in the matching state.
    OnHideInBed.Raise();
  }
  body.SetLocalPosition(position);
  // Goes through the normal action so that capsule, speed and listeners all agree. Any other
  // stored state leaves the posture as it is.
  if (record->GetInt("state").value_or(0) == static_cast<int32_t>(CharacterState::Crouch)) SetPlayerCrouchState();
}
