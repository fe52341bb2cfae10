#pragma once
// The engine's quality level, which the renderer reads each frame. Levels run
// 0 (Low) .. kCount - 1 (High); a value outside that range is kept as given
// (Get returns it) and drawn with the nearest level. Under software rendering a frame is paid
// per shaded pixel, so the levels differ mostly in the render scale and the texture fetches.
namespace wm {

struct QualitySettings {
  float drawDistance;  // metres to the far plane
  float fogScale;      // times the scene's fog density (thicker where the far plane is nearer)
  float lampReach;     // metres the carried lamp lights
  int maxLights;       // scene lights drawn at most
  float renderScale;   // of the window's pixels the scene is drawn at, scaled up after
  int shadowMapSize;   // texels on a side of the carried lamp's shadow map; 0: no shadow
  int maxShadowCasters;  // the nearest draws that cast into it (each costs a draw on the CPU)
  int maxTextureSide;  // texels: larger textures lose their top mip levels
  float anisotropy;    // texture filtering, 1: none
  bool trilinear;      // blend between mip levels (else the nearest level: half the texel reads)
  bool normalMaps;
  bool filmGrain;
  bool vignette;
  // Skinned figures cast into the lamp's shadow map: under software rendering their triangles
  // are most of what a figure costs, and the shadow pass draws them all again.
  bool skinnedShadows;
};

struct QualityLevel {
  static constexpr int kCount = 3;
  static void Set(int level);
  static int Get();
  static QualitySettings Current();
};

}  // namespace wm
