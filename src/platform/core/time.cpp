/*
 * Forwards each clock query and setting to the TimeState of the current world, so a world must be
 * current before any call.
 */
#include "platform/core/time.hpp"

#include "platform/core/world.hpp"

namespace wm {

// Within a fixed step this is the step length, so movement code reads the right time from either
// kind of hook.
float Time::DeltaTime() {
  const TimeState& t = World::Current().GetTime();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return World::Current().GetTime().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return World::Current().GetTime().fixedDeltaTime; }
float Time::TimeScale() { return World::Current().GetTime().timeScale; }
// A negative scale is stored as 0, which keeps scaled time from running backwards.
void Time::SetTimeScale(float scale) { World::Current().GetTime().timeScale = scale < 0 ? 0 : scale; }
double Time::GameTime() { return World::Current().GetTime().time; }
double Time::UnscaledTime() { return World::Current().GetTime().unscaledTime; }
long Time::FrameCount() { return World::Current().GetTime().frameCount; }
int Time::TargetFrameRate() { return World::Current().GetTime().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { World::Current().GetTime().targetFrameRate = fps; }

}  // namespace wm
