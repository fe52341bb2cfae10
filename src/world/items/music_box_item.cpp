/*
 * Ties an audio source to ItemBase's pick-up and drop. The source is configured once on the first
 * frame; after that Use only starts it and Drop only stops it, with no further look at the sound
 * table.
 */
#include "world/items/music_box_item.hpp"

#include <stdexcept>

#include "audio/audio_manager.hpp"

WM_REGISTER_COMPONENT(MusicBoxItem) {
  r.Field("soundName", &MusicBoxItem::soundName).Field("musicBoxAudioSource", &MusicBoxItem::musicBoxAudioSource);
}

void MusicBoxItem::OnFirstFrame() { SetUpAudioSource(); }

void MusicBoxItem::SetUpAudioSource() {
  try {
    musicSound = AudioManager::findSound(soundName);
    if (!musicSound) throw std::runtime_error("no sound named '" + soundName + "'");
    wm::AudioSource* source = musicBoxAudioSource.Get();
    if (!source) throw std::runtime_error("no audio source");
    // Both checks come before this write, so a failed setup leaves the table entry and the source
    // unchanged. The write lands in the table's own entry, not a copy.
    musicSound->source = source;
    source->SetClip(musicSound->clip);
    source->SetVolume(musicSound->volume);
    source->SetPitch(musicSound->pitch);
    source->SetLoop(musicSound->isLoop);
  } catch (const std::exception& e) {
    // Setup errors stop here, so the box can still be picked up and dropped.
    wm::Log::Error("MusicBoxItem '{}': {}", GetGameObject().Path(), e.what());
  }
}

void MusicBoxItem::PlaySound() {
  if (wm::AudioSource* source = musicBoxAudioSource.Get()) source->Play();
}

wm::GameObject* MusicBoxItem::Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                                  wm::Transform* charactorPos) {
  if (!holdItemPosition) return itemCarring;
  PlaySound();
  return ItemBase::Use(itemCarring, holdItemPosition, charactorPos);
}

void MusicBoxItem::Drop(wm::Transform* dropItemPoint) {
  ItemBase::Drop(dropItemPoint);
  if (wm::AudioSource* source = musicBoxAudioSource.Get()) source->Stop();
}
