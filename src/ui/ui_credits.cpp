/*
 * Registers the credits popup, which adds no scene fields of its own.
 */
#include "ui/ui_credits.hpp"

WM_REGISTER_COMPONENT(UICredits) {}
