/*
 * Plays clips on the desktop device through OpenAL. Opening creates a device and a context, makes
 * the context current and hands both to the backend, which closes them again. Each voice wraps one
 * OpenAL source, and clips become buffers that voices share. Playback state is not stored here but
 * asked from OpenAL, so a clip that runs out shows as stopped by itself.
 */
#include "platform/audio/openal_backend.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_log.hpp"

namespace wm {
namespace {

// Our world is left-handed (Z forward); OpenAL's is right-handed (-Z forward).
void ToAl(Vec3 v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  // Negating one axis switches handedness: (2, 1, 5) becomes (2, 1, -5).
  out[2] = -v.z;
}

// Sends the process's stderr to /dev/null for its lifetime. ALSA and OpenAL print their
// probing failures there directly, which we cannot switch off otherwise.
class QuietStderr {
 public:
  QuietStderr() {
    // Text buffered so far must go out before the descriptor is swapped, or it would be lost too.
    std::fflush(stderr);
    std::cerr.flush();
    saved_ = dup(STDERR_FILENO);
    int devNull = open("/dev/null", O_WRONLY);
    // Redirects only if the original descriptor was saved, since it could not be restored
    // otherwise. The redirect holds its own copy, so `devNull` can be closed right after.
    if (saved_ >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
    if (devNull >= 0) close(devNull);
  }
  ~QuietStderr() {
    // Pushes out what was buffered in the meantime while stderr still leads to /dev/null.
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Owns the device and the context. The context must already be current at construction, because
// the extension check asks the current one.
class OpenALBackend final : public AudioBackend {
 public:
  OpenALBackend(ALCdevice* device, ALCcontext* context)
      : device_(device), context_(context),
        floatFormats_(alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE) {}

  // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources go
  // first. The context is then released before it is destroyed, and the device closes last because
  // it cannot close with a context left.
  ~OpenALBackend() override {
    for (Voice& v : voices_) {
      if (!v.alive) continue;
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
      alDeleteSources(1, &v.source);
    }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);  // the wave writer finishes its file here
  }

  BackendKind Kind() const override { return BackendKind::OpenAL; }

  // Returns 0 when OpenAL has no more sources. Ids of destroyed voices are used again before the
  // list grows; with three entries and none free, the new id is 4, stored at index 3.
  VoiceId CreateVoice() override {
    ALuint source = 0;
    // Clears an older error so that the check below sees only this call's result.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) return 0;
    VoiceId id;
    if (!free_.empty()) {
      id = free_.back();
      free_.pop_back();
    } else {
      voices_.emplace_back();
      id = static_cast<VoiceId>(voices_.size());
    }
    voices_[id - 1] = Voice{true, source};
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    // A new voice starts as 2D, fixed to the listener, until SetSpatial says otherwise.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    return id;
  }

  // The id goes back on the free list and may soon name another voice, so callers must not use it
  // afterwards.
  void DestroyVoice(VoiceId voice) override {
    if (Voice* v = Find(voice)) {
      alSourceStop(v->source);
      alSourcei(v->source, AL_BUFFER, 0);
      alDeleteSources(1, &v->source);
      *v = Voice{};
      free_.push_back(voice);
    }
  }

  void SetClip(VoiceId voice, const ClipRef& clip) override {
    Voice* v = Find(voice);
    if (!v) return;
    // OpenAL rejects a buffer change on a playing or paused source, so the voice is stopped first.
    // A null clip or a failed upload leaves buffer 0, which Play skips.
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, clip ? static_cast<ALint>(BufferFor(clip)) : 0);
  }

  void SetGain(VoiceId voice, float linearGain) override {
    if (Voice* v = Find(voice)) alSourcef(v->source, AL_GAIN, linearGain);
  }
  void SetPitch(VoiceId voice, float pitch) override {
    if (Voice* v = Find(voice)) alSourcef(v->source, AL_PITCH, pitch);
  }
  void SetLooping(VoiceId voice, bool loop) override {
    if (Voice* v = Find(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }

  void SetSpatial(VoiceId voice, bool spatial, Vec3 worldPosition) override {
    Voice* v = Find(voice);
    if (!v) return;
    // For 2D the zero position is relative to the listener, so the voice stays there wherever the
    // listener moves.
    ALfloat p[3] = {0, 0, 0};
    if (spatial) ToAl(worldPosition, p);
    alSourcei(v->source, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    alSourcefv(v->source, AL_POSITION, p);
  }

  void SetDistanceRange(VoiceId voice, float minDistance, float maxDistance) override {
    if (Voice* v = Find(voice)) {
      // With OpenAL's default clamped inverse model and rolloff 1, gain is min / distance between
      // the two limits: for 1 and 500, a voice at 4 plays at 0.25 and one at 800 stays at 0.002.
      alSourcef(v->source, AL_REFERENCE_DISTANCE, minDistance);
      alSourcef(v->source, AL_MAX_DISTANCE, maxDistance);
    }
  }

  void Play(VoiceId voice) override {
    if (Voice* v = Find(voice)) {
      ALint buffer = 0;
      alGetSourcei(v->source, AL_BUFFER, &buffer);
      if (buffer == 0) return;
      alSourceRewind(v->source);  // so a paused voice restarts instead of resuming
      alSourcePlay(v->source);
    }
  }
  void Stop(VoiceId voice) override {
    if (Voice* v = Find(voice)) alSourceStop(v->source);
  }
  void Pause(VoiceId voice) override {
    if (Voice* v = Find(voice); v && SourceState(v->source) == AL_PLAYING) alSourcePause(v->source);
  }
  void Resume(VoiceId voice) override {
    // Without the paused check this would start a stopped voice and restart a playing one from the
    // beginning.
    if (Voice* v = Find(voice); v && SourceState(v->source) == AL_PAUSED) alSourcePlay(v->source);
  }

  VoiceState State(VoiceId voice) const override {
    const Voice* v = Find(voice);
    if (!v) return VoiceState::Stopped;
    switch (SourceState(v->source)) {
      case AL_PLAYING: return VoiceState::Playing;
      case AL_PAUSED: return VoiceState::Paused;
      // Also covers AL_INITIAL, the state of a source never played or just rewound.
      default: return VoiceState::Stopped;
    }
  }

  float PlaybackTime(VoiceId voice) const override {
    const Voice* v = Find(voice);
    if (!v) return 0.0f;
    ALint state = SourceState(v->source);
    if (state != AL_PLAYING && state != AL_PAUSED) return 0.0f;
    ALfloat seconds = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
  }

  void SetListener(Vec3 position, Quat rotation) override {
    ALfloat p[3];
    ToAl(position, p);
    alListenerfv(AL_POSITION, p);
    ALfloat orientation[6];
    // OpenAL expects six floats, the forward vector followed by the up vector.
    ToAl(rotation * Vec3::Forward(), orientation);
    ToAl(rotation * Vec3::Up(), orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
  }

  // OpenAL keeps playing on its own, so there is nothing to step.
  void Advance(float) override {}

 private:
  struct Voice {
    bool alive = false;
    ALuint source = 0;
  };
  struct Buffer {
    ALuint name = 0;
    ClipRef clip;  // keeps the clip's address unique while the buffer exists
  };

  // Rejects 0, ids past the end and destroyed voices. The pointer is good only until CreateVoice,
  // which may grow the vector and move its entries.
  Voice* Find(VoiceId voice) {
    if (voice == 0 || voice > voices_.size() || !voices_[voice - 1].alive) return nullptr;
    return &voices_[voice - 1];
  }
  const Voice* Find(VoiceId voice) const { return const_cast<OpenALBackend*>(this)->Find(voice); }

  static ALint SourceState(ALuint source) {
    // Preset so that a failed query reads as stopped.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
  }

  // Uploads a clip on its first use; it stays resident until the device closes.
  ALuint BufferFor(const ClipRef& clip) {
    // Looked up by the clip's address, not its name or content, so two separately loaded copies
    // take two buffers.
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.name;
    ALuint name = 0;
    alGetError();
    alGenBuffers(1, &name);
    const bool stereo = clip->Channels() == 2;
    if (clip->Format() == SampleFormat::Int16) {
      auto s = clip->Int16Samples();
      alBufferData(name, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                   static_cast<ALsizei>(s.size_bytes()), clip->SampleRate());
    } else if (floatFormats_) {
      auto s = clip->FloatSamples();
      alBufferData(name, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, s.data(),
                   static_cast<ALsizei>(s.size_bytes()), clip->SampleRate());
    } else {
      // Without float support samples are narrowed to 16 bits: 0.5 becomes 16383, and 1.5 is first
      // clamped to 1 and becomes 32767 instead of overflowing.
      std::vector<ALshort> converted;
      converted.reserve(clip->FloatSamples().size());
      for (float f : clip->FloatSamples())
        converted.push_back(static_cast<ALshort>(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
      alBufferData(name, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, converted.data(),
                   static_cast<ALsizei>(converted.size() * sizeof(ALshort)), clip->SampleRate());
    }
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
      LogAudio(AudioLogLevel::Error, "cannot upload audio clip \"" + clip->Name() +
                                         "\" to the device (OpenAL error " + std::to_string(error) + ")");
      alDeleteBuffers(1, &name);
      // The failure is not remembered, so the next SetClip with this clip tries the upload again.
      return 0;
    }
    buffers_.emplace(clip.get(), Buffer{name, clip});
    return name;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  bool floatFormats_;
  std::vector<Voice> voices_;  // VoiceId n is voices_[n - 1]
  std::vector<VoiceId> free_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace

// Returns null if the device, the context or making it current fails, after releasing what was
// already opened. Only opening the device is silenced, so the log lines below still appear.
std::unique_ptr<AudioBackend> OpenOpenALBackend(bool quiet) {
  ALCdevice* device = nullptr;
  if (quiet) {
    QuietStderr silence;
    device = alcOpenDevice(nullptr);
  } else {
    device = alcOpenDevice(nullptr);
  }
  if (!device) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  // The backend's constructor needs the context current, so it is set here and not left to the
  // first use.
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  LogAudio(AudioLogLevel::Info, std::string("audio device: ") + (name ? name : "(unnamed)"));
  return std::make_unique<OpenALBackend>(device, context);
}

}  // namespace wm
