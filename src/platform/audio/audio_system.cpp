/*
 * Plays sounds through a fixed set of backend voices: each source slot keeps one of its own, and a
 * separate pool lends voices to one-shots. Changes to volume, pitch, placement and output reach a
 * source's own voice and the one-shots it owns, while clip and loop changes touch only its own
 * voice. Unknown source ids are ignored or answered with a default. Advance must run once a frame,
 * as it reapplies gains after mixer changes and returns finished one-shots and temporary sources
 * to their pools.
 */
#include "platform/audio/audio_system.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/audio/audio_log.hpp"
#include "platform/audio/simulated_backend.hpp"

namespace wm {
namespace {

// NaN is tested first because std::clamp would return it unchanged. An infinite volume clamps to 0
// or 1, whereas an infinite pitch below becomes 1.
float SanitizeVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
float SanitizePitch(float p) { return std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.0f; }
float SanitizeBlend(float b) { return std::isnan(b) ? 0.0f : std::clamp(b, 0.0f, 1.0f); }

// The comparisons are negated so that NaN fails them and is replaced as well. The minimum is
// settled first because the maximum is measured against it: a range of 5 to 2 becomes 5 to 5.
void SanitizeDistances(AudioSourceDef& s) {
  if (!(s.minDistance > 0.01f)) s.minDistance = 0.01f;
  if (!(s.maxDistance >= s.minDistance)) s.maxDistance = s.minDistance;
}

AudioSourceDef Sanitized(AudioSourceDef def) {
  def.volume = SanitizeVolume(def.volume);
  def.pitch = SanitizePitch(def.pitch);
  def.spatialBlend = SanitizeBlend(def.spatialBlend);
  SanitizeDistances(def);
  return def;
}

// Clip returns a reference, so an unknown source needs a null clip that outlives the call.
const ClipRef kNoClip;

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, AudioSystemDef def)
    : backend_(std::move(backend)) {
  if (!backend_) {
    LogAudio(AudioLogLevel::Warning, "audio system without a device; playback is simulated");
    backend_ = std::make_unique<SimulatedBackend>();
  }
  slots_.Reserve(int(def.maxSources));
  // A slot is allocated only once its voice exists, so the pool's capacity ends up as the number
  // of voices the device really gave.
  for (std::uint32_t i = 0; i < def.maxSources; ++i) {
    VoiceId voice = backend_->CreateVoice();
    if (voice == 0) break;
    slots_[slots_.Allocate()].voice = voice;
  }
  // Freed last to first, so sources are handed out from slot 0 up.
  for (int i = slots_.Capacity(); i-- > 0;) {
    // The voice id is saved and written back around Free, so a free slot still owns its voice and
    // CreateSource can use it without asking the device again.
    VoiceId voice = slots_[i].voice;
    slots_.Free(i);
    slots_[i].voice = voice;
  }
  oneShots_.reserve(def.maxOneShotVoices);
  for (std::uint32_t i = 0; i < def.maxOneShotVoices; ++i) {
    VoiceId voice = backend_->CreateVoice();
    if (voice == 0) break;
    oneShots_.emplace_back().voice = voice;
  }
  if (std::uint32_t(slots_.Capacity()) < def.maxSources || oneShots_.size() < def.maxOneShotVoices) {
    LogAudio(AudioLogLevel::Warning,
             "the audio device has fewer voices than asked for: " + std::to_string(slots_.Capacity()) +
                 " sources and " + std::to_string(oneShots_.size()) + " one-shot voices");
  }
  // Nothing plays yet, so the mixer's current state counts as applied and the first Advance does
  // not push gains needlessly.
  appliedMixerRevision_ = mixer_.Revision();
}

AudioSystem::~AudioSystem() {
  // Free slots hold voices too, so this loop covers the whole capacity and not only the live
  // sources.
  for (int i = 0; i < slots_.Capacity(); ++i) backend_->DestroyVoice(slots_[i].voice);
  for (OneShot& shot : oneShots_) backend_->DestroyVoice(shot.voice);
}

// --- lookup -----------------------------------------------------------------------------

AudioSystem::Slot* AudioSystem::Find(AudioSourceId source) {
  return slots_.Find(source);
}

const AudioSystem::Slot* AudioSystem::Find(AudioSourceId source) const {
  return const_cast<AudioSystem*>(this)->Find(source);
}

// Finds the index by pointer distance from slot 0, so the argument must be a reference into the
// pool itself, never a copy of a slot.
AudioSourceId AudioSystem::IdOf(const Slot& slot) const {
  return slots_.HandleOf(int(&slot - &slots_[0]));
}

// Volume 0.8 with scale 2 and group gain 0.5 gives 0.8. At group gain 1 the product is 1.6 and is
// capped at 1, which matters because a one-shot's scale has no upper limit of its own.
float AudioSystem::GainOf(const Slot& slot, float scale) const {
  return std::min(1.0f, slot.settings.volume * scale * mixer_.GroupGain(slot.settings.output));
}

// Serves a source's own voice, with scale 1, and its one-shot voices, with their own scale. Clip
// and looping are left to the caller because they differ between the two.
void AudioSystem::ApplyVoiceSettings(const Slot& slot, VoiceId voice, float scale) {
  const AudioSourceDef& s = slot.settings;
  backend_->SetGain(voice, GainOf(slot, scale));
  backend_->SetPitch(voice, s.pitch);
  backend_->SetSpatial(voice, Spatial(slot), s.position);
  backend_->SetDistanceRange(voice, s.minDistance, s.maxDistance);
}

// --- creation ---------------------------------------------------------------------------

AudioSourceId AudioSystem::CreateSource(const AudioSourceDef& def) {
  // Tested before Allocate, so the pool is never asked for a slot beyond those that were given a
  // voice. The warning appears once, and again only after Free has cleared the flag.
  if (slots_.LiveCount() == slots_.Capacity()) {
    if (!warnedFull_)
      LogAudio(AudioLogLevel::Warning, "no free audio source (all " + std::to_string(slots_.Capacity()) +
                                           " in use); requests fail until one is freed");
    warnedFull_ = true;
    return {};
  }
  Slot& slot = slots_[slots_.Allocate()];
  slot.settings = Sanitized(def);
  backend_->SetClip(slot.voice, slot.settings.clip);
  backend_->SetLooping(slot.voice, slot.settings.loop);
  ApplyVoiceSettings(slot, slot.voice, 1.0f);
  return IdOf(slot);
}

void AudioSystem::DestroySource(AudioSourceId source) {
  if (Slot* slot = Find(source)) Free(*slot);
}

// StopAll must run while the slot is still live, because it matches one-shots by the slot's
// current id. Clearing the clip lets the backend drop its hold on the sound data, and the voice id
// is carried over the pool's Free as in the constructor.
void AudioSystem::Free(Slot& slot) {
  StopAll(slot);
  const VoiceId voice = slot.voice;
  backend_->SetClip(voice, nullptr);
  const int index = int(&slot - &slots_[0]);
  slots_.Free(index);
  slots_[index].voice = voice;
  warnedFull_ = false;
}

// --- settings ---------------------------------------------------------------------------

void AudioSystem::SetClip(AudioSourceId source, ClipRef clip) {
  if (Slot* slot = Find(source)) {
    slot->settings.clip = std::move(clip);
    // Per the backend's contract this also stops the source's voice, so a new clip needs another
    // Play. One-shots in flight keep their own clips.
    backend_->SetClip(slot->voice, slot->settings.clip);
  }
}

const ClipRef& AudioSystem::Clip(AudioSourceId source) const {
  const Slot* slot = Find(source);
  return slot ? slot->settings.clip : kNoClip;
}

void AudioSystem::SetVolume(AudioSourceId source, float volume) {
  Slot* slot = Find(source);
  if (!slot) return;
  slot->settings.volume = SanitizeVolume(volume);
  backend_->SetGain(slot->voice, GainOf(*slot, 1.0f));
  // Each one-shot keeps its own scale: source volume 0.5 and scale 0.5 give 0.25 at full group
  // gain.
  for (OneShot& shot : oneShots_)
    if (shot.owner == source) backend_->SetGain(shot.voice, GainOf(*slot, shot.volumeScale));
}

float AudioSystem::Volume(AudioSourceId source) const {
  const Slot* slot = Find(source);
  return slot ? slot->settings.volume : 0.0f;
}

void AudioSystem::SetPitch(AudioSourceId source, float pitch) {
  Slot* slot = Find(source);
  if (!slot) return;
  slot->settings.pitch = SanitizePitch(pitch);
  backend_->SetPitch(slot->voice, slot->settings.pitch);
  for (OneShot& shot : oneShots_)
    if (shot.owner == source) backend_->SetPitch(shot.voice, slot->settings.pitch);
}

float AudioSystem::Pitch(AudioSourceId source) const {
  const Slot* slot = Find(source);
  return slot ? slot->settings.pitch : 1.0f;
}

void AudioSystem::SetLoop(AudioSourceId source, bool loop) {
  if (Slot* slot = Find(source)) {
    slot->settings.loop = loop;
    // One-shots are left out on purpose of their kind: PlayOneShot always sets them not to loop.
    backend_->SetLooping(slot->voice, loop);
  }
}

bool AudioSystem::Loop(AudioSourceId source) const {
  const Slot* slot = Find(source);
  return slot && slot->settings.loop;
}

void AudioSystem::SetSpatialBlend(AudioSourceId source, float blend) {
  Slot* slot = Find(source);
  if (!slot) return;
  slot->settings.spatialBlend = SanitizeBlend(blend);
  backend_->SetSpatial(slot->voice, Spatial(*slot), slot->settings.position);
  for (OneShot& shot : oneShots_)
    if (shot.owner == source) backend_->SetSpatial(shot.voice, Spatial(*slot), slot->settings.position);
}

float AudioSystem::SpatialBlend(AudioSourceId source) const {
  const Slot* slot = Find(source);
  return slot ? slot->settings.spatialBlend : 0.0f;
}

void AudioSystem::SetPosition(AudioSourceId source, Vec3 position) {
  Slot* slot = Find(source);
  if (!slot) return;
  slot->settings.position = position;
  backend_->SetSpatial(slot->voice, Spatial(*slot), position);
  for (OneShot& shot : oneShots_)
    if (shot.owner == source) backend_->SetSpatial(shot.voice, Spatial(*slot), position);
}

Vec3 AudioSystem::Position(AudioSourceId source) const {
  const Slot* slot = Find(source);
  return slot ? slot->settings.position : Vec3{};
}

void AudioSystem::SetDistanceRange(AudioSourceId source, float minDistance, float maxDistance) {
  Slot* slot = Find(source);
  if (!slot) return;
  slot->settings.minDistance = minDistance;
  slot->settings.maxDistance = maxDistance;
  // Both ends are stored before this call, since they are corrected as a pair.
  SanitizeDistances(slot->settings);
  const AudioSourceDef& s = slot->settings;
  backend_->SetDistanceRange(slot->voice, s.minDistance, s.maxDistance);
  for (OneShot& shot : oneShots_)
    if (shot.owner == source) backend_->SetDistanceRange(shot.voice, s.minDistance, s.maxDistance);
}

void AudioSystem::SetOutput(AudioSourceId source, MixerGroupId group) {
  Slot* slot = Find(source);
  if (!slot) return;
  slot->settings.output = group;
  backend_->SetGain(slot->voice, GainOf(*slot, 1.0f));
  for (OneShot& shot : oneShots_)
    if (shot.owner == source) backend_->SetGain(shot.voice, GainOf(*slot, shot.volumeScale));
}

MixerGroupId AudioSystem::Output(AudioSourceId source) const {
  const Slot* slot = Find(source);
  return slot ? slot->settings.output : MixerGroupId{};
}

void AudioSystem::SetEnabled(AudioSourceId source, bool enabled) {
  Slot* slot = Find(source);
  if (!slot) return;
  // Disabling stops the source's voice and gives up its one-shots, so enabling again resumes
  // nothing and a new Play is needed.
  if (!enabled) StopAll(*slot);
  slot->settings.enabled = enabled;
}

bool AudioSystem::IsEnabled(AudioSourceId source) const {
  const Slot* slot = Find(source);
  return slot && slot->settings.enabled;
}

// --- playback ---------------------------------------------------------------------------

void AudioSystem::Play(AudioSourceId source) {
  Slot* slot = Find(source);
  // A disabled source or one without a clip ignores the request. Otherwise the clip starts from
  // its beginning, even if it was paused.
  if (!slot || !slot->settings.enabled || !slot->settings.clip) return;
  backend_->Play(slot->voice);
}

// One-shots are released rather than just stopped, which frees their voices for other sources at
// once. The source itself stays valid and can be played again.
void AudioSystem::StopAll(Slot& slot) {
  backend_->Stop(slot.voice);
  AudioSourceId id = IdOf(slot);
  for (OneShot& shot : oneShots_)
    if (shot.owner == id) ReleaseOneShot(shot);
}

void AudioSystem::Stop(AudioSourceId source) {
  if (Slot* slot = Find(source)) StopAll(*slot);
}

void AudioSystem::Pause(AudioSourceId source) {
  Slot* slot = Find(source);
  if (!slot) return;
  backend_->Pause(slot->voice);
  // Paused one-shots keep their owner, and Advance releases only stopped ones, so they hold their
  // voices until resumed, stopped or taken over.
  for (OneShot& shot : oneShots_)
    if (shot.owner == source) backend_->Pause(shot.voice);
}

void AudioSystem::UnPause(AudioSourceId source) {
  Slot* slot = Find(source);
  if (!slot || !slot->settings.enabled) return;
  backend_->Resume(slot->voice);
  for (OneShot& shot : oneShots_)
    if (shot.owner == source) backend_->Resume(shot.voice);
}

bool AudioSystem::IsPlaying(AudioSourceId source) const {
  const Slot* slot = Find(source);
  if (!slot || !slot->settings.enabled) return false;
  if (backend_->State(slot->voice) == VoiceState::Playing) return true;
  // A source whose own voice is silent still counts as playing while one of its one-shots sounds.
  for (const OneShot& shot : oneShots_)
    if (shot.owner == source && backend_->State(shot.voice) == VoiceState::Playing) return true;
  return false;
}

// Can be true together with IsPlaying, for example when a one-shot is started after the source was
// paused.
bool AudioSystem::IsPaused(AudioSourceId source) const {
  const Slot* slot = Find(source);
  if (!slot) return false;
  if (backend_->State(slot->voice) == VoiceState::Paused) return true;
  for (const OneShot& shot : oneShots_)
    if (shot.owner == source && backend_->State(shot.voice) == VoiceState::Paused) return true;
  return false;
}

float AudioSystem::Time(AudioSourceId source) const {
  const Slot* slot = Find(source);
  // Follows the source's own voice only; one-shots do not affect it.
  return slot ? backend_->PlaybackTime(slot->voice) : 0.0f;
}

float AudioSystem::EffectiveGain(AudioSourceId source) const {
  const Slot* slot = Find(source);
  return slot ? GainOf(*slot, 1.0f) : 0.0f;
}

// Returns the first voice without an owner. If each one is taken, the lowest order number loses
// its voice: with orders 7, 4 and 9, the shot numbered 4 is cut off. The pool must not be empty,
// which PlayOneShot checks before calling.
AudioSystem::OneShot& AudioSystem::TakeOneShotVoice() {
  OneShot* oldest = &oneShots_.front();
  for (OneShot& shot : oneShots_) {
    if (!shot.owner) return shot;
    if (shot.order < oldest->order) oldest = &shot;
  }
  ReleaseOneShot(*oldest);
  return *oldest;
}

void AudioSystem::ReleaseOneShot(OneShot& shot) {
  backend_->SetClip(shot.voice, nullptr);  // stops it and lets go of the clip
  shot.owner = {};
}

void AudioSystem::PlayOneShot(AudioSourceId source, const ClipRef& clip, float volumeScale) {
  Slot* slot = Find(source);
  // A pool with no voices makes one-shots silent no-ops, and the test also keeps TakeOneShotVoice
  // from calling front on an empty vector.
  if (!slot || !slot->settings.enabled || !clip || oneShots_.empty()) return;
  OneShot& shot = TakeOneShotVoice();
  shot.owner = source;
  shot.volumeScale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
  // Numbers grow with each start, which is how the oldest shot is recognised when voices run out.
  shot.order = nextOneShotOrder_++;
  backend_->SetClip(shot.voice, clip);
  backend_->SetLooping(shot.voice, false);
  // Settings go in before Play, so the voice does not start with the gain, pitch or position of
  // its previous user.
  ApplyVoiceSettings(*slot, shot.voice, shot.volumeScale);
  backend_->Play(shot.voice);
}

AudioSourceId AudioSystem::PlayClipAtPoint(const ClipRef& clip, Vec3 position, float volume,
                                           MixerGroupId output) {
  if (!clip) return {};
  // Volume passes through the same sanitising as for other sources, and the blend of 1 makes the
  // sound spatial.
  AudioSourceId id = CreateSource(AudioSourceDef{.clip = clip,
                                                 .volume = volume,
                                                 .spatialBlend = 1.0f,
                                                 .position = position,
                                                 .output = output});
  // When no source is free the id is empty, nothing is found here, and the caller gets that empty
  // id back.
  if (Slot* slot = Find(id)) {
    // Marks the source for Advance to free once it has stopped, so the caller need not destroy it.
    // Until then the returned id works like that of other sources.
    slot->temporary = true;
    backend_->Play(slot->voice);
  }
  return id;
}

// --- per frame --------------------------------------------------------------------------

void AudioSystem::Advance(float unscaledDt) {
  // Playback moves first, so the checks below already see clips that ended during this frame.
  backend_->Advance(unscaledDt);

  if (mixer_.Revision() != appliedMixerRevision_) {
    appliedMixerRevision_ = mixer_.Revision();
    for (int i = 0; i < slots_.Capacity(); ++i)
      if (slots_[i].alive) backend_->SetGain(slots_[i].voice, GainOf(slots_[i], 1.0f));
    for (OneShot& shot : oneShots_)
      if (const Slot* owner = Find(shot.owner)) backend_->SetGain(shot.voice, GainOf(*owner, shot.volumeScale));
  }

  // Runs before the temporary sources are examined, so a source whose last one-shot has just ended
  // can be freed in this same call. A paused shot is not stopped and keeps its voice.
  for (OneShot& shot : oneShots_)
    if (shot.owner && backend_->State(shot.voice) == VoiceState::Stopped) ReleaseOneShot(shot);

  for (int i = 0; i < slots_.Capacity(); ++i) {
    Slot& slot = slots_[i];
    if (!slot.alive || !slot.temporary) continue;
    // Paused temporary sources are kept, whereas one halted through Stop is freed here just like
    // one that reached its end.
    if (backend_->State(slot.voice) != VoiceState::Stopped) continue;
    AudioSourceId id = IdOf(slot);
    bool busy = std::any_of(oneShots_.begin(), oneShots_.end(),
                            [&](const OneShot& shot) { return shot.owner == id; });
    // Freeing a source cuts off its one-shots, so a temporary source outlives its own clip until
    // the last of them has been released.
    if (!busy) Free(slot);
  }
}

}  // namespace wm
