/*
 * Plays clips on paper: a table of voices whose clocks move by arithmetic, with no sound made.
 * Calls reach a voice by id through Find, and an id it rejects makes setters do nothing and
 * getters return stopped or zero. Play, Pause, Resume and Stop set the state that Advance later
 * reads to decide which clocks to move.
 */
#include "platform/audio/simulated_backend.hpp"

#include <cmath>

namespace wm {

// Ids start at 1, so 0 can mean no voice. The pointer is good only until CreateVoice grows the
// vector.
SimulatedBackend::Voice* SimulatedBackend::Find(VoiceId voice) {
  if (voice == 0 || voice > voices_.size() || !voices_[voice - 1].alive) return nullptr;
  return &voices_[voice - 1];
}

const SimulatedBackend::Voice* SimulatedBackend::Find(VoiceId voice) const {
  return const_cast<SimulatedBackend*>(this)->Find(voice);
}

VoiceId SimulatedBackend::CreateVoice() {
  VoiceId id;
  // The id freed last is handed out first, so a stale id kept after DestroyVoice can come to name
  // a new voice.
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    voices_.emplace_back();
    id = static_cast<VoiceId>(voices_.size());
  }
  voices_[id - 1] = Voice{};
  voices_[id - 1].alive = true;
  return id;
}

void SimulatedBackend::DestroyVoice(VoiceId voice) {
  if (Voice* v = Find(voice)) {
    *v = Voice{};
    // The reset above cleared alive, so destroying the same id again fails in Find and cannot put
    // it on the free list twice.
    free_.push_back(voice);
  }
}

void SimulatedBackend::SetClip(VoiceId voice, const ClipRef& clip) {
  if (Voice* v = Find(voice)) {
    v->state = VoiceState::Stopped;
    v->time = 0;
    v->clip = clip;
  }
}

void SimulatedBackend::SetGain(VoiceId voice, float linearGain) {
  if (Voice* v = Find(voice)) v->gain = linearGain;
}

void SimulatedBackend::SetPitch(VoiceId voice, float pitch) {
  if (Voice* v = Find(voice)) v->pitch = pitch;
}

void SimulatedBackend::SetLooping(VoiceId voice, bool loop) {
  if (Voice* v = Find(voice)) v->loop = loop;
}

void SimulatedBackend::SetSpatial(VoiceId voice, bool spatial, Vec3 worldPosition) {
  if (Voice* v = Find(voice)) {
    v->spatial = spatial;
    v->position = worldPosition;
  }
}

void SimulatedBackend::SetDistanceRange(VoiceId, float, float) {}

void SimulatedBackend::Play(VoiceId voice) {
  if (Voice* v = Find(voice)) {
    v->time = 0;
    // Playing always implies a clip: Play refuses without one and SetClip stops the voice. Advance
    // relies on this when it dereferences clip.
    v->state = v->clip ? VoiceState::Playing : VoiceState::Stopped;
  }
}

void SimulatedBackend::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) {
    v->state = VoiceState::Stopped;
    v->time = 0;
  }
}

void SimulatedBackend::Pause(VoiceId voice) {
  if (Voice* v = Find(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void SimulatedBackend::Resume(VoiceId voice) {
  if (Voice* v = Find(voice); v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}

VoiceState SimulatedBackend::State(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->state : VoiceState::Stopped;
}

float SimulatedBackend::PlaybackTime(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? static_cast<float>(v->time) : 0.0f;
}

void SimulatedBackend::SetListener(Vec3 position, Quat rotation) {
  listenerPosition_ = position;
  listenerRotation_ = rotation;
}

void SimulatedBackend::Advance(float unscaledDt) {
  // Written as a negated test so that NaN is refused along with zero and negative steps.
  if (!(unscaledDt > 0)) return;
  for (Voice& v : voices_) {
    if (!v.alive || v.state != VoiceState::Playing) continue;
    const double length = static_cast<double>(v.clip->FrameCount()) / v.clip->SampleRate();
    v.time += static_cast<double>(unscaledDt) * v.pitch;
    if (v.time < length) continue;
    // With a 2 s clip at 1.9 s, a 0.1 s step at pitch 2 gives 2.1 s: a looping voice continues
    // from 0.1 s, the other stops and rewinds to 0.
    if (v.loop) {
      v.time = std::fmod(v.time, length);
    } else {
      v.state = VoiceState::Stopped;
      v.time = 0;
    }
  }
}

float SimulatedBackend::Gain(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->gain : 0.0f;
}

}  // namespace wm
