#pragma once
// A source-filter voice: glottal pulses and breath noise through four formant resonances.
// Enough for laughs, howls, hums, cries and whispers; no words.
#include <cstdint>

#include "dsp.hpp"

namespace sounds {

struct Vowel {
  float f1, f2, f3, f4;
};

// Adult formant frequencies, Hz.
inline constexpr Vowel kVowelA{730, 1090, 2440, 3400};
inline constexpr Vowel kVowelE{530, 1840, 2480, 3400};
inline constexpr Vowel kVowelI{270, 2290, 3010, 3500};
inline constexpr Vowel kVowelO{570, 840, 2410, 3300};
inline constexpr Vowel kVowelU{300, 870, 2240, 3300};
inline constexpr Vowel kNasalM{250, 1100, 2300, 3300};
inline constexpr Vowel kLiquidL{360, 1300, 2700, 3300};

inline Vowel Blend(Vowel a, Vowel b, float t) {
  return {a.f1 + (b.f1 - a.f1) * t, a.f2 + (b.f2 - a.f2) * t, a.f3 + (b.f3 - a.f3) * t,
          a.f4 + (b.f4 - a.f4) * t};
}
// Vocal tract length: above 1 is smaller (a child, a doll), below 1 is bigger (the boss).
inline Vowel Scaled(Vowel v, float k) { return {v.f1 * k, v.f2 * k, v.f3 * k, v.f4 * k}; }

class FormantVoice {
 public:
  FormantVoice(float rate, std::uint64_t seed) : rate_(rate), rng_(seed) {}

  // One sample. `voiced` and `breath` are the levels of pulses and noise (0..1); `growl`
  // weakens every other pulse, which sounds an octave lower and rough.
  float Next(float pitch, float voiced, float breath, const Vowel& vowel, float growl = 0);

 private:
  float rate_;
  Rng rng_;
  float phase_ = 0;
  float previousPulse_ = 0;
  float jitter_ = 0;
  float cycleGain_ = 1;
  bool oddCycle_ = false;
  Resonator formants_[4];
};

}  // namespace sounds
