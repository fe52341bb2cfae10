/*
 * Adds a countdown to ItemBase that runs only while isActive is set. Use sets the flag, Drop
 * clears it, and OnFrame counts down and plays.
 */
#include "world/items/mandy_doll.hpp"

#include "audio/audio_manager.hpp"

WM_REGISTER_COMPONENT(MandyDoll) {
  r.Field("listSoundName", &MandyDoll::listSoundName).Field("cooldownTime", &MandyDoll::cooldownTime);
}

void MandyDoll::OnFirstFrame() {
  currentTime = cooldownTime;
  currentSoundID = 0;
}

wm::GameObject* MandyDoll::Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                               wm::Transform* charactorPos) {
  if (!holdItemPosition) return itemCarring;
  isActive = true;
  return ItemBase::Use(itemCarring, holdItemPosition, charactorPos);
}

void MandyDoll::Drop(wm::Transform* dropItemPoint) {
  ItemBase::Drop(dropItemPoint);
  isActive = false;
}

void MandyDoll::OnFrame() {
  if (!isActive) return;
  // The countdown pauses on a drop and is not reset: with a cooldown of 5, carrying for 3 seconds
  // leaves about 2 for the next pick-up.
  currentTime -= wm::Time::DeltaTime();
  const int count = int(listSoundName.size());
  if (count == 0) return;
  if (currentSoundID >= count) currentSoundID = 0;
  currentSoundID = wm::Random::Range(0, count);
  if (currentTime < 0) {
    AudioManager::PlaySound(listSoundName[size_t(currentSoundID)], GetTransform().Position());
    currentTime = cooldownTime;
  }
}
