#pragma once
// The workload's portable random numbers: every implementation of the house sim draws the same
// sequence, so agents and boxes start in the same places whatever engine runs them.
#include <cstdint>

namespace wm::house {

class Lcg {
 public:
  explicit Lcg(uint32_t seed) : m_state(seed) {}

  // Advances the state, then returns it as a fraction in [0, 1).
  double Next() {
    m_state = 1664525u * m_state + 1013904223u;  // mod 2^32 by unsigned wrap-around
    return m_state / 4294967296.0;
  }
  int Room() { return static_cast<int>(Next() * 16.0); }
  // Draws rooms until one differs from `room`.
  int OtherRoom(int room) {
    int r;
    do r = Room();
    while (r == room);
    return r;
  }

 private:
  uint32_t m_state;
};

}  // namespace wm::house
