/*
 * Static helpers that find an AudioEngineSystem and pass the call on. The clip calls go to the
 * current world, while a fade goes to the world of its own source, which need not be the current
 * one.
 */
#include "platform/audio/components/audio.hpp"

#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/audio/components/audio_source.hpp"
#include "platform/core/world.hpp"

namespace wm {

namespace {
AudioEngineSystem& Engine() { return World::Current().GetSystem<AudioEngineSystem>(); }
}  // namespace

AudioSourceId Audio::PlayClipAtPoint(std::string_view clipName, Vec3 position, float volume) {
  // A name that fails to load ends as a null clip, for which AudioSystem returns no source.
  return PlayClipAtPoint(Engine().Clips().Load(clipName), position, volume);
}

AudioSourceId Audio::PlayClipAtPoint(const ClipRef& clip, Vec3 position, float volume) {
  return Engine().Audio().PlayClipAtPoint(clip, position, volume);
}

bool Audio::TweenVolume(AudioSource& source, float target, float duration, std::function<void()> onComplete) {
  if (!source.Id()) return false;
  return source.GetWorld().GetSystem<AudioEngineSystem>().Tweens().TweenVolume(source.Id(), target, duration,
                                                                               std::move(onComplete));
}

}  // namespace wm
