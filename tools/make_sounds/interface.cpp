/*
 * Renders the three button sounds and the jump-scare stinger as sample buffers. Each recipe starts
 * from a silent buffer of its full length, lays its layers into it at fixed start times, and fades
 * the edges as the last step, after reverb where there is one. The noise and bell layers take
 * fixed seeds, so a rebuild gives the same samples.
 */
#include <cmath>

#include "instruments.hpp"
#include "recipes.hpp"

namespace sounds {

Samples MakeButtonClick(float rate) {
  Samples out = Silence(0.08f, rate);
  MixInto(out, Strike({{1500, 0.6f, 0.008f}, {3100, 0.3f, 0.004f}}, 0.08f, rate, 701, 0.5f), 0, rate);
  // The fade-in lasts only 0.5 ms because the modes decay in 8 and 4 ms; a longer one would
  // swallow the click itself.
  FadeEdges(out, rate, 0.0005f, 0.01f);
  return out;
}

Samples MakeButtonNotify(float rate) {
  // Two soft chimes, a fifth apart.
  Samples out = Silence(1.0f, rate);
  MixInto(out, Bell(MidiToHz(88), 0.9f, rate, 711, 0.4f), 0, rate, 0.7f);
  MixInto(out, Bell(MidiToHz(95), 0.8f, rate, 712, 0.4f), 0.13f, rate, 0.6f);
  out = WithReverb(out, rate, 0.2f, 0.75f, 0.4f, 0.3f);
  FadeEdges(out, rate);
  return out;
}

Samples MakeButtonStart(float rate) {
  // A swell drawn in, then a low boom and a dark chord.
  const float seconds = 1.7f;
  Samples out = Silence(seconds, rate);
  PinkNoise pink(721);
  Biquad lp;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = i / rate;
    if (t > 0.5f) break;
    // Cutoff and level both follow (t / 0.5) squared, so the swell opens late: at 0.25 s the
    // cutoff is 300 + 5000 * 0.25 = 1550 Hz and the level 0.2. It peaks at 0.5 s, where the boom
    // and chord enter.
    lp.Lowpass(300 + 5000 * (t / 0.5f) * (t / 0.5f), 0.7f, rate);
    out[i] = lp.Process(pink.Next()) * (t / 0.5f) * (t / 0.5f) * 0.8f;
  }
  MixInto(out, Kick(90, 42, 1.2f, rate), 0.5f, rate, 1.0f);
  for (float note : {45.0f, 52.0f, 60.0f})
    MixInto(out, Pluck(MidiToHz(note), 1.2f, rate, 900), 0.5f, rate, 0.35f);
  out = WithReverb(out, rate, 0.3f, 0.84f, 0.4f, 0.5f);
  FadeEdges(out, rate);
  return out;
}

Samples MakeJumpScare(float rate) {
  // A loud dissonant stab that bends down as it decays.
  const float seconds = 1.4f;
  Samples out = Silence(seconds, rate);
  const float cluster[] = {220.0f, 233.1f, 311.1f, 329.6f, 466.2f, 698.5f};
  Oscillator osc[6];
  Rng rng(731);
  Biquad hp;
  hp.Highpass(2500, 0.7f, rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = i / rate;
    // The bend settles toward 0.94: at 0.5 s it is about 0.962, which puts the 220 Hz voice near
    // 212 Hz.
    const float bend = 1.0f - 0.06f * (1.0f - std::exp(-t / 0.5f));
    float tone = 0;
    for (int k = 0; k < 6; ++k) tone += osc[k].SoftSaw(cluster[k] * bend, rate, 10);
    const float hit = hp.Process(rng.Bipolar()) * Hit(t, 0.001f, 0.06f);
    out[i] = tone * Hit(t, 0.005f, 0.45f) * 0.35f + hit * 0.8f;
  }
  MixInto(out, Kick(80, 38, 1.0f, rate), 0, rate, 1.0f);
  SoftClip(out, 1.5f);
  out = WithReverb(out, rate, 0.35f, 0.86f, 0.35f, 0.7f);
  FadeEdges(out, rate, 0.0005f, 0.05f);
  return out;
}

}  // namespace sounds
