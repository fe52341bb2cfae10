/*
 * Runs a scripted scare once its start condition is met. The trigger callbacks filter for the
 * player and pass on to callJumpScare, which the scene can also call directly; that starts the
 * animation, camera shake and rumble at once and schedules the sound for later.
 */
#include "player/jump_scare_trigger.hpp"
#include "ui/comfort_settings.hpp"

#include "audio/audio_manager.hpp"
#include "platform/audio/components/audio.hpp"
#include "platform/physics/components/collider.hpp"

namespace {
// A controller's jolt with the scare.
constexpr float kScareRumble = 0.8f, kScareRumbleSeconds = 0.45f;
}  // namespace

WM_REGISTER_COMPONENT(JumpScareTrigger) {
  r.Field("AnimationObject", &JumpScareTrigger::AnimationObject)
      .Field("JumpscareSound", &JumpScareTrigger::JumpscareSound)
      .Field("jumpscareSoundName", &JumpScareTrigger::jumpscareSoundName)
      .Field("jumpScareAfterTime", &JumpScareTrigger::jumpScareAfterTime)
      .Field("start", &JumpScareTrigger::start)
      .Field("camShake", &JumpScareTrigger::camShake)
      .Field("camShakeDuration", &JumpScareTrigger::camShakeDuration)
      .Field("camShakeMagnitude", &JumpScareTrigger::camShakeMagnitude);
}

wm::Collider* JumpScareTrigger::Volume() const {
  // The object may carry solid colliders as well, so the first one marked as a trigger is taken,
  // and null is returned if there is none.
  for (wm::Collider* c : GetGameObject().GetComponents<wm::Collider>())
    if (c->isTrigger) return c;
  return nullptr;
}

void JumpScareTrigger::OnTriggerEnter(wm::Collider& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  isPlayerEntered = true;
  if (start == StartWhen::Enter) callJumpScare();
}

void JumpScareTrigger::OnTriggerExit(wm::Collider& other) {
  // An exit counts only after an entry was seen.
  if (isPlayerEntered && start == StartWhen::Exit && other.GetGameObject().CompareTag("Player"))
    callJumpScare();
}

void JumpScareTrigger::callJumpScare() {
  if (wm::Animator* animator = AnimationObject.Get()) animator->SetTrigger("play");
  if (start != StartWhen::Event)
    if (wm::Collider* volume = Volume()) volume->SetEnabled(false);
  // With neither a name nor a clip configured, no delayed call is scheduled and the scare is
  // silent.
  if (!jumpscareSoundName.empty() || !JumpscareSound.empty())
    Invoke("PlayScareSound", jumpScareAfterTime, [this] { PlayScareSound(); });
  if (CameraShake* shake = camShake.Get()) StartRoutine(shake->Shake(camShakeDuration, camShakeMagnitude));
  ComfortSettings::Rumble(kScareRumble, kScareRumbleSeconds);
}

void JumpScareTrigger::PlayScareSound() {
  // Read when the sound plays, not when the scare began, so a trigger that moved during the delay
  // sounds from its new place.
  wm::Vec3 here = GetTransform().Position();
  // The clip is only the fallback: when both are set, the sound-table name wins.
  if (jumpscareSoundName.empty()) {
    wm::Audio::PlayClipAtPoint(JumpscareSound, here);
    return;
  }
  // The general play would leave an effect wherever the pool source last sounded.
  Sound* sound = AudioManager::findSound(jumpscareSoundName);
  // A name that is not found in the table takes the positional branch, as an effect does.
  if (sound && sound->soundType == SoundType::Music) AudioManager::PlaySound(jumpscareSoundName, true, true);
  else AudioManager::PlaySound(jumpscareSoundName, here);
}
