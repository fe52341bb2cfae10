// Music and ambience loops. Each bed is built from three layers that loop in their own way:
// tones whose frequencies fit a whole number of cycles in the loop (periodic as they are),
// noise rendered past the end and cross-faded into the start, and events (notes, creaks,
// drips) whose tails are folded back onto the start.
#include <cmath>

#include "instruments.hpp"
#include "recipes.hpp"

namespace sounds {
namespace {

constexpr float kCrossfade = 1.5f;  // seconds of noise overhang
constexpr float kTail = 4.0f;       // seconds events may ring past the end

// Callers fill the layers in any order, then call Finish once, since it changes noise and events
// in place. The layers differ in length: for a 16 s loop tones hold 16 s, noise 17.5 s and events
// 20 s.
class Bed {
 public:
  Bed(float seconds, float rate)
      : seconds(seconds), rate(rate), tones(Silence(seconds, rate)),
        noise(Silence(seconds + kCrossfade, rate)), events(Silence(seconds + kTail, rate)) {}

  // The nearest frequency that repeats exactly over the loop.
  float Fit(float hz) const { return std::max(1.0f, std::round(hz * seconds)) / seconds; }
  // Slow swell between `low` and 1 with `cycles` per loop.
  float Swell(double t, int cycles, float low, float phase = 0) const {
    // A whole number of `cycles` brings the sine back to its starting value at the seam. `phase`
    // is in turns: 0.75 starts at the bottom, so with `low` 0 the tone is silent where the loop
    // joins.
    return low + (1 - low) * 0.5f * (1 + std::sin(float(kTau) * (cycles * t / seconds + phase)));
  }

  // A tone of partials (ratios over `hz`, each fitted) with gain `gain(t)`.
  template <typename Gain>
  void AddTone(float hz, std::initializer_list<std::pair<float, float>> partials, Gain gain) {
    for (auto [ratio, level] : partials) {
      // Each partial is fitted by itself, so an upper one may sit slightly off a whole multiple:
      // over 16 s, 73.42 Hz becomes 1175 cycles or 73.4375 Hz, and its double 2349 cycles or
      // 146.8125 Hz.
      const double f = Fit(hz * ratio);
      for (std::size_t i = 0; i < tones.size(); ++i) {
        const double t = i / double(rate);
        // The gain has to repeat over the loop as well, or the tone would jump at the seam.
        tones[i] += level * gain(t) * float(std::sin(kTau * f * t));
      }
    }
  }

  void AddEvent(const Samples& s, float at, float gain = 1) { MixInto(events, s, at, rate, gain); }

  Samples Finish(float eventReverb) {
    if (eventReverb > 0) {
      // Reverb comes before the fold, so its ring past the loop's end is carried onto the start
      // too.
      Samples wet = WithReverb(events, rate, eventReverb, 0.85f, 0.35f, 0.0f);
      events.swap(wet);
    }
    const std::size_t loop = tones.size();
    MakeLoop(noise, loop, static_cast<std::size_t>(kCrossfade * rate));
    WrapTail(events, loop);
    Samples out(loop);
    for (std::size_t i = 0; i < loop; ++i) out[i] = tones[i] + noise[i] + events[i];
    return out;
  }

  float seconds, rate;
  Samples tones, noise, events;
};

Samples Drip(float rate, std::uint64_t seed, float pitch) {
  Rng rng(seed);
  Samples out = Silence(0.25f, rate);
  float phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = i / rate;
    // The pitch climbs to 2.2 times its start in the first 20 ms, 900 Hz to 1980 Hz, then holds.
    // Summing the phase step by step keeps the wave unbroken while the frequency moves.
    phase += float(kTau) * pitch * (1.0f + 1.2f * std::min(1.0f, t / 0.02f)) / rate;
    out[i] = std::sin(phase) * Hit(t, 0.001f, 0.035f);
  }
  return out;
}

Samples Chirp(float hz, int pulses, float rate) {
  Samples out = Silence(pulses * 0.022f + 0.02f, rate);
  for (int p = 0; p < pulses; ++p)
    for (std::size_t i = 0; i < std::size_t(0.013f * rate); ++i) {
      const float t = i / rate;
      std::size_t j = std::size_t(p * 0.022f * rate) + i;
      // Half a sine turn over 13 ms lifts each pulse from zero and back, which avoids clicks at
      // its edges.
      if (j < out.size()) out[j] += std::sin(float(kTau) * hz * t) * std::sin(float(kTau) * 0.5f * t / 0.013f);
    }
  return out;
}

}  // namespace

Samples MakeMenuAmbience(float rate) {
  Bed bed(16.0f, rate);
  bed.AddTone(73.42f, {{1, 0.5f}, {2, 0.22f}, {3, 0.1f}}, [&](double t) { return bed.Swell(t, 1, 0.6f); });
  // After fitting, this lies 0.25 Hz above the first tone (73.6875 against 73.4375), so the two
  // beat every 4 s, four times a loop.
  bed.AddTone(73.42f + 0.25f, {{1, 0.35f}, {2, 0.12f}}, [&](double t) { return bed.Swell(t, 2, 0.5f, 0.3f); });
  bed.AddTone(110.0f, {{1, 0.25f}, {2, 0.08f}}, [&](double t) { return bed.Swell(t, 3, 0.3f, 0.6f); });
  bed.AddTone(174.61f, {{1, 0.08f}}, [&](double t) { return bed.Swell(t, 2, 0.0f, 0.75f); });
  PinkNoise pink(801);
  Biquad wind;
  for (std::size_t i = 0; i < bed.noise.size(); ++i) {
    const float t = i / rate;
    // These sweeps do not divide 16 s evenly; the cross-fade covers the join, so this layer need
    // not be periodic.
    wind.Bandpass(450 + 350 * std::sin(float(kTau) * t / 11.0f) + 120 * std::sin(float(kTau) * t / 3.7f), 1.6f, rate);
    const float gust = 0.55f + 0.45f * std::sin(float(kTau) * t / 7.3f) * std::sin(float(kTau) * t / 2.9f);
    bed.noise[i] = wind.Process(pink.Next()) * gust * 1.3f;
  }
  bed.AddEvent(Bell(MidiToHz(62), 4.0f, rate, 802, 0.5f), 1.0f, 0.35f);
  bed.AddEvent(Bell(MidiToHz(61), 4.0f, rate, 803, 0.5f), 9.0f, 0.3f);
  return bed.Finish(0.6f);
}

Samples MakeGameplayAmbience(float rate) {
  Bed bed(16.0f, rate);
  bed.AddTone(55.0f, {{1, 0.5f}, {2, 0.2f}, {4, 0.05f}}, [&](double t) { return bed.Swell(t, 2, 0.6f); });
  bed.AddTone(77.78f, {{1, 0.22f}, {2, 0.08f}}, [&](double t) { return bed.Swell(t, 1, 0.2f, 0.5f); });
  // Fitted to 110.3125 Hz, it beats against the 110 Hz second partial of the first tone every 3.2
  // s.
  bed.AddTone(110.3f, {{1, 0.12f}}, [&](double t) { return bed.Swell(t, 3, 0.3f); });
  BrownNoise brown(811);
  OnePoleLowpass lp(260, rate);
  for (std::size_t i = 0; i < bed.noise.size(); ++i) bed.noise[i] = lp.Process(brown.Next()) * 0.9f;
  // Bowed metal, far off, twice a turn.
  for (int k = 0; k < 2; ++k) {
    Samples scrape = Silence(3.5f, rate);
    Oscillator a, b;
    for (std::size_t i = 0; i < scrape.size(); ++i) {
      const float t = i / rate;
      const float wobble = 1 + 0.004f * std::sin(float(kTau) * 4.5f * t);
      const float f = (k ? 1180.0f : 1040.0f) * wobble;
      scrape[i] = (a.Sine(f, rate) + 0.4f * b.Sine(f * 2.76f, rate)) * Window(t, 1.2f, 2.0f, 3.5f);
    }
    bed.AddEvent(scrape, 3.0f + 8.0f * k, 0.08f);
  }
  // A slow double heartbeat, felt more than heard.
  for (float at : {6.5f, 14.5f}) {
    bed.AddEvent(Kick(60, 36, 0.4f, rate), at, 0.45f);
    bed.AddEvent(Kick(55, 34, 0.4f, rate), at + 0.28f, 0.3f);
  }
  return bed.Finish(0.5f);
}

Samples MakeBossChase(float rate) {
  // 120 beats a minute, six bars of four: twelve seconds a turn.
  Bed bed(12.0f, rate);
  // Six bars of four beats at 0.5 s fill the bed's 12 s exactly; if the tempo or the bar count
  // changes, the length must follow.
  const float beat = 0.5f;
  for (int bar = 0; bar < 6; ++bar) {
    const float start = bar * 4 * beat;
    // Note 33 for two bars, 34 for two, 33 again, then 32, a semitone under the note the loop
    // returns to.
    const float root = MidiToHz(bar < 2 ? 33 : bar < 4 ? 34 : bar == 4 ? 33 : 32);
    for (int e = 0; e < 8; ++e)
      bed.AddEvent(Pluck(root * (e % 4 == 3 ? 2.0f : 1.0f), 0.3f, rate, e % 2 ? 900 : 1600), start + e * beat / 2,
                   e % 2 ? 0.35f : 0.55f);
    bed.AddEvent(Kick(110, 42, 0.45f, rate), start, 0.9f);
    bed.AddEvent(Kick(110, 42, 0.45f, rate), start + 2 * beat, 0.8f);
    // Odd bars get an extra kick; in the last one it falls at 11.75 s, leading into the downbeat
    // at the seam.
    if (bar % 2) bed.AddEvent(Kick(110, 42, 0.45f, rate), start + 3.5f * beat, 0.6f);
    bed.AddEvent(Kick(220, 120, 0.25f, rate), start + 1.5f * beat, 0.35f);
    bed.AddEvent(Kick(200, 110, 0.25f, rate), start + 3 * beat, 0.3f);
  }
  // Trembling strings: a tight cluster whose tremolo fits the loop.
  for (float note : {57.0f, 58.0f, 64.0f}) {
    // At 8 Hz the tremolo makes 96 whole turns in 12 s, moving between 0.2 and 1 of the swell.
    bed.AddTone(MidiToHz(note), {{1, 0.12f}, {2, 0.06f}, {3, 0.04f}, {4, 0.025f}, {5, 0.015f}}, [&](double t) {
      return bed.Swell(t, 2, 0.35f) * (0.6f + 0.4f * std::sin(float(kTau) * 8.0f * float(t)));
    });
  }
  bed.AddTone(MidiToHz(76), {{1, 0.05f}, {2, 0.02f}}, [&](double t) { return bed.Swell(t, 1, 0.0f, 0.75f); });
  Rng rng(821);
  Biquad hp;
  hp.Highpass(4000, 0.7f, rate);
  for (std::size_t i = 0; i < bed.noise.size(); ++i) {  // a hiss of cymbal on every half beat
    const float t = i / rate;
    // Hits come every 0.25 s and the 1.5 s overhang holds exactly six, so the cross-fade lays hit
    // over hit.
    const float sinceHalfBeat = std::fmod(t, beat / 2);
    bed.noise[i] = hp.Process(rng.Bipolar()) * Hit(sinceHalfBeat, 0.001f, 0.025f) * 0.12f;
  }
  return bed.Finish(0.25f);
}

Samples MakeCarWalkAmbience(float rate) {
  Bed bed(16.0f, rate);
  PinkNoise pink(831);
  Rng rng(832);
  OnePoleLowpass lp(650, rate);
  Biquad leaves;
  leaves.Highpass(2500, 0.7f, rate);
  float rustle = 0;
  for (std::size_t i = 0; i < bed.noise.size(); ++i) {
    const float t = i / rate;
    const float gust = 0.5f + 0.5f * std::sin(float(kTau) * t / 9.0f) * std::sin(float(kTau) * t / 4.1f);
    // Follows its random target slowly, closing 1/2000 of the gap per sample, so the leaves swell
    // and fade instead of crackling.
    rustle += 0.0005f * (rng.Uniform() * gust - rustle);
    bed.noise[i] = lp.Process(pink.Next()) * (0.6f + 0.6f * gust) + leaves.Process(rng.Bipolar()) * rustle * 0.6f;
  }
  // The same rng made the noise above, so a change to that loop's draws or to the rate moves these
  // chirps. The step stays near 0.8 s, well above zero, so the loop ends.
  for (float t = 0.2f; t < 16.0f; t += 0.8f + rng.Range(-0.1f, 0.1f))
    bed.AddEvent(Chirp(4300, 3, rate), t, 0.08f);
  for (float t = 0.5f; t < 16.0f; t += 1.1f + rng.Range(-0.15f, 0.15f))
    bed.AddEvent(Chirp(3700, 4, rate), t, 0.05f);
  for (float at : {5.0f, 5.9f, 6.3f}) {  // a far owl
    Samples hoot = Silence(0.45f, rate);
    Oscillator osc;
    for (std::size_t i = 0; i < hoot.size(); ++i) {
      const float t = i / rate;
      hoot[i] = osc.Sine(390 - 30 * t, rate) * Window(t, 0.06f, 0.25f, 0.45f);
    }
    bed.AddEvent(hoot, at, 0.12f);
  }
  return bed.Finish(0.5f);
}

Samples MakeHomeWalkAmbience(float rate) {
  Bed bed(16.0f, rate);
  bed.AddTone(50.0f, {{1, 0.08f}, {2, 0.05f}, {3, 0.03f}}, [](double) { return 1.0f; });
  for (float note : {50.0f, 53.0f, 57.0f})
    bed.AddTone(MidiToHz(note), {{1, 0.09f}, {2, 0.03f}}, [&](double t) { return bed.Swell(t, 1, 0.1f, note / 100); });
  BrownNoise brown(841);
  OnePoleLowpass lp(320, rate);
  for (std::size_t i = 0; i < bed.noise.size(); ++i) bed.noise[i] = lp.Process(brown.Next()) * 0.8f;
  bed.AddEvent(Creak(0.7f, 120, 170, rate, 842, 0.5f), 3.2f, 0.25f);
  bed.AddEvent(Creak(0.9f, 160, 110, rate, 843, 0.6f), 10.7f, 0.2f);
  // Seven drips 16/7 s apart: the last starts at about 14.1 s and the first returns at 16.4 s, the
  // same gap.
  for (int k = 0; k < 7; ++k) bed.AddEvent(Drip(rate, 850 + k, 900 + 40 * (k % 3)), 0.4f + k * 16.0f / 7, 0.12f);
  return bed.Finish(0.55f);
}

Samples MakeHallAmbience(float rate) {
  Bed bed(10.0f, rate);
  Rng rng(861);
  Biquad whistle, body;
  for (std::size_t i = 0; i < bed.noise.size(); ++i) {
    const float t = i / rate;
    whistle.Bandpass(820 + 180 * std::sin(float(kTau) * t / 5.1f), 14, rate);
    body.Bandpass(300, 1.0f, rate);
    const float draft = 0.5f + 0.5f * std::sin(float(kTau) * t / 6.7f);
    const float x = rng.Bipolar();
    bed.noise[i] = whistle.Process(x) * draft * 2.0f + body.Process(x) * 0.3f;
  }
  // Ten ticks 1 s apart, an even number, so the two pitches keep alternating across the seam.
  for (int k = 0; k < 10; ++k)  // a clock somewhere down the hall
    bed.AddEvent(Strike({{k % 2 ? 2200.0f : 2550.0f, 0.5f, 0.012f}, {4100, 0.2f, 0.006f}}, 0.1f, rate, 870 + k, 0.3f),
                 k * 1.0f + 0.1f, 0.12f);
  return bed.Finish(0.35f);
}

Samples MakeCellarAmbience(float rate) {
  Bed bed(10.0f, rate);
  bed.AddTone(60.0f, {{1, 0.12f}, {2, 0.07f}, {3, 0.02f}}, [&](double t) { return bed.Swell(t, 1, 0.6f); });
  BrownNoise brown(881);
  OnePoleLowpass lp(140, rate);
  for (std::size_t i = 0; i < bed.noise.size(); ++i) bed.noise[i] = lp.Process(brown.Next()) * 1.2f;
  Rng rng(882);
  // A drip may start just before 10 s: one at 9.9 s lasts to 10.15 s, and its end is folded onto
  // the start.
  for (int k = 0; k < 8; ++k)
    bed.AddEvent(Drip(rate, 890 + k, rng.Range(700, 1300)), rng.Range(0, 10.0f), rng.Range(0.1f, 0.25f));
  return bed.Finish(0.7f);
}

}  // namespace sounds
