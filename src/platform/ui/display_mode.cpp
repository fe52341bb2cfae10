/*
 * Holds the display choices as process-wide values: setters store them, and readers poll for them.
 */
#include "platform/ui/display_mode.hpp"

#include <algorithm>
#include <cmath>

namespace wm {
namespace {
bool g_fullscreen = false;
bool g_changed = false;
float g_brightness = 1;
bool g_window = false;
}  // namespace

void DisplayMode::SetBrightness(float factor) {
  // NaN and infinity leave the last factor in place; 5 becomes 2.
  if (std::isfinite(factor)) g_brightness = std::clamp(factor, 0.25f, 2.0f);
}
float DisplayMode::Brightness() { return g_brightness; }
void DisplayMode::SetWindowOpen(bool open) { g_window = open; }
bool DisplayMode::WindowOpen() { return g_window; }

void DisplayMode::SetFullscreen(bool fullscreen) {
  // Repeating the current mode raises no change, so TakeChange stays false.
  if (g_fullscreen == fullscreen) return;
  g_fullscreen = fullscreen;
  g_changed = true;
}
bool DisplayMode::Fullscreen() { return g_fullscreen; }
bool DisplayMode::TakeChange() {
  bool c = g_changed;
  g_changed = false;
  return c;
}

}  // namespace wm
