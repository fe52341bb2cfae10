#pragma once
// RandomOnOffLinght: two lights that flash like lightning. After a random pause in
// [timeDelay.x, timeDelay.y] seconds each cycle is a double flash: light 1 at intensity 1,
// then light 2 at 3, dark, and the same again. The four durations are read once, at start.
#include "platform/core/engine.hpp"
#include "platform/render/light.hpp"

class RandomOnOffLinght : public wm::Component {
  WM_COMPONENT(RandomOnOffLinght, wm::Component)
 public:
  wm::Ref<wm::Light> lighting1, lighting2;
  wm::Vec2 timeDelay{1, 1};
  float delayBetweenEachLighting = 0.1f;
  float lightingDuration = 0.1f;
  float delayBetweenEachLighting2nd = 0.1f;
  float lightingDuration2nd = 0.1f;

  wm::Vec2 TimeDelay() const { return timeDelay; }
  float DelayBetweenEachLighting() const { return delayBetweenEachLighting; }
  float LightingDuration() const { return lightingDuration; }
  float DelayBetweenEachLighting2nd() const { return delayBetweenEachLighting2nd; }
  float LightingDuration2nd() const { return lightingDuration2nd; }

 protected:
  void OnFirstFrame() override;

 private:
  wm::Routine Lightning(float between, float duration, float between2nd, float duration2nd);
  void Set(float intensity1, float intensity2);
};
