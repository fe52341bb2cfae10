/*
 * Turns movement of the body into step sounds: the first frame records a starting position, then
 * each late frame must pass a distance gate and a time gate before a sound plays.
 */
#include "player/input/foot_steps_controller.hpp"

#include "audio/audio_manager.hpp"
#include "audio/sound_name_constant.hpp"

WM_REGISTER_COMPONENT(FootStepsController) {
  r.Field("defaultFootsteps", &FootStepsController::defaultFootsteps)
      .Field("waterFootsteps", &FootStepsController::waterFootsteps)
      .Field("timeStep", &FootStepsController::timeStep)
      .Field("characterController", &FootStepsController::characterController)
      .Field("errorVariation", &FootStepsController::errorVariation);
}

namespace {
constexpr float kMinPitch = 0.4f, kMaxPitch = 1.0f;
}  // namespace

void FootStepsController::OnFirstFrame() {
  playerRigid = GetGameObject().GetComponent<wm::Rigidbody>();
  playerAudioSource = GetGameObject().GetComponent<wm::AudioSource>();
  oldPlayerPosition = GetTransform().Position();
}

void FootStepsController::OnLateFrame() {
  wm::Vec3 position = GetTransform().Position();
  // Both sides are squared, so no root is needed. A move at or under the limit returns without
  // touching oldPlayerPosition, which lets slow movement add up over several frames until it
  // counts.
  if ((position - oldPlayerPosition).SqrLength() <= errorVariation) return;
  oldPlayerPosition = position;
  double now = wm::Time::GameTime();
  if (now - startTime <= timeStep) return;
  AudioManager::PlaySound(SoundNameConstant::PLAYER_FOOTSTEP, playerAudioSource.Get(),
                          wm::Random::Range(kMinPitch, kMaxPitch));
  startTime = now;
}
