/*
 * Builds a world's audio from the default backend and steps it once a frame. Components register
 * here as they are created, and OnAdvance drops those since destroyed. Each step places sources
 * and listener first, then moves the fades, then the playback.
 */
#include "platform/audio/components/audio_engine_system.hpp"

#include <algorithm>

#include "platform/audio/components/audio_listener.hpp"
#include "platform/audio/components/audio_source.hpp"
#include "platform/audio/simulated_backend.hpp"
#include "platform/core/transform.hpp"

namespace wm {

namespace {
BackendKind g_defaultBackend = BackendKind::Auto;

// Falls back to the simulated device when the default kind yields none. `simulated` only observes
// the backend and is null when another kind runs.
std::unique_ptr<AudioBackend> MakeBackend(SimulatedBackend*& simulated) {
  std::unique_ptr<AudioBackend> backend = CreateAudioBackend(g_defaultBackend);
  if (!backend) backend = CreateAudioBackend(BackendKind::Simulated);
  simulated = dynamic_cast<SimulatedBackend*>(backend.get());
  return backend;
}

template <typename T>
void DropDestroyed(std::vector<Ref<T>>& refs) {
  refs.erase(std::remove_if(refs.begin(), refs.end(), [](const Ref<T>& r) { return !r.Get(); }), refs.end());
}
}  // namespace

void AudioEngineSystem::SetDefaultBackend(BackendKind kind) { g_defaultBackend = kind; }
BackendKind AudioEngineSystem::DefaultBackend() { return g_defaultBackend; }

// Relies on member order: `simulated_` is declared before `audio_`, or its null initializer would
// wipe the pointer MakeBackend stores.
AudioEngineSystem::AudioEngineSystem(World&)
    : audio_(MakeBackend(simulated_)), tweens_(audio_) {}

AudioEngineSystem::~AudioEngineSystem() = default;

void AudioEngineSystem::AddSource(AudioSource& source) { sources_.emplace_back(&source); }
void AudioEngineSystem::AddListener(AudioListener& listener) { listeners_.emplace_back(&listener); }

void AudioEngineSystem::OnAdvance(const TimeState& time) {
  bool sourceGone = false;
  for (const Ref<AudioSource>& ref : sources_) {
    AudioSource* source = ref.Get();
    if (!source) {
      sourceGone = true;
      continue;
    }
    if (source->IsActiveAndEnabled()) source->FollowObject();
  }
  // Erasing waits until the loop is over, because it would invalidate the loop's iterators.
  if (sourceGone) DropDestroyed(sources_);

  bool listenerGone = false;
  bool placed = false;
  for (const Ref<AudioListener>& ref : listeners_) {
    AudioListener* listener = ref.Get();
    if (!listener) {
      listenerGone = true;
      continue;
    }
    // Creation order decides: the first running listener is used, and later ones are only checked
    // for being destroyed.
    if (placed || !listener->IsActiveAndEnabled()) continue;
    const Transform& t = listener->GetTransform();
    audio_.SetListener(t.Position(), t.Rotation());
    placed = true;
  }
  if (listenerGone) DropDestroyed(listeners_);

  tweens_.Advance(time.deltaTime);
  audio_.Advance(time.unscaledDeltaTime);
}

}  // namespace wm
