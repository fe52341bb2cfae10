#pragma once
// Whether play holds the pointer: a look field is shown and no panel, dialog or text
// field lies over it. While it does the window captures the pointer (hidden, relative
// motion) and the mouse turns the view; menus, pause, popups and cutscenes (which hide
// the look field) get the pointer back.
namespace wm {

class World;

bool PlayHoldsPointer(const World& world);

}  // namespace wm
