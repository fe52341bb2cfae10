/*
 * Builds the three toy clips by mixing short struck notes into a silent buffer at computed start
 * times. The music box and the rabbit share one tine sound, while the snow globe uses bells and
 * filtered noise. The music box is a loop, so its length is exact and its ringing tail is wrapped;
 * the other two are one-shots that end in a fade. Seeds are fixed, which keeps the small random
 * detunings and delays repeatable.
 */
#include <cmath>

#include "instruments.hpp"
#include "recipes.hpp"

namespace sounds {
namespace {

// A music-box tine: a bright fundamental, a weak octave and a short metallic partial.
Samples Tine(float frequency, float rate, std::uint64_t seed, float seconds = 1.6f) {
  // The upper partials die first: after 0.1 s the fundamental is still at 83% of its level, while
  // the two highest are down to about 14% and 4%. That leaves a bright tick followed by a nearly
  // pure tone.
  return Strike({{frequency, 1.0f, 0.55f},
                 {frequency * 2.0f, 0.12f, 0.25f},
                 {frequency * 5.4f, 0.15f, 0.05f},
                 {frequency * 8.9f, 0.06f, 0.03f}},
                seconds, rate, seed, 0.08f);
}

}  // namespace

Samples MakeMusicBox(float rate) {
  // A waltz in A minor, eight bars at 144 beats a minute: exactly ten seconds a turn.
  struct Note {
    float midi, beats;
  };
  // The beats must add up to 24, eight bars of three, or the tune drifts from the chords and from
  // the loop length.
  const Note melody[] = {{76, 1}, {81, 1}, {84, 1}, {83, 2}, {81, 1}, {80, 1}, {83, 1}, {76, 1},
                         {81, 3}, {76, 1}, {81, 1}, {84, 1}, {86, 1}, {84, 1}, {83, 1}, {84, 1},
                         {83, 1}, {80, 1}, {81, 2}, {76, 1}};
  const float chords[8][3] = {{57, 64, 69}, {52, 64, 68}, {52, 62, 68}, {57, 64, 69},
                              {57, 64, 72}, {50, 65, 69}, {52, 64, 68}, {57, 64, 69}};
  const float beat = 60.0f / 144.0f;
  const float loop = 24 * beat;
  Rng rng(501);
  // The two extra seconds hold notes still ringing at the loop point. The last ones start on beat
  // 23, at about 9.58 s, and ring for 1.6 s, so they end near 11.2 s.
  Samples out = Silence(loop + 2.0f, rate);
  float at = 0;
  std::uint64_t seed = 510;
  for (Note n : melody) {
    const float detune = rng.Range(-0.04f, 0.04f);  // a few cents, as a worn comb
    // The delay of up to 8 ms is added to this note only, not to `at`, so the unevenness never
    // builds up over the tune.
    MixInto(out, Tine(MidiToHz(n.midi + detune), rate, ++seed), at + rng.Range(0, 0.008f), rate, 0.8f);
    at += n.beats * beat;
  }
  for (int bar = 0; bar < 8; ++bar) {
    const float start = bar * 3 * beat;
    // The waltz pattern: the low note falls on the first beat and rings longer and louder, then
    // the two upper notes follow on beats two and three.
    MixInto(out, Tine(MidiToHz(chords[bar][0]), rate, ++seed, 2.0f), start, rate, 0.55f);
    MixInto(out, Tine(MidiToHz(chords[bar][1]), rate, ++seed), start + beat, rate, 0.3f);
    MixInto(out, Tine(MidiToHz(chords[bar][2]), rate, ++seed), start + 2 * beat, rate, 0.3f);
  }
  // The length passed is the loop in whole samples, 10 s at 22050 Hz being 220500. It has to match
  // the beat grid, or each turn would start slightly early or late.
  WrapTail(out, static_cast<std::size_t>(std::lround(loop * rate)));
  return out;
}

Samples MakeRabbitDoll(float rate) {
  // Wind-up ratchet, a tinny tune running down, and a squeak.
  Rng rng(521);
  Samples out = Silence(1.5f, rate);
  // Ten clicks 45 ms apart. The last starts at 0.405 s and lasts 0.05 s, so the ratchet is over
  // before the tune begins at 0.5 s.
  for (int i = 0; i < 10; ++i)
    MixInto(out, Strike({{3400 + 200 * rng.Uniform(), 0.4f, 0.01f}, {5200, 0.2f, 0.006f}}, 0.05f, rate, 530 + i, 0.4f),
            i * 0.045f, rate, 0.5f);
  const float notes[] = {88, 84, 86, 83, 81};
  float at = 0.5f;
  for (int i = 0; i < 5; ++i) {
    // Each note is flattened by a further 0.3 semitone, so the fifth sounds at 79.8 instead of 81.
    MixInto(out, Tine(MidiToHz(notes[i] - 0.3f * i), rate, 540 + i, 0.8f), at, rate, 0.6f);
    at += 0.12f + 0.03f * i;  // the spring running down
  }
  Samples squeak = Silence(0.25f, rate);
  Oscillator osc;
  for (std::size_t i = 0; i < squeak.size(); ++i) {
    const float t = i / rate, u = t / 0.25f;
    // The first sine covers half a cycle, so the pitch rises from 1300 to 2200 Hz in the middle
    // and returns; the second adds a 60 Hz wobble, 22 times a second.
    const float f = 1300 + 900 * std::sin(float(kTau) * 0.5f * u) + 60 * std::sin(float(kTau) * 22 * t);
    squeak[i] = osc.Sine(f, rate) * Window(t, 0.02f, 0.08f, 0.25f);
  }
  MixInto(out, squeak, 1.2f, rate, 0.35f);
  FadeEdges(out, rate);
  return out;
}

Samples MakeSnowGlobe(float rate) {
  // Glass chimes rising through a chord, with a soft swirl of water.
  Samples out = Silence(2.2f, rate);
  const float notes[] = {81, 88, 93, 96, 100, 93};
  // The last pair starts at 0.6 and 0.61 s and lasts 1.4 s, which fits in the 2.2 s buffer.
  for (int i = 0; i < 6; ++i) {
    const float f = MidiToHz(notes[i]);
    MixInto(out, Bell(f, 1.4f, rate, 550 + i, 0.6f), 0.12f * i, rate, 0.5f);
    MixInto(out, Bell(f * 1.004f, 1.4f, rate, 560 + i, 0.6f), 0.12f * i + 0.01f, rate, 0.3f);  // chorus
  }
  PinkNoise pink(571);
  Biquad bp;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = i / rate;
    // The centre sweeps between 400 and 1400 Hz. The filter is retuned for each sample but lives
    // outside the loop, so its memory carries on and the sweep stays smooth.
    bp.Bandpass(900 + 500 * std::sin(float(kTau) * 0.7f * t), 1.5f, rate);
    out[i] += bp.Process(pink.Next()) * Window(t, 0.5f, 1.0f, 2.1f) * 0.5f;
  }
  out = WithReverb(out, rate, 0.25f, 0.8f, 0.3f, 0.3f);
  FadeEdges(out, rate);
  return out;
}

}  // namespace sounds
