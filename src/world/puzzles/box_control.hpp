#pragma once
// BoxControl: marks a box prop; it has no fields and no behaviour.
#include "platform/core/engine.hpp"

class BoxControl : public wm::Component {
  WM_COMPONENT(BoxControl, wm::Component)
};
