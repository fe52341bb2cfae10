#pragma once
// AmbienceZone: a trigger volume that hands the shared ambience source over to its own clip
// when the player walks in. The zone that takes over fades the source out from wherever it
// is, swaps in its clip, and fades it in to TargetVolume; every other zone stops where it
// is. At most one zone is active; it stays active until another takes over, so walking out
// and back in changes nothing.
//
// The source's volume tops out at 1, so with TargetVolume 1 (the default) the fade-in never
// ends: the zone keeps the source at full volume and starts it again whenever it stops.
// The ambience source belongs to the zones alone; the audio manager's stop, pause and
// resume walks do not reach it.
#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/components/audio_source.hpp"
#include "platform/core/engine.hpp"

class AmbienceZone : public wm::Component {
  WM_COMPONENT(AmbienceZone, wm::Component)
 public:
  wm::Ref<wm::AudioSource> AmbienceSource;  // shared by the zones of a scene
  std::string Ambience;                     // clip in assets/audio/; empty: silence
  float TargetVolume = 1;
  float FadeSpeed = 0.5f;  // volume per second, both fades

  // --- state ---
  bool triggerEnter = false;  // this is the active zone
  bool fadedOut = false;      // the old clip is out and this zone's clip is in
  bool fadedIn = false;       // the fade-in reached TargetVolume

 protected:
  // After the physics step; only the player counts.
  void OnTriggerEnter(wm::Collider& other) override;
  // While active: one step of the fade-out, then of the fade-in, on scaled time.
  void OnFrame() override;

 private:
  // The clip `Ambience` names, from the world's shared cache (null for none), so "the source
  // holds this zone's clip" is a pointer test.
  wm::ClipRef ZoneClip() const;
};
