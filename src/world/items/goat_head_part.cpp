/*
 * Registers the goat head part and exposes partID as its configurable field.
 */
#include "world/items/goat_head_part.hpp"

WM_REGISTER_COMPONENT(GoatHeadPart) { r.Field("partID", &GoatHeadPart::partID); }
