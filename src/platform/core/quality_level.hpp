#pragma once
// The engine's quality level, which the renderer reads each frame. Levels run
// 0 (Low) .. kCount - 1 (High); a value outside that range is kept as given
// (Get returns it) and drawn with the nearest level.
namespace wm {

struct QualitySettings {
  float drawDistance;  // metres to the far plane
  float fogDensity;    // per metre, exponential
  float lampReach;     // how far the carried lamp lights, as a falloff factor (smaller reaches further)
  int maxLights;       // scene lights drawn at most
};

struct QualityLevel {
  static constexpr int kCount = 3;
  static void Set(int level);
  static int Get();
  static QualitySettings Current();
};

}  // namespace wm
