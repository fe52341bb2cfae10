#pragma once
// How to create a capsule character controller, and what a move touched.
#include <cstdint>

#include "platform/core/math.hpp"

namespace wm {

// The capsule stands upright whatever the owner's rotation; `center` is a world-axis
// offset from the controller's position (its object's pivot) to the capsule's middle.
struct CharacterControllerDef {
  Vec3 position;
  float height = 2.0f;  // total, including caps; never below 2 × radius
  float radius = 0.5f;
  Vec3 center;
  float stepOffset = 0.3f;   // highest ledge climbed without jumping
  float slopeLimit = 45.0f;  // degrees; steeper surfaces act as walls
  float skinWidth = 0.02f;   // gap kept between the capsule and what it touches
  // Speed along the move given to dynamic bodies the capsule walks into (they never block
  // it); MoveAndSlide gives at most the capsule's own speed.
  float pushSpeed = 2.0f;
  int layer = 0;
  uint64_t user = 0;
  bool enabled = true;
};

// What the last move touched.
struct MoveFlags {
  bool below = false;  // ground within the slope limit: the controller is grounded
  bool sides = false;  // walls and surfaces too steep to stand on
  bool above = false;  // ceilings
  constexpr bool operator==(const MoveFlags&) const = default;
};

}  // namespace wm
