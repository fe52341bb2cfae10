/*
 * Computes the house's fixed geometry from a few numbers: the wall boxes and the room centres
 * share one 10 m grid centred on the origin.
 */
#include "house_layout.hpp"

namespace wm::house {

std::array<StaticBox, kStaticBoxCount> StaticBoxes() {
  std::array<StaticBox, kStaticBoxCount> boxes;
  int n = 0;
  boxes[n++] = {{0, -0.1f, 0}, {20, 0.1f, 20}};
  boxes[n++] = {{-20, 1.5f, 0}, {0.1f, 1.5f, 20}};
  boxes[n++] = {{20, 1.5f, 0}, {0.1f, 1.5f, 20}};
  boxes[n++] = {{0, 1.5f, -20}, {20, 1.5f, 0.1f}};
  boxes[n++] = {{0, 1.5f, 20}, {20, 1.5f, 0.1f}};
  // Each 10 m segment of an interior line is two 4 m pieces around a 2 m doorway.
  for (float line : {-10.0f, 0.0f, 10.0f}) {
    for (int seg = 0; seg < 4; ++seg) {
      // For seg 1, s0 is -10, so the pieces are centred at -8 and -2 and cover -10 to -6 and -4 to
      // 0, leaving the doorway from -6 to -4.
      const float s0 = -20.0f + 10.0f * seg;
      const float a = s0 + 2.0f, b = s0 + 8.0f;
      boxes[n++] = {{line, 1.5f, a}, {0.1f, 1.5f, 2}};
      boxes[n++] = {{line, 1.5f, b}, {0.1f, 1.5f, 2}};
      boxes[n++] = {{a, 1.5f, line}, {2, 1.5f, 0.1f}};
      boxes[n++] = {{b, 1.5f, line}, {2, 1.5f, 0.1f}};
    }
  }
  // 5 outer boxes plus 3 lines x 4 segments x 4 pieces fill all 53 slots.
  return boxes;
}

Vec3 RoomCentre(int room) {
  // Room 6 is column 2, row 1, so its centre is (5, 0, -5).
  return {-15.0f + 10.0f * static_cast<float>(room % 4), 0.0f, -15.0f + 10.0f * static_cast<float>(room / 4)};
}

}  // namespace wm::house
