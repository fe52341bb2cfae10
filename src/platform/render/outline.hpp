#pragma once
// Outline: the highlight drawn around a model (its object and the meshes below it).
// Shown exactly while the component is enabled in an active object.
#include "platform/core/engine.hpp"

namespace wm {

class Outline final : public Component {
  WM_COMPONENT(Outline, Component)
 public:
  Color color{1.0f, 0.85f, 0.4f, 1.0f};
  float width = 2.0f;  // pixels

  bool IsShown() const { return IsActiveAndEnabled(); }
};

}  // namespace wm
