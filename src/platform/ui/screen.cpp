/*
 * Holds the one current screen. SetMargin lays the canvas out again from the stored size, which
 * replaces a safe area given through Set.
 */
#include "platform/ui/screen.hpp"

#include <algorithm>

namespace wm {
namespace {
ScreenInfo g_screen;
float g_margin = 0;
}  // namespace

ScreenInfo Screen::Current() { return g_screen; }
void Screen::Set(const ScreenInfo& info) { g_screen = info; }

void Screen::SetCanvas(float width, float height) {
  // At most a quarter of the shorter side, 180 at 1280x720, so at least half of each dimension
  // stays safe.
  float m = std::clamp(g_margin, 0.0f, std::min(width, height) * 0.25f);
  g_screen = {width, height, {m, m}, {width - m, height - m}};
}

void Screen::SetMargin(float pixels) {
  g_margin = std::max(0.0f, pixels);
  SetCanvas(g_screen.width, g_screen.height);
}

float Screen::Margin() { return g_margin; }

}  // namespace wm
