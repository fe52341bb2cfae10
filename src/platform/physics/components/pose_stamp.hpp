#pragma once
// Internal to the physics components: notices that game code moved an object.
#include <cstdint>

#include "platform/core/game_object.hpp"

namespace wm::physics_detail {

// Changes whenever a transform from `object` up to (not including) `stop` is written or the
// chain of parents changes: versions only grow, and the objects' addresses are mixed in.
inline uint64_t PoseStamp(const GameObject& object, const GameObject* stop = nullptr) {
  uint64_t stamp = 0;
  for (const GameObject* o = &object; o && o != stop; o = o->Parent())
    stamp += o->GetTransform().Version() + (reinterpret_cast<uintptr_t>(o) << 20);
  return stamp;
}

}  // namespace wm::physics_detail
