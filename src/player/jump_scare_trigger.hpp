#pragma once
// JumpScareTrigger: a trigger volume that plays a scripted scare when the player walks in
// (Enter) or out (Exit), or when the scene calls callJumpScare() (Event, from an animation
// or timeline). A scare sets "play" on the scare's animator, shakes the camera, and, when a
// sound is configured, plays it jumpScareAfterTime seconds of game time later.
//
// Entry and exit scares happen once: the scare switches the volume's trigger collider off,
// and a collider switched off reports nothing more, not even the rest of the same physics
// step (the player's body carries two colliders). Event scares keep the volume and can run
// again.
//
// The sound: `jumpscareSoundName` through the audio manager; a music entry cross-fades in
// and out, an effect plays at the trigger (where the player is). Without a name, the clip
// `JumpscareSound` plays at the trigger.
#include <cstdint>
#include <string>

#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "player/input/camera_shake.hpp"

class JumpScareTrigger : public wm::Component {
  WM_COMPONENT(JumpScareTrigger, wm::Component)
 public:
  enum class StartWhen : int32_t { Enter = 0, Exit = 1, Event = 2 };

  wm::Ref<wm::Animator> AnimationObject;
  std::string JumpscareSound;      // clip in assets/audio/
  std::string jumpscareSoundName;  // sound-table entry, e.g. "JumpScare"
  float jumpScareAfterTime = 0;
  StartWhen start = StartWhen::Enter;
  wm::Ref<CameraShake> camShake;
  float camShakeDuration = 0.5f;
  float camShakeMagnitude = 0.1f;

  // --- state ---
  bool isPlayerEntered = false;

  void callJumpScare();

 protected:
  // After the physics step; only colliders tagged "Player" count.
  void OnTriggerEnter(wm::Collider& other) override;
  void OnTriggerExit(wm::Collider& other) override;

 private:
  // The first trigger collider on this object.
  wm::Collider* Volume() const;
  void PlayScareSound();
};
