/*
 * Binds Outline's look to the key names used in records.
 */
#include "platform/render/outline.hpp"

namespace wm {

WM_REGISTER_COMPONENT(Outline) { r.Field("color", &Outline::color).Field("width", &Outline::width); }

}  // namespace wm
