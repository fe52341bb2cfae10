/*
 * Builds a voice one sample per call: the slope of a glottal pulse is mixed with breath noise,
 * then passed in series through up to four resonators, whose state carries over to the next call
 * like the phase does.
 */
#include "formant_voice.hpp"

#include <cmath>

namespace sounds {
namespace {

// Rosenberg glottal pulse over one period: opens slowly, closes fast, stays shut.
float GlottalPulse(float p) {
  if (p < 0.6f) return 0.5f * (1.0f - std::cos(float(kTau) * 0.5f * p / 0.6f));
  if (p < 0.8f) return std::cos(float(kTau) * 0.25f * (p - 0.6f) / 0.2f);
  return 0.0f;
}

}  // namespace

float FormantVoice::Next(float pitch, float voiced, float breath, const Vowel& vowel, float growl) {
  jitter_ += 0.02f * (rng_.Bipolar() - jitter_);
  const float f0 = pitch * (1.0f + 0.012f * jitter_);
  phase_ += f0 / rate_;
  if (phase_ >= 1.0f) {
    phase_ -= std::floor(phase_);
    oddCycle_ = !oddCycle_;
    cycleGain_ = (oddCycle_ ? 1.0f - growl : 1.0f) * (1.0f + 0.06f * rng_.Bipolar());
  }
  const float pulse = GlottalPulse(phase_);
  // Dividing the step by the phase advance f0 / rate_ gives the slope per cycle, so loudness does
  // not follow pitch; pitch must not be zero.
  const float source = (pulse - previousPulse_) * rate_ / (f0 * 5.0f) * cycleGain_;
  previousPulse_ = pulse;
  // Breath is louder while the glottis is open.
  const float noise = rng_.Bipolar() * (0.35f + 0.65f * (voiced > 0 ? pulse : 1.0f));

  float x = voiced * source + breath * noise * 0.6f;
  const float frequencies[4] = {vowel.f1, vowel.f2, vowel.f3, vowel.f4};
  const float bandwidths[4] = {70, 100, 160, 220};
  float y = 0;
  for (int i = 0; i < 4; ++i) {
    // Ends the chain near half the sample rate: at 8000 Hz, formants from 3600 Hz up drop out.
    if (frequencies[i] >= rate_ * 0.45f) break;
    formants_[i].Set(frequencies[i], bandwidths[i] * (frequencies[i] / 1000.0f + 0.6f), rate_);
    x = formants_[i].Process(x);
    y = x;
  }
  return y;
}

}  // namespace sounds
