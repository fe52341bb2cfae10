#pragma once
// The desktop front end: an SDL window with an OpenGL 3.3 context, the scene's
// level geometry drawn lit and fogged from the active camera, and the screens
// of the user-interface model drawn with Dear ImGui. In play the pointer is
// captured and turns the view; a game controller is taken when plugged in.
// Runs without a display too (SDL_VIDEODRIVER=offscreen), which tests use.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_system.hpp"
#include "platform/core/math.hpp"

namespace wm {

class World;
class Scene;
class VirtualPad;
struct RenderStats;

struct DesktopOptions {
  int width = 1280;
  int height = 720;
  std::string title;
  bool vsync = true;
};

class DesktopFrontend : public EngineSystem {
 public:
  explicit DesktopFrontend(World& world);
  ~DesktopFrontend() override;

  // Opens the window; false with a message when no window or context can be made.
  bool Open(const DesktopOptions& options, std::string& error);
  bool IsOpen() const { return m_impl != nullptr; }

  int Order() const override { return -95; }
  void OnInput() override;
  void OnDraw() override;
  void OnSceneActivated(Scene& scene) override;

  // What the scene renderer holds and drew last (benchmarks); zeros without a window.
  RenderStats SceneStats() const;

  // The last drawn frame as RGBA rows, bottom row first (tests).
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  // Scripted pointer input for tests: a click at a point of the 1280x720 reference canvas (y up).
  void QueueClick(Vec2 referencePoint);
  // Scripted steering key for tests: Tab, ShiftTab, Up, Down, Left, Right, Enter, Escape.
  void QueueKey(const std::string& name);
  // Whether play holds the pointer now (captured, relative motion).
  bool PointerCaptured() const;
  // Whether a game controller is open.
  bool PadConnected() const;
  // The software controller the "pad" script command drives (tests), or null without a window.
  VirtualPad* VirtualController();
  // Writes the last drawn frame as a PNG.
  bool SaveScreenshot(const std::string& path) const;

 private:
  struct Impl;
  void LoadFonts();
  void SteeringKey(int sym, bool shift, bool alt, bool navigate);
  World& m_world;
  std::unique_ptr<Impl> m_impl;
  mutable bool m_lastFrameInBack = false;
};

}  // namespace wm
