/*
 * Registers the marker; the body is empty because there is nothing to expose.
 */
#include "world/puzzles/box_control.hpp"

WM_REGISTER_COMPONENT(BoxControl) {}
