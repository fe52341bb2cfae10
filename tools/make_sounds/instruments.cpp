/*
 * Supplies the building blocks for the recipes: decaying modes, bells, thumps, creaks, noise
 * bursts, kicks and plucks, plus a note-to-frequency conversion. Each instrument fills a new
 * buffer of the requested length sample by sample and leaves its peak level as it falls out, so
 * callers balance layers by gain. Those that use randomness take a seed and build their own
 * generator from it, which makes a call independent of the calls before it. Bell only works out a
 * list of modes and lets Strike render them.
 */
#include "instruments.hpp"

#include <cmath>

namespace sounds {

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880; fractional notes fall in between.
float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

Samples Strike(const std::vector<Mode>& modes, float seconds, float rate, std::uint64_t seed,
               float strike) {
  Rng rng(seed);
  Samples out = Silence(seconds, rate);
  for (const Mode& m : modes) {
    // Modes this close to half the sample rate are left out, as they could alias. They also draw
    // no phase, so the random values after them shift.
    if (m.frequency >= rate * 0.45f) continue;
    const float phase = rng.Uniform() * float(kTau);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float t = i / rate;
      out[i] += m.gain * std::exp(-t / m.decay) * std::sin(float(kTau) * m.frequency * t + phase);
    }
  }
  Biquad hp;
  hp.Highpass(1500, 0.7f, rate);
  const std::size_t burst = std::min(out.size(), std::size_t(0.006f * rate));
  for (std::size_t i = 0; i < burst; ++i)
    out[i] += strike * hp.Process(rng.Bipolar()) * (1.0f - float(i) / burst);
  // Random phases mean the modes rarely start at zero; this ramp over 20 samples, from 0 through
  // 0.5 at sample 10, removes the resulting click.
  for (std::size_t i = 0; i < std::min<std::size_t>(out.size(), 20); ++i) out[i] *= i / 20.0f;
  return out;
}

Samples Bell(float frequency, float seconds, float rate, std::uint64_t seed, float brightness) {
  // Ratios of a small bell: hum, fundamental, minor third, fifth, octave and some inharmonics.
  const float ratios[] = {0.5f, 1.0f, 1.19f, 1.5f, 2.0f, 2.74f, 3.76f, 5.4f};
  const float gains[] = {0.25f, 1.0f, 0.45f, 0.3f, 0.35f, 0.25f, 0.15f, 0.08f};
  std::vector<Mode> modes;
  for (int k = 0; k < 8; ++k) {
    // Higher partials die sooner: in a 2 s bell the fundamental has a time constant of 0.9 s and
    // the octave about 0.52 s.
    const float decay = seconds * 0.45f / std::pow(ratios[k], 0.8f);
    // Brightness affects only the top three partials here, from ratio 2.74 up, and the strike
    // noise below.
    modes.push_back({frequency * ratios[k], gains[k] * (k > 4 ? brightness : 1.0f), decay});
  }
  return Strike(modes, seconds, rate, seed, 0.05f * brightness);
}

Samples Thump(float frequency, float seconds, float rate, std::uint64_t seed, float weight) {
  Rng rng(seed);
  Samples out = Silence(seconds, rate);
  OnePoleLowpass lp(700.0f, rate);
  float phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = i / rate;
    const float f = frequency * (0.65f + 0.35f * std::exp(-t / 0.03f));
    // The pitch falls toward 65% of `frequency`, 105 to about 68 Hz, so the phase is summed step
    // by step; computing it as f * t would bend the pitch wrongly.
    phase += float(kTau) * f / rate;
    // `weight` stretches only the decay of the body, 75 ms at 1.5; the knock keeps its length.
    const float body = std::sin(phase) * Hit(t, 0.002f, 0.05f * weight);
    const float knock = lp.Process(rng.Bipolar()) * Hit(t, 0.001f, 0.018f);
    out[i] = body * 0.8f + knock * 1.6f;
  }
  return out;
}

Samples Creak(float seconds, float fromHz, float toHz, float rate, std::uint64_t seed,
              float roughness) {
  Rng rng(seed);
  Samples out = Silence(seconds, rate);
  Biquad body[3];
  const float bodyHz[3] = {650, 1450, 2600};
  for (int k = 0; k < 3; ++k) body[k].Bandpass(bodyHz[k], 5.0f, rate);
  // Slow wander of the slip rate (three incommensurate sines) and jitter on every slip.
  const float wanderPhase[3] = {rng.Uniform(), rng.Uniform(), rng.Uniform()};
  float phase = 0, period = 1, pulse = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = i / rate, u = t / seconds;
    const float wander = (std::sin(float(kTau) * (1.3f * t + wanderPhase[0])) +
                          0.7f * std::sin(float(kTau) * (2.9f * t + wanderPhase[1])) +
                          0.5f * std::sin(float(kTau) * (4.7f * t + wanderPhase[2]))) / 2.2f;
    // `wander` stays within -1 and 1 because its weights add up to 2.2, so a roughness below 1
    // keeps the slip rate positive for positive frequencies.
    const float hz = (fromHz + (toHz - fromHz) * Smooth(u)) * (1.0f + roughness * wander);
    phase += hz / rate * period;
    // Halving comes before the slip test, so a new pulse enters the filters at full height and
    // fades within a few samples.
    pulse *= 0.5f;
    if (phase >= 1.0f) {
      phase -= 1.0f;
      // Scales the phase step until the next slip, so a value above 1 brings that slip sooner.
      period = 1.0f + 0.35f * roughness * rng.Bipolar();
      pulse = rng.Uniform() < 0.08f ? 0.2f : 0.5f + 0.5f * rng.Uniform();  // now and then a slip is missed
    }
    const float x = pulse * (1.0f + 0.3f * rng.Bipolar());
    float y = body[0].Process(x) * 1.0f + body[1].Process(x) * 0.7f + body[2].Process(x) * 0.35f;
    out[i] = y * Window(t, 0.06f, 0.15f, seconds) * (0.7f + 0.3f * wander);
  }
  return out;
}

Samples NoiseBurst(float frequency, float q, float seconds, float rate, std::uint64_t seed) {
  Rng rng(seed);
  Biquad bp;
  bp.Bandpass(frequency, q, rate);
  Samples out = Silence(seconds, rate);
  // The decay is 0.3 of the length, so a 0.05 s burst has dropped to about 4% by its end.
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = bp.Process(rng.Bipolar()) * Hit(i / rate, 0.002f, seconds * 0.3f);
  return out;
}

Samples Kick(float high, float low, float seconds, float rate) {
  Samples out = Silence(seconds, rate);
  float phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = i / rate;
    // Glides from `high` to `low` with a 40 ms time constant: 70 to 32 Hz passes 46 Hz after 40
    // ms.
    phase += float(kTau) * (low + (high - low) * std::exp(-t / 0.04f)) / rate;
    out[i] = std::sin(phase) * Hit(t, 0.002f, seconds * 0.35f);
  }
  return out;
}

Samples Pluck(float frequency, float seconds, float rate, float brightness) {
  Samples out = Silence(seconds, rate);
  Oscillator osc;
  Biquad lp;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = i / rate;
    // Here `brightness` is in Hz, added to a 200 Hz floor, so the pluck opens bright and dulls as
    // it rings.
    lp.Lowpass(200.0f + brightness * std::exp(-t / 0.12f), 0.9f, rate);
    out[i] = lp.Process(osc.SoftSaw(frequency, rate, 12)) * Hit(t, 0.004f, seconds * 0.4f);
  }
  return out;
}

}  // namespace sounds
