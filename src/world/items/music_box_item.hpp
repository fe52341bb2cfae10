#pragma once
// MusicBoxItem: a music box that plays its tune on its own source while carried. At start
// it binds the sound-table entry `soundName` to `musicBoxAudioSource` (clip, volume, pitch,
// loop); a name the table lacks is logged and the box stays silent.
#include <string>

#include "audio/sound.hpp"
#include "platform/audio/components/audio_source.hpp"
#include "world/items/item_base.hpp"

class MusicBoxItem : public ItemBase {
  WM_COMPONENT(MusicBoxItem, ItemBase)
 public:
  std::string soundName;
  wm::Ref<wm::AudioSource> musicBoxAudioSource;
  Sound* musicSound = nullptr;  // the table's entry, owned by the audio manager's data

  wm::GameObject* Use(wm::GameObject* itemCarring, wm::Transform* holdItemPosition,
                      wm::Transform* charactorPos) override;
  void Drop(wm::Transform* dropItemPoint) override;
  void PlaySound();
  void SetUpAudioSource();

 protected:
  void OnFirstFrame() override;
};
