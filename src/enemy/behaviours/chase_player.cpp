#include "enemy/behaviours/chase_player.hpp"

#include "audio/audio_manager.hpp"
#include "audio/sound_name_constant.hpp"
#include "enemy/behaviours/boss_turn.hpp"
#include "enemy/behaviours/run_step.hpp"
#include "enemy/chase_music_volume.hpp"
#include "enemy/enemy_base.hpp"

WM_REGISTER_COMPONENT(ChasePlayer) { r.Field("fadeSpeed", &ChasePlayer::fadeSpeed); }

namespace {

wm::AudioSource* ChaseEntrySource() {
  Sound* entry = AudioManager::findSound(SoundNameConstant::BOSS_CHASE);
  return entry ? entry->source.Get() : nullptr;
}

}  // namespace

void ChasePlayer::UpdateBehaviorState(EnemyBase& e) {
  if (isFirst) {
    e.lookAroundCoolDown = e.lookAroundTime;
    isFirst = false;
    if (wm::AudioSource* source = ChaseEntrySource()) source->Stop();
  }
  wm::NavMeshAgent* agent = StartRunning(e);
  if (!agent) return;
  // Turned before the destination is set, so the agent steers from the new facing.
  const bool turned = TurnToward(e.GetTransform(), agent->steeringTarget(), 5 * wm::Time::DeltaTime(), TurnBlend::Linear);
  if (wm::GameObject* target = e.TargetPlayer.Get()) agent->SetDestination(target->GetTransform().Position());
  if (!turned) return;
  // A patrol resumed after the chase heads for a fresh waypoint.
  e.GetNextPointPantrol();
}

void ChasePlayer::ResetBehavior() {
  isFirst = true;
  StartRoutine(RequestMusicAfterChase());
}

wm::Routine ChasePlayer::RequestMusicAfterChase() {
  co_await wm::Seconds{kMusicBackDelay};
  targetVolume = 0;
  // Restarts the house music with a fade-in if something stopped it; nothing while it plays.
  // Before any music has played there is nothing to ask for.
  if (Sound* music = AudioManager::playingMusic) {
    const std::string name = music->name;
    AudioManager::PlaySound(name, true, true);
  }
}

void ChasePlayer::OnFirstFrame() {
  if (wm::AudioSource* source = ChaseEntrySource()) source->Stop();
}

void ChasePlayer::OnFrame() {
  wm::AudioSource* source = ChaseEntrySource();
  if (!source) return;
  if (!source->isPlaying() && targetVolume > 0) source->Play();
  const float volume = source->Volume();
  if (volume != targetVolume)
    source->SetVolume(StepVolumeToward(volume, targetVolume, fadeSpeed * wm::Time::DeltaTime()));
}
