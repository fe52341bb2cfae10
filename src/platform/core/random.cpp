/*
 * Draws from a seeded 64-bit engine; the static functions share the current world's generator, so
 * each draw shifts the ones after it.
 */
#include "platform/core/random.hpp"

#include "platform/core/world.hpp"

namespace wm {

int RandomGenerator::Range(int a, int b) {
  if (b <= a) return a;
  // The distribution includes both ends, so Range(0, 3) passes 2 as its upper bound.
  return std::uniform_int_distribution<int>(a, b - 1)(m_engine);
}

float RandomGenerator::Range(float a, float b) {
  if (b <= a) return a;
  // Draw in [0, 1] inclusive so both ends can come up.
  double u = static_cast<double>(m_engine() >> 11) * (1.0 / 9007199254740991.0);
  return static_cast<float>(a + (b - a) * u);
}

int Random::Range(int a, int b) { return World::Current().Rng().Range(a, b); }
float Random::Range(float a, float b) { return World::Current().Rng().Range(a, b); }
float Random::Value() { return World::Current().Rng().Value(); }

}  // namespace wm
