#pragma once
// Lays the screens out without a window and finds what crosses what: a frame of the
// UiPainter drawn into a window-less ImGui context with the window's fonts, and a check
// of its DrawnRects. Tests use it to hold every screen to "nothing covers anything".
//
// Crossings that a layout means, and so are not reported:
// - an object and what lies inside it (a caption in its button, rows in their panel);
// - anything over a backdrop (a widget that covers most of the window);
// - a widget beneath a shown panel (dimmed under it); text beneath one still shows
//   through the dim, so it is reported against what the panel draws.
#include <string>
#include <vector>

#include "platform/app/ui_painter.hpp"

namespace wm {

class World;

// One frame of the screens at this window size; what it drew. The first call makes the
// context and bakes the fonts for `sampleText` (the term tables' text).
std::vector<DrawnRect> LayOutScreens(World& world, float width, float height, const std::string& sampleText);

// A rectangle of window pixels that must stay clear too (a carried item's projection).
struct KeepClear {
  ScreenRect rect;
  std::string what;
};

// "'GameUI/PausePanel/Title' (text) crosses 'GameUI/GamePanel/HelpBox/HelperText' (text)", one a line.
std::vector<std::string> FindCrossings(const std::vector<DrawnRect>& drawn, float width, float height,
                                       const std::vector<KeepClear>& keepClear = {});

}  // namespace wm
