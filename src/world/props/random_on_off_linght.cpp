/*
 * Drives both lights from one endless routine started on the first frame. Set lets a step change
 * one light while the other holds its value, which is how the two overlap within a flash.
 */
#include "world/props/random_on_off_linght.hpp"

WM_REGISTER_COMPONENT(RandomOnOffLinght) {
  r.Field("lighting1", &RandomOnOffLinght::lighting1)
      .Field("lighting2", &RandomOnOffLinght::lighting2)
      .Field("timeDelay", &RandomOnOffLinght::timeDelay)
      .Field("delayBetweenEachLighting", &RandomOnOffLinght::delayBetweenEachLighting)
      .Field("lightingDuration", &RandomOnOffLinght::lightingDuration)
      .Field("delayBetweenEachLighting2nd", &RandomOnOffLinght::delayBetweenEachLighting2nd)
      .Field("lightingDuration2nd", &RandomOnOffLinght::lightingDuration2nd);
}

void RandomOnOffLinght::OnFirstFrame() {
  Set(0, 0);  // dark between flashes from the first frame, whatever the lights were authored at
  StartRoutine(Lightning(delayBetweenEachLighting, lightingDuration, delayBetweenEachLighting2nd, lightingDuration2nd));
}

// A negative intensity leaves that light alone.
void RandomOnOffLinght::Set(float intensity1, float intensity2) {
  if (wm::Light* l = lighting1.Get(); l && intensity1 >= 0) l->intensity = intensity1;
  if (wm::Light* l = lighting2.Get(); l && intensity2 >= 0) l->intensity = intensity2;
}

wm::Routine RandomOnOffLinght::Lightning(float between, float duration, float between2nd, float duration2nd) {
  co_await wm::Seconds{wm::Random::Range(timeDelay.x, timeDelay.y)};
  for (;;) {
    Set(1, -1);
    co_await wm::Seconds{between};
    // Light 1 is still at 1, so both burn together until Set(0, 0). With the defaults, light 1 is
    // on for 0.2 s and light 2 for the last 0.1 s.
    Set(-1, 3);
    co_await wm::Seconds{duration};
    Set(0, 0);
    co_await wm::Seconds{between2nd};
    Set(1, -1);
    co_await wm::Seconds{between2nd};
    Set(-1, 3);
    co_await wm::Seconds{duration2nd};
    Set(0, 0);
    // Draws a new pause for each cycle from the member itself, so a changed timeDelay applies from
    // the next draw, unlike the durations passed as arguments.
    co_await wm::Seconds{wm::Random::Range(timeDelay.x, timeDelay.y)};
  }
}
