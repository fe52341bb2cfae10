#pragma once
// Crosshair: a small mark at the centre of its rectangle showing where the view aims;
// `lit` when it rests on something the player can use (the game sets it).
#include "platform/core/component.hpp"

namespace wm {

class Crosshair : public Component {
  WM_COMPONENT(Crosshair, Component)
 public:
  Color color{0.92f, 0.9f, 0.85f, 0.75f};
  Color litColor{1.0f, 0.78f, 0.25f, 1.0f};
  float radius = 3;      // reference pixels, at rest
  float litRadius = 9;   // a ring round the dot, over something usable
  bool lit = false;
};

}  // namespace wm
