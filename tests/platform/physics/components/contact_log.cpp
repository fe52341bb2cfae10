#include "physics_scene.hpp"

namespace wm::test {
WM_REGISTER_COMPONENT(ContactLog) {}
}  // namespace wm::test
