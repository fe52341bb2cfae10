/*
 * Moves one shared source from clip to clip with a small state machine of three flags. The trigger
 * callback only arms the flags; the frame callback then moves the volume and swaps the clip at the
 * silent point. Disarming the other zones leaves a single writer on the source's volume.
 */
#include "audio/ambience_zone.hpp"

#include "platform/audio/components/audio_engine_system.hpp"
#include "platform/physics/components/collider.hpp"

WM_REGISTER_COMPONENT(AmbienceZone) {
  r.Field("AmbienceSource", &AmbienceZone::AmbienceSource)
      .Field("Ambience", &AmbienceZone::Ambience)
      .Field("TargetVolume", &AmbienceZone::TargetVolume)
      .Field("FadeSpeed", &AmbienceZone::FadeSpeed);
}

namespace {
constexpr float kSilent = 0.01f;  // below this the fade-out counts as done
}  // namespace

wm::ClipRef AmbienceZone::ZoneClip() const {
  if (Ambience.empty()) return nullptr;
  return GetWorld().GetSystem<wm::AudioEngineSystem>().Clips().Load(Ambience);
}

void AmbienceZone::OnTriggerEnter(wm::Collider& other) {
  if (!other.GetGameObject().CompareTag("Player") || triggerEnter) return;
  wm::AudioSource* source = AmbienceSource.Get();
  // Zones that name the same clip do not hand over to each other: the source already holds it, so
  // the active zone stays.
  if (!source || source->Clip() == ZoneClip()) return;
  fadedIn = false;
  triggerEnter = true;
  fadedOut = false;
  for (AmbienceZone* zone : GetWorld().FindObjectsOfType<AmbienceZone>())
    if (zone != this) zone->triggerEnter = false;
}

void AmbienceZone::OnFrame() {
  wm::AudioSource* source = AmbienceSource.Get();
  if (!triggerEnter || !source) return;
  // With the default 0.5 per second, a 0.02 s frame gives a step of 0.01, so a fade from 1 takes
  // about two seconds.
  float step = FadeSpeed * wm::Time::DeltaTime();
  if (!fadedOut) {
    if (source->Volume() > kSilent) {
      source->SetVolume(source->Volume() - step);
    } else {
      source->SetVolume(0);
      source->Stop();
      source->SetClip(ZoneClip());
      fadedOut = true;
    }
  }
  // Not an else: the frame that swaps the clip also starts it.
  if (fadedOut && !fadedIn) {
    if (source->Volume() <= TargetVolume) {
      if (!source->isPlaying()) source->Play();
      source->SetVolume(source->Volume() + step);
    } else {
      source->SetVolume(TargetVolume);
      fadedIn = true;
    }
  }
}
