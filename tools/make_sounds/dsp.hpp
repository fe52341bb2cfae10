#pragma once
// Small synthesis kit for the sound builder: noise, oscillators, filters, envelopes, a
// reverb and buffer helpers. Everything is deterministic: the same seed gives the same file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sounds {

using Samples = std::vector<float>;

inline constexpr double kTau = 6.283185307179586;

// xorshift64*: the same numbers on every machine, unlike the standard distributions.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  float Uniform() { return static_cast<float>((Next() >> 40) * (1.0 / 16777216.0)); }  // [0, 1)
  float Bipolar() { return Uniform() * 2.0f - 1.0f; }
  float Range(float a, float b) { return a + (b - a) * Uniform(); }

 private:
  std::uint64_t state_;
};

// Pink-ish noise (Paul Kellet's economy filter over white noise).
class PinkNoise {
 public:
  explicit PinkNoise(std::uint64_t seed) : rng_(seed) {}
  float Next() {
    float w = rng_.Bipolar();
    b0_ = 0.99765f * b0_ + w * 0.0990460f;
    b1_ = 0.96300f * b1_ + w * 0.2965164f;
    b2_ = 0.57000f * b2_ + w * 1.0526913f;
    return (b0_ + b1_ + b2_ + w * 0.1848f) * 0.25f;
  }

 private:
  Rng rng_;
  float b0_ = 0, b1_ = 0, b2_ = 0;
};

// Brown noise: integrated white noise with a leak.
class BrownNoise {
 public:
  explicit BrownNoise(std::uint64_t seed) : rng_(seed) {}
  float Next() {
    y_ = 0.996f * y_ + 0.06f * rng_.Bipolar();
    return y_ * 3.0f;
  }

 private:
  Rng rng_;
  float y_ = 0;
};

class OnePoleLowpass {
 public:
  OnePoleLowpass(float cutoff, float rate) { Set(cutoff, rate); }
  void Set(float cutoff, float rate) { a_ = 1.0f - std::exp(static_cast<float>(-kTau) * cutoff / rate); }
  float Process(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 1, y_ = 0;
};

// Direct-form biquad with the usual cookbook shapes; cutoffs may move every sample.
class Biquad {
 public:
  void Lowpass(float f, float q, float rate) { Design(f, q, rate, Shape::Low); }
  void Highpass(float f, float q, float rate) { Design(f, q, rate, Shape::High); }
  void Bandpass(float f, float q, float rate) { Design(f, q, rate, Shape::Band); }
  float Process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  enum class Shape { Low, High, Band };
  void Design(float f, float q, float rate, Shape shape) {
    f = std::clamp(f, 10.0f, rate * 0.45f);
    const double w = kTau * f / rate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    double b0, b1, b2;
    switch (shape) {
      case Shape::Low: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
      case Shape::High: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
      default: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    b0_ = float(b0 / a0);
    b1_ = float(b1 / a0);
    b2_ = float(b2 / a0);
    a1_ = float(-2 * c / a0);
    a2_ = float((1 - alpha) / a0);
  }
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A two-pole resonance with unity gain at 0 Hz: one formant of a vocal tract.
class Resonator {
 public:
  void Set(float frequency, float bandwidth, float rate) {
    const double r = std::exp(-kTau * 0.5 * bandwidth / rate);
    b_ = float(2 * r * std::cos(kTau * frequency / rate));
    c_ = float(-r * r);
    a_ = 1.0f - b_ - c_;
  }
  float Process(float x) {
    float y = a_ * x + b_ * y1_ + c_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float a_ = 1, b_ = 0, c_ = 0, y1_ = 0, y2_ = 0;
};

// Phase accumulator; waveforms read the phase in [0, 1).
class Oscillator {
 public:
  float Step(float frequency, float rate) {
    float p = phase_;
    phase_ += frequency / rate;
    phase_ -= std::floor(phase_);
    return p;
  }
  float Sine(float frequency, float rate) { return std::sin(float(kTau) * Step(frequency, rate)); }
  // Band-limited enough for low notes at our rates: a few sine partials.
  float SoftSaw(float frequency, float rate, int partials = 8) {
    float p = Step(frequency, rate), s = 0;
    for (int k = 1; k <= partials && k * frequency < rate * 0.45f; ++k)
      s += std::sin(float(kTau) * p * k) / k;
    return s * 0.55f;
  }

 private:
  float phase_ = 0;
};

// Freeverb-style room: parallel damped combs into series all-passes, mono.
class Reverb {
 public:
  Reverb(float rate, float roomSize, float damping) {
    const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int passes[] = {556, 441, 341, 225};
    const float scale = rate / 44100.0f;
    for (int n : combs) combs_.push_back(Comb(std::max(8, int(n * scale)), roomSize, damping));
    for (int n : passes) passes_.push_back(AllPass(std::max(4, int(n * scale))));
  }
  float Process(float x) {
    float in = x * 0.015f, out = 0;
    for (Comb& c : combs_) out += c.Process(in);
    for (AllPass& a : passes_) out = a.Process(out);
    return out;
  }

 private:
  struct Comb {
    Comb(int n, float feedback, float damp) : buffer(n, 0.0f), feedback(feedback), damp(damp) {}
    float Process(float x) {
      float y = buffer[index];
      store = y * (1 - damp) + store * damp;
      buffer[index] = x + store * feedback;
      index = (index + 1) % buffer.size();
      return y;
    }
    std::vector<float> buffer;
    float feedback, damp, store = 0;
    std::size_t index = 0;
  };
  struct AllPass {
    explicit AllPass(int n) : buffer(n, 0.0f) {}
    float Process(float x) {
      float b = buffer[index];
      buffer[index] = x + b * 0.5f;
      index = (index + 1) % buffer.size();
      return b - x;
    }
    std::vector<float> buffer;
    std::size_t index = 0;
  };
  std::vector<Comb> combs_;
  std::vector<AllPass> passes_;
};

// --- envelopes ---------------------------------------------------------------------------

// Rises over `attack`, then decays exponentially with time constant `decay`.
inline float Hit(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Attack, hold at 1, release; 0 outside [0, length].
inline float Window(float t, float attack, float release, float length) {
  if (t < 0 || t > length) return 0;
  float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
  float r = release > 0 ? std::min(1.0f, (length - t) / release) : 1.0f;
  return std::min(a, r);
}

inline float Smooth(float x) {  // 0..1 -> 0..1, eased at both ends
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

// --- buffers -----------------------------------------------------------------------------

inline Samples Silence(float seconds, float rate) {
  return Samples(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0f);
}

inline float Peak(const Samples& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::abs(x));
  return p;
}

inline void Normalize(Samples& s, float peak) {
  float p = Peak(s);
  if (p > 1e-9f)
    for (float& x : s) x *= peak / p;
}

// Adds `source` into `target` from `at` seconds on, scaled by `gain`.
inline void MixInto(Samples& target, const Samples& source, float at, float rate, float gain = 1) {
  long start = std::lround(at * rate);
  for (std::size_t i = 0; i < source.size(); ++i) {
    long j = start + static_cast<long>(i);
    if (j >= 0 && j < static_cast<long>(target.size())) target[j] += source[i] * gain;
  }
}

// Short fades at both ends so a one-shot starts and ends without a click.
inline void FadeEdges(Samples& s, float rate, float in = 0.002f, float out = 0.02f) {
  const std::size_t ni = std::min(s.size(), std::size_t(in * rate));
  const std::size_t no = std::min(s.size(), std::size_t(out * rate));
  for (std::size_t i = 0; i < ni; ++i) s[i] *= float(i) / ni;
  for (std::size_t i = 0; i < no; ++i) s[s.size() - 1 - i] *= float(i) / no;
}

inline void SoftClip(Samples& s, float drive) {
  for (float& x : s) x = std::tanh(x * drive) / std::tanh(drive);
}

// Adds a reverb tail (wet) to a dry buffer, extending it by `tail` seconds.
inline Samples WithReverb(const Samples& dry, float rate, float wet, float room = 0.84f,
                          float damping = 0.3f, float tail = 0.8f) {
  Reverb reverb(rate, room, damping);
  Samples out(dry.size() + static_cast<std::size_t>(tail * rate), 0.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float x = i < dry.size() ? dry[i] : 0.0f;
    out[i] = x * (1 - wet * 0.5f) + reverb.Process(x) * wet;
  }
  return out;
}

// Reads `s` at a different speed (linear interpolation): 0.5 = an octave down, twice as long.
inline Samples Resample(const Samples& s, float speed) {
  Samples out(static_cast<std::size_t>(s.size() / speed));
  for (std::size_t i = 0; i < out.size(); ++i) {
    float pos = i * speed;
    std::size_t k = static_cast<std::size_t>(pos);
    float f = pos - k;
    float a = s[std::min(k, s.size() - 1)], b = s[std::min(k + 1, s.size() - 1)];
    out[i] = a + (b - a) * f;
  }
  return out;
}

// Makes a bed rendered `loopLength + crossfade` long loop seamlessly at `loopLength`: the
// overhang fades into the beginning, so the last sample leads straight into the first.
inline void MakeLoop(Samples& s, std::size_t loopLength, std::size_t crossfade) {
  crossfade = std::min({crossfade, loopLength, s.size() - std::min(s.size(), loopLength)});
  for (std::size_t i = 0; i < crossfade; ++i) {
    float w = float(i) / crossfade;  // 0 at the start: all overhang
    s[i] = s[i] * std::sqrt(w) + s[loopLength + i] * std::sqrt(1 - w);
  }
  s.resize(loopLength);
}

// For beds built from events (notes, drips, creaks): whatever rings past `loopLength` is
// folded back onto the beginning, as if the loop had already been playing.
inline void WrapTail(Samples& s, std::size_t loopLength) {
  for (std::size_t i = loopLength; i < s.size(); ++i) s[i % loopLength] += s[i];
  s.resize(loopLength);
}

}  // namespace sounds
