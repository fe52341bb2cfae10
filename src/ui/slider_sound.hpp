#pragma once
// SliderSound: a volume slider for the music or the effects. The slider is a
// linear gain; the mixer's "Music" or "Sound" parameter gets 20 log10(v) dB
// (0 is silence), and the value is stored in "CurrentMusic" or "CurrentSound".
#include "audio/sound_type.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"
#include "ui/widget_bindings.hpp"

namespace wm {
class AudioMixer;
}

class SliderSound : public wm::Component {
  WM_COMPONENT(SliderSound, wm::Component)
 public:
  wm::AudioMixer* audioMixer = nullptr;  // the AudioManager's, taken at creation
  SoundType Type = SoundType::Music;
  wm::Ref<wm::Slider> slider;

  void SetLevelSound(float value);

 protected:
  void OnCreated() override;

 private:
  WidgetBindings m_widgets;
};
