/*
 * Registers the crosshair's colours and radii as named fields; `lit` is not among them.
 */
#include "platform/ui/crosshair.hpp"

#include "platform/core/game_object.hpp"

namespace wm {

WM_REGISTER_COMPONENT(Crosshair) {
  r.Field("color", &Crosshair::color).Field("litColor", &Crosshair::litColor);
  r.Field("radius", &Crosshair::radius).Field("litRadius", &Crosshair::litRadius);
}

}  // namespace wm
