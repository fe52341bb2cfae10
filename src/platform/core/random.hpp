#pragma once
// The world's seeded random generator. Range(int a, int b) draws from [a, b);
// Range(float a, float b) from [a, b].
#include <cstdint>
#include <random>

namespace wm {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 0x5eed) : m_engine(seed) {}
  void Seed(uint64_t seed) { m_engine.seed(seed); }
  int Range(int a, int b);          // [a, b); returns a when b <= a
  float Range(float a, float b);    // [a, b]
  float Value() { return Range(0.0f, 1.0f); }
  std::mt19937_64& Engine() { return m_engine; }

 private:
  std::mt19937_64 m_engine;
};

// The current world's generator.
struct Random {
  static int Range(int a, int b);
  static float Range(float a, float b);
  static float Value();
};

}  // namespace wm
