#include "platform/ui/touch_overlay.hpp"

#include "platform/core/game_object.hpp"

namespace wm {
namespace {
// Main thread only, like the rest of the interface model.
bool g_asked = false;
bool g_touched = false;
}  // namespace

WM_REGISTER_COMPONENT(TouchOverlay) {}

void TouchOverlay::SetAsked(bool asked) { g_asked = asked; }
void TouchOverlay::NoteTouch() { g_touched = true; }
bool TouchOverlay::Shown() { return g_asked || g_touched; }
void TouchOverlay::Reset() { g_asked = g_touched = false; }

}  // namespace wm
