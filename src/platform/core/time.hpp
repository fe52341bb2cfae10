#pragma once
// Frame time. The scaled frame time is the unscaled one times the time scale, so
// at time scale 0 game time, fixed steps, waits, timed calls and tweens stand
// still while per-frame steps still run. A change of the scale applies from the
// next frame.

namespace wm {

struct TimeState {
  float deltaTime = 0;           // scaled, this frame
  float unscaledDeltaTime = 0;
  float timeScale = 1;           // applies from the next frame
  double time = 0;               // game time (sum of scaled frame times)
  double unscaledTime = 0;
  double fixedTime = 0;          // game time of the last fixed step
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.3333f;  // a long stall owes at most this much scaled time
  long frameCount = 0;
  int targetFrameRate = -1;      // -1: as fast as the backend presents
  bool inFixedStep = false;
};

// The current world's clock.
struct Time {
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static double GameTime();
  static double UnscaledTime();
  static long FrameCount();
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace wm
