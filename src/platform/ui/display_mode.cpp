/*
 * Keeps the chosen window mode plus a one-shot flag; two switches before TakeChange still report
 * one change, though the mode ends where it began.
 */
#include "platform/ui/display_mode.hpp"

namespace wm {
namespace {
bool g_fullscreen = false;
bool g_changed = false;
}  // namespace

void DisplayMode::SetFullscreen(bool fullscreen) {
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
