/*
 * Registers TestItem in one source file, since several may include its header.
 */
#include "player_scene.hpp"

namespace player_test {
WM_REGISTER_COMPONENT(TestItem) {}
}  // namespace player_test
