/*
 * Mirrors a component's configured fields onto one source of the world's AudioSystem. Before
 * creation the setters only store values; OnCreated then resolves clip and group names and makes
 * the source from them. From then on System() gives the way to the live source, and setters write
 * to both sides. Once the source is gone, System() is null and the calls fall back to the stored
 * fields or do nothing.
 */
#include "platform/audio/components/audio_source.hpp"

#include "platform/audio/audio_log.hpp"
#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"

namespace wm {

// Only configuration is registered. The loaded clip, engine pointer and source id belong to the
// running world and are set in OnCreated.
WM_REGISTER_COMPONENT(AudioSource) {
  r.Field("clip", &AudioSource::clip_).Field("volume", &AudioSource::volume_).Field("pitch", &AudioSource::pitch_);
  r.Field("loop", &AudioSource::loop_).Field("playOnAwake", &AudioSource::playOnAwake_);
  r.Field("spatialBlend", &AudioSource::spatialBlend_).Field("minDistance", &AudioSource::minDistance_);
  r.Field("maxDistance", &AudioSource::maxDistance_).Field("output", &AudioSource::output_);
}

// A set id implies a set engine, since OnCreated assigns `engine_` first. The id also stays empty
// when CreateSource finds no free slot, so the component is then silent but still usable.
AudioSystem* AudioSource::System() const { return id_ ? &engine_->Audio() : nullptr; }

MixerGroupId AudioSource::OutputGroup() const {
  // An empty name means Master and is not worth a warning; an unknown one is logged on each
  // lookup.
  if (output_.empty() || !engine_) return {};
  if (auto group = engine_->Audio().Mixer().FindGroup(output_)) return *group;
  LogAudio(AudioLogLevel::Warning, "AudioSource on '" + GetGameObject().Name() + "': no mixer group '" + output_ +
                                       "', playing through Master");
  return {};
}

AudioSourceDef AudioSource::Def() const {
  AudioSourceDef def;
  def.clip = clipRef_;
  def.volume = volume_;
  def.pitch = pitch_;
  def.loop = loop_;
  def.spatialBlend = spatialBlend_;
  def.position = GetTransform().Position();
  def.output = OutputGroup();
  def.minDistance = minDistance_;
  def.maxDistance = maxDistance_;
  def.enabled = IsActiveAndEnabled();
  return def;
}

void AudioSource::OnCreated() {
  engine_ = &GetWorld().GetSystem<AudioEngineSystem>();
  // A clip handed over directly before creation wins over loading by name.
  if (!clipRef_ && !clip_.empty()) clipRef_ = engine_->Clips().Load(clip_);
  // Def() needs `engine_` to look up the output group, so this cannot come before the engine is
  // fetched.
  id_ = engine_->Audio().CreateSource(Def());
  engine_->AddSource(*this);
}

// Runs the start sound on every enable, not just the first. The source must be enabled before
// Play, which a disabled source ignores, and is moved first so the sound does not begin at an old
// position.
void AudioSource::OnEnabled() {
  if (AudioSystem* audio = System()) {
    audio->SetPosition(id_, GetTransform().Position());
    audio->SetEnabled(id_, true);
    if (playOnAwake_) audio->Play(id_);
  }
}

void AudioSource::OnDisabled() {
  if (AudioSystem* audio = System()) audio->SetEnabled(id_, false);
}

void AudioSource::OnDestroyed() {
  if (AudioSystem* audio = System()) audio->DestroySource(id_);
  // With the id cleared, System() returns null and later calls on this component have no source to
  // reach.
  id_ = {};
}

void AudioSource::FollowObject() {
  if (AudioSystem* audio = System()) audio->SetPosition(id_, GetTransform().Position());
}

void AudioSource::SetClip(std::string_view clipName) {
  clip_ = std::string(clipName);
  if (engine_) {
    SetClip(clip_.empty() ? nullptr : engine_->Clips().Load(clip_));
  } else {
    clipRef_ = nullptr;  // resolved at creation
  }
}

void AudioSource::SetClip(ClipRef clip) {
  clipRef_ = std::move(clip);
  // A null clip leaves the name alone, so ClipName() still tells which name failed to load.
  if (clipRef_) clip_ = clipRef_->Name();
  if (AudioSystem* audio = System()) audio->SetClip(id_, clipRef_);
}

void AudioSource::SetVolume(float volume) {
  volume_ = volume;
  if (AudioSystem* audio = System()) {
    audio->SetVolume(id_, volume);
    // Reads back what the system accepted: SetVolume(1.5) sends 1.5, the source clamps it to 1,
    // and `volume_` becomes 1. Pitch and spatial blend are read back in the same way.
    volume_ = audio->Volume(id_);
  }
}

float AudioSource::Volume() const {
  if (AudioSystem* audio = System()) return audio->Volume(id_);
  return volume_;
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  if (AudioSystem* audio = System()) {
    audio->SetPitch(id_, pitch);
    pitch_ = audio->Pitch(id_);
  }
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (AudioSystem* audio = System()) audio->SetLoop(id_, loop);
}

void AudioSource::SetSpatialBlend(float blend) {
  spatialBlend_ = blend;
  if (AudioSystem* audio = System()) {
    audio->SetSpatialBlend(id_, blend);
    spatialBlend_ = audio->SpatialBlend(id_);
  }
}

void AudioSource::SetDistanceRange(float minDistance, float maxDistance) {
  minDistance_ = minDistance;
  maxDistance_ = maxDistance;
  if (AudioSystem* audio = System()) audio->SetDistanceRange(id_, minDistance, maxDistance);
}

void AudioSource::SetOutput(std::string_view groupName) {
  output_ = std::string(groupName);
  if (AudioSystem* audio = System()) audio->SetOutput(id_, OutputGroup());
}

void AudioSource::CopySettingsFrom(const AudioSource& other) {
  SetOutput(other.output_);
  SetSpatialBlend(other.spatialBlend_);
  SetDistanceRange(other.minDistance_, other.maxDistance_);
  SetPitch(other.pitch_);
  // Takes the live volume, because a fade changes the source without touching `volume_`.
  SetVolume(other.Volume());
  SetLoop(other.loop_);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) return;
  if (AudioSystem* audio = System()) {
    // The per-frame update may not have run since the object moved, so the position is refreshed
    // before the sound starts.
    audio->SetPosition(id_, GetTransform().Position());
    audio->Play(id_);
  }
}

void AudioSource::Stop() {
  if (AudioSystem* audio = System()) audio->Stop(id_);
}

void AudioSource::Pause() {
  if (AudioSystem* audio = System()) audio->Pause(id_);
}

void AudioSource::UnPause() {
  if (AudioSystem* audio = System()) audio->UnPause(id_);
}

bool AudioSource::isPlaying() const {
  AudioSystem* audio = System();
  return audio && audio->IsPlaying(id_);
}

bool AudioSource::IsPaused() const {
  AudioSystem* audio = System();
  return audio && audio->IsPaused(id_);
}

float AudioSource::Time() const {
  AudioSystem* audio = System();
  return audio ? audio->Time(id_) : 0.0f;
}

void AudioSource::PlayOneShot(const ClipRef& clip, float volumeScale) {
  if (!IsActiveAndEnabled()) return;
  if (AudioSystem* audio = System()) {
    audio->SetPosition(id_, GetTransform().Position());
    audio->PlayOneShot(id_, clip, volumeScale);
  }
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
  // The clip is loaded before the enabled check in the other overload, so a disabled component
  // still brings it into the cache.
  if (engine_) PlayOneShot(engine_->Clips().Load(clipName), volumeScale);
}

}  // namespace wm
