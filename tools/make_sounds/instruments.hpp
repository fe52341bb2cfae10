#pragma once
// Building blocks shared by the recipes: struck objects, bells, thumps, creaks, plucks.
// Each renders into a fresh buffer starting at time 0.
#include <cstdint>
#include <vector>

#include "dsp.hpp"

namespace sounds {

// One resonance of a struck object: frequency (Hz), level, decay time constant (s).
struct Mode {
  float frequency, gain, decay;
};

// Struck object: decaying modes plus a short noise transient of `strike` level.
Samples Strike(const std::vector<Mode>& modes, float seconds, float rate, std::uint64_t seed,
               float strike = 0.3f);

// A bell or tine: partial ratios over a fundamental, each decaying faster the higher it is.
Samples Bell(float frequency, float seconds, float rate, std::uint64_t seed, float brightness = 1.0f);

// A dull body hitting a wooden floor: falling low sine plus a muffled noise burst.
Samples Thump(float frequency, float seconds, float rate, std::uint64_t seed, float weight = 1.0f);

// Friction creak (stick-slip): pulses at a wandering rate through wooden body resonances.
// `fromHz` to `toHz` is the pulse rate across the creak; `roughness` adds wander.
Samples Creak(float seconds, float fromHz, float toHz, float rate, std::uint64_t seed,
              float roughness = 0.3f);

// Noise burst band-passed at `frequency`, `seconds` long with a fast attack.
Samples NoiseBurst(float frequency, float q, float seconds, float rate, std::uint64_t seed);

// Bass drum: a sine falling from `high` to `low` Hz.
Samples Kick(float high, float low, float seconds, float rate);

// Soft analogue-style note: a few-partial saw through a closing low-pass.
Samples Pluck(float frequency, float seconds, float rate, float brightness = 2000.0f);

float MidiToHz(float note);

}  // namespace sounds
