/*
 * Registers the component and reports each new listener to its world's AudioEngineSystem, which
 * reads its transform every frame.
 */
#include "platform/audio/components/audio_listener.hpp"

#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/core/world.hpp"

namespace wm {

WM_REGISTER_COMPONENT(AudioListener) {}

void AudioListener::OnCreated() { GetWorld().GetSystem<AudioEngineSystem>().AddListener(*this); }

}  // namespace wm
