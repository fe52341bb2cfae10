/*
 * Renders footsteps, doors, a lighter and a cut cable as mono one-shots. Each recipe starts from a
 * silent buffer of fixed length, layers struck modes, thumps, creaks and filtered noise at set
 * times, and returns the result. Seeds are constants that differ between layers, so the layers do
 * not share one noise pattern. Where a reverb is used it comes after the mixing, because it
 * lengthens the buffer, and the edge fades come last so that they act on the final start and end.
 */
#include <cmath>

#include "instruments.hpp"
#include "recipes.hpp"

namespace sounds {

Samples MakePlayerWalk(float rate) {
  // Heel on old floorboards, then the sole's scuff; the game lowers the pitch at random.
  Samples out = Silence(0.3f, rate);
  MixInto(out, Thump(105, 0.25f, rate, 401, 0.9f), 0, rate, 1.0f);
  // Starts 3 ms after the thump, so the two read as one contact; the scuff below waits until 55 ms
  // to be heard as a separate event.
  MixInto(out, Strike({{240, 0.3f, 0.04f}, {510, 0.15f, 0.03f}}, 0.2f, rate, 402, 0.1f), 0.003f, rate, 0.5f);
  MixInto(out, NoiseBurst(1800, 1.2f, 0.05f, rate, 403), 0.055f, rate, 0.25f);
  FadeEdges(out, rate);
  return out;
}

Samples MakeZombieStep(float rate) {
  // A heavy, dragged step.
  Samples out = Silence(0.55f, rate);
  MixInto(out, Thump(72, 0.35f, rate, 411, 1.5f), 0, rate, 1.0f);
  Rng rng(412);
  Biquad bp;
  Samples drag = Silence(0.4f, rate);
  for (std::size_t i = 0; i < drag.size(); ++i) {
    const float t = i / rate;
    // Redesigning the filter changes only its coefficients and keeps its history, so the centre
    // glides from 500 to 1000 Hz over the 0.4 s drag without clicks.
    bp.Bandpass(500 + 500 * t / 0.4f, 1.5f, rate);
    drag[i] = bp.Process(rng.Bipolar()) * Window(t, 0.05f, 0.15f, 0.4f) * (0.6f + 0.4f * rng.Uniform());
  }
  MixInto(out, drag, 0.1f, rate, 0.35f);
  FadeEdges(out, rate);
  return out;
}

Samples MakeDoorOpenClose(float rate) {
  // Latch, a long creak as it swings, and the door meeting its stop.
  Samples out = Silence(1.4f, rate);
  MixInto(out, Strike({{3200, 0.4f, 0.015f}, {5100, 0.2f, 0.01f}, {900, 0.3f, 0.02f}}, 0.1f, rate, 421, 0.4f), 0,
          rate, 0.7f);
  // The creak runs from 0.06 to 1.01 s and so is over before the door lands at 1.05 s; a longer
  // creak means moving the two impacts below as well.
  MixInto(out, Creak(0.95f, 140, 260, rate, 422, 0.5f), 0.06f, rate, 2.2f);
  MixInto(out, Thump(95, 0.3f, rate, 423, 1.2f), 1.05f, rate, 0.6f);
  MixInto(out, Strike({{2800, 0.3f, 0.02f}}, 0.1f, rate, 424, 0.2f), 1.06f, rate, 0.4f);
  out = WithReverb(out, rate, 0.15f, 0.75f, 0.4f, 0.2f);
  FadeEdges(out, rate);
  return out;
}

Samples MakeDoorCreak(float rate) {
  Samples out = Silence(1.15f, rate);
  MixInto(out, Creak(1.0f, 90, 160, rate, 431, 0.7f), 0, rate, 1.0f);
  MixInto(out, Thump(120, 0.15f, rate, 432, 0.6f), 1.0f, rate, 0.4f);
  out = WithReverb(out, rate, 0.15f, 0.75f, 0.4f, 0.2f);
  FadeEdges(out, rate);
  return out;
}

Samples MakeDoorLock(float rate) {
  // The handle rattles against a bolt that will not give.
  Samples out = Silence(0.6f, rate);
  const std::vector<Mode> handle{{1900, 0.4f, 0.03f}, {3100, 0.3f, 0.02f}, {4700, 0.2f, 0.015f}, {180, 0.5f, 0.04f}};
  const float times[] = {0.0f, 0.1f, 0.19f, 0.3f};
  const float gains[] = {1.0f, 0.8f, 0.9f, 0.6f};
  for (int i = 0; i < 4; ++i) {
    std::vector<Mode> m = handle;
    // Each rattle is 2% higher than the one before, so the four hits do not sound copied: the 1900
    // Hz mode reaches 2014 Hz on the last.
    for (Mode& mode : m) mode.frequency *= 1.0f + 0.02f * i;
    MixInto(out, Strike(m, 0.2f, rate, 441 + i, 0.5f), times[i], rate, gains[i]);
    MixInto(out, Thump(150, 0.1f, rate, 451 + i, 0.5f), times[i], rate, 0.5f * gains[i]);
  }
  FadeEdges(out, rate);
  return out;
}

Samples MakeStoneDoor(float rate) {
  // Stone grinding over stone, ending in a heavy settle.
  const float seconds = 2.3f;
  Samples out = Silence(seconds, rate);
  BrownNoise brown(461);
  Rng rng(462);
  Biquad lp, grit;
  lp.Lowpass(380, 0.8f, rate);
  grit.Bandpass(2400, 3, rate);
  float rough = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = i / rate;
    // Smoothed noise that hovers close to zero, which is why the grind line scales it by 6 to get
    // an audible unevenness.
    rough += 0.01f * (rng.Bipolar() - rough);
    const float env = Window(t, 0.2f, 0.45f, 2.0f);
    const float grind = lp.Process(brown.Next()) * (0.7f + 0.6f * std::abs(rough) * 6.0f);
    // The chance is per sample, so the number of clicks grows with the sample rate: about 176 a
    // second at 44100 Hz.
    const float crackle = rng.Uniform() < 0.004f ? rng.Bipolar() * 2.0f : 0.0f;
    const float rumble = std::sin(float(kTau) * 43.0f * t) * 0.25f;
    // Assigns instead of adding, so this loop has to run before anything is mixed into the buffer.
    out[i] = env * (grind + rumble + grit.Process(crackle) * 0.5f);
  }
  // Lands at 1.95 s, just before the grinding envelope reaches zero at 2.0 s, so no gap opens
  // between them.
  MixInto(out, Thump(55, 0.4f, rate, 463, 2.0f), 1.95f, rate, 1.2f);
  out = WithReverb(out, rate, 0.25f, 0.8f, 0.5f, 0.3f);
  FadeEdges(out, rate);
  return out;
}

Samples MakeLighter(float rate) {
  // Lid clink, flint wheel, the flame catching.
  Samples out = Silence(0.9f, rate);
  MixInto(out, Strike({{2600, 0.4f, 0.05f}, {4100, 0.25f, 0.03f}}, 0.15f, rate, 471, 0.2f), 0, rate, 0.5f);
  Rng rng(472);
  Samples flint = Silence(0.06f, rate);
  Biquad bp;
  bp.Bandpass(4200, 2, rate);
  for (std::size_t i = 0; i < flint.size(); ++i) {
    const float t = i / rate;
    // The 180 Hz sine swings the level between 0 and 1, chopping the noise into the teeth of the
    // wheel.
    flint[i] = bp.Process(rng.Bipolar()) * (0.5f + 0.5f * std::sin(float(kTau) * 180.0f * t)) *
               Window(t, 0.003f, 0.02f, 0.06f);
  }
  MixInto(out, flint, 0.14f, rate, 1.0f);
  Samples flame = Silence(0.7f, rate);
  Biquad lp;
  for (std::size_t i = 0; i < flame.size(); ++i) {
    const float t = i / rate;
    // The cutoff jumps from 300 to 1500 Hz in 50 ms and sinks back, about 740 Hz at 0.2 s, so the
    // flame flares and then settles to a low flutter.
    lp.Lowpass(300 + 1200 * Hit(t, 0.05f, 0.15f), 0.7f, rate);
    flame[i] = lp.Process(rng.Bipolar()) * (0.3f + 0.7f * Hit(t, 0.03f, 0.12f)) * Window(t, 0.02f, 0.4f, 0.7f);
  }
  MixInto(out, flame, 0.17f, rate, 0.9f);
  FadeEdges(out, rate);
  return out;
}

Samples MakeElectricBoxCut(float rate) {
  // Cutters snip the cable; sparks spit and the hum dies out.
  Rng rng(481);
  Samples out = Silence(1.1f, rate);
  MixInto(out, Strike({{2300, 0.5f, 0.02f}, {3700, 0.3f, 0.015f}}, 0.1f, rate, 482, 0.6f), 0, rate, 0.8f);
  Biquad hp;
  hp.Highpass(1200, 0.7f, rate);
  Biquad buzzFilter;
  buzzFilter.Bandpass(900, 1.2f, rate);
  Oscillator hum;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = i / rate;
    const float density = 0.02f * std::exp(-t / 0.25f);
    // The second number is drawn only when a spark fires, so changing the density also changes all
    // the random values that follow.
    const float spark = rng.Uniform() < density ? rng.Bipolar() * 3.0f : 0.0f;
    const float flicker = rng.Uniform() < 0.5f ? 1.0f : 0.3f;
    const float buzz = buzzFilter.Process(hum.SoftSaw(100, rate, 30)) * Hit(t, 0.01f, 0.3f) * flicker;
    // Adds to the buffer because the snip is already in it.
    out[i] += hp.Process(spark) + buzz * 0.8f;
  }
  FadeEdges(out, rate);
  return out;
}

}  // namespace sounds
