/*
 * Renders dropped objects, a breaking mirror and a car crash as mono one-shots. Metal tools and
 * the can share one helper that plays a first impact and a list of weaker bounces; the other
 * recipes place their own layers. Scattered fragments get random times, pitches and levels from a
 * generator with a fixed seed, and each fragment passes its own seed to the instrument that
 * renders it. Those draws come from one sequence, so adding or removing one alters every later
 * fragment in that sound.
 */
#include <cmath>

#include "instruments.hpp"
#include "recipes.hpp"

namespace sounds {
namespace {

// A metal object landing on a wooden floor: thump, ring, and bounces that ring less.
Samples MetalDrop(const std::vector<Mode>& modes, float thumpHz, float seconds, float rate,
                  std::uint64_t seed, std::initializer_list<std::pair<float, float>> bounces) {
  Samples out = Silence(seconds, rate);
  MixInto(out, Thump(thumpHz, 0.3f, rate, seed), 0, rate, 0.9f);
  MixInto(out, Strike(modes, seconds, rate, seed + 1, 0.4f), 0, rate, 0.8f);
  std::uint64_t k = 2;
  for (auto [at, gain] : bounces) {
    std::vector<Mode> shorter;
    // k starts at 2, so the first bounce is 2% sharp and the next 3%, while the ring decays in 60%
    // of the time.
    for (Mode m : modes) shorter.push_back({m.frequency * (1.0f + 0.01f * k), m.gain, m.decay * 0.6f});
    // The ring is cut to what is left of the buffer, 0.53 s for a bounce at 0.17 s in a 0.7 s
    // sound. Every bounce time must therefore be smaller than `seconds`, or the length turns
    // negative.
    MixInto(out, Strike(shorter, seconds - at, rate, seed + k), at, rate, 0.8f * gain);
    // Multiplying k by 10 keeps the thump seeds apart from the strike seeds: for seed 11, the
    // bounces strike with 13 and 14 and thump with 31 and 41.
    MixInto(out, Thump(thumpHz * 1.1f, 0.2f, rate, seed + 10 * k), at, rate, 0.6f * gain);
    ++k;
  }
  FadeEdges(out, rate);
  return out;
}

}  // namespace

Samples MakeDropHammer(float rate) {
  return MetalDrop({{1350, 0.3f, 0.12f}, {2980, 0.2f, 0.08f}, {4410, 0.1f, 0.05f}, {620, 0.2f, 0.06f}},
                   85, 0.7f, rate, 11, {{0.17f, 0.4f}, {0.3f, 0.15f}});
}

Samples MakeDropWrench(float rate) {
  return MetalDrop({{880, 0.4f, 0.25f}, {2410, 0.35f, 0.18f}, {3920, 0.25f, 0.12f}, {5630, 0.15f, 0.07f}},
                   120, 0.9f, rate, 21, {{0.12f, 0.55f}, {0.22f, 0.3f}, {0.29f, 0.15f}});
}

Samples MakeDropWood(float rate) {
  Samples out = Silence(0.5f, rate);
  const std::vector<Mode> stick{{420, 0.5f, 0.05f}, {1130, 0.3f, 0.03f}, {2300, 0.15f, 0.02f}};
  float at = 0, gain = 1;
  for (int bounce = 0; bounce < 4; ++bounce) {
    MixInto(out, Strike(stick, 0.3f, rate, 31 + bounce, 0.25f), at, rate, gain);
    MixInto(out, Thump(110, 0.2f, rate, 41 + bounce, 0.7f), at, rate, 0.5f * gain);
    // The gaps shrink by 0.7 each time, giving hits at 0, 0.11, 0.187 and about 0.241 s, with
    // gains of 1, 0.45, 0.2 and 0.09.
    at += 0.11f * std::pow(0.7f, float(bounce));
    gain *= 0.45f;
  }
  FadeEdges(out, rate);
  return out;
}

Samples MakeDropKeys(float rate) {
  Rng rng(51);
  Samples out = Silence(0.6f, rate);
  MixInto(out, Thump(160, 0.15f, rate, 52, 0.4f), 0, rate, 0.3f);
  for (int i = 0; i < 28; ++i) {
    // Squaring the random number crowds the clinks toward the start: half of them are expected
    // within the first 0.0875 s of the 0.35 s range.
    const float at = 0.35f * std::pow(rng.Uniform(), 2.0f);
    const float f = rng.Range(2800, 7500);
    MixInto(out, Strike({{f, 0.5f, rng.Range(0.03f, 0.12f)}, {f * 1.47f, 0.2f, 0.03f}}, 0.25f, rate, 60 + i, 0.1f),
            at, rate, rng.Range(0.3f, 1.0f) * (1.0f - at));
  }
  FadeEdges(out, rate);
  return out;
}

Samples MakeDropToy(float rate) {
  Rng rng(71);
  Samples out = Silence(0.45f, rate);
  MixInto(out, Strike({{650, 0.4f, 0.03f}, {1700, 0.3f, 0.02f}, {2900, 0.1f, 0.015f}}, 0.3f, rate, 72, 0.3f), 0, rate);
  MixInto(out, Thump(140, 0.2f, rate, 73, 0.5f), 0, rate, 0.5f);
  for (int i = 0; i < 14; ++i) {  // a bead rattling inside
    const float at = 0.02f + 0.25f * rng.Uniform();
    // Times stay below 0.27 s, so the gain falls from 0.48 to about 0.23 and cannot turn negative;
    // a range reaching past 0.5 s would flip its sign.
    MixInto(out, NoiseBurst(rng.Range(2500, 4500), 4, 0.012f, rate, 80 + i), at, rate, 0.5f * (1 - at * 2));
  }
  FadeEdges(out, rate);
  return out;
}

Samples MakeDropMetalCan(float rate) {
  return MetalDrop({{310, 0.5f, 0.35f}, {745, 0.35f, 0.25f}, {1490, 0.2f, 0.15f}, {2210, 0.1f, 0.1f}},
                   70, 1.0f, rate, 91, {{0.2f, 0.4f}, {0.34f, 0.2f}});
}

Samples MakeBrokenMirror(float rate) {
  Rng rng(101);
  Samples out = Silence(1.6f, rate);
  MixInto(out, NoiseBurst(4000, 0.7f, 0.08f, rate, 102), 0, rate, 1.2f);
  MixInto(out, Thump(200, 0.2f, rate, 103, 0.5f), 0, rate, 0.4f);
  for (int i = 0; i < 70; ++i) {  // shards landing, densest at first
    const float at = 1.1f * std::pow(rng.Uniform(), 2.2f);
    // The cap at 0.44 of the rate stays under the 0.45 limit above which Strike skips a mode, so a
    // shard keeps its main tone even at low rates. The overtone at 1.9 times may still be skipped.
    const float f = rng.Range(2000, std::min(9500.0f, rate * 0.44f));
    const float gain = rng.Range(0.2f, 0.8f) * std::exp(-at * 1.5f);
    MixInto(out, Strike({{f, 0.6f, rng.Range(0.02f, 0.15f)}, {f * 1.9f, 0.25f, 0.03f}}, 0.4f, rate, 110 + i, 0.3f),
            at, rate, gain);
  }
  out = WithReverb(out, rate, 0.2f, 0.7f, 0.4f, 0.2f);
  FadeEdges(out, rate);
  return out;
}

Samples MakeCarCrash(float rate) {
  Rng rng(201);
  Samples out = Silence(2.2f, rate);
  MixInto(out, Kick(70, 32, 1.0f, rate), 0, rate, 1.0f);
  Samples crunch = Silence(0.6f, rate);
  {
    OnePoleLowpass lp(3000, rate);
    for (std::size_t i = 0; i < crunch.size(); ++i)
      crunch[i] = lp.Process(rng.Bipolar()) * Hit(i / rate, 0.003f, 0.12f) * (0.7f + 0.3f * rng.Uniform());
  }
  MixInto(out, crunch, 0, rate, 1.1f);
  std::vector<Mode> metal;
  // Random pitches without a harmonic relation sound like bent sheet metal instead of a tuned
  // note.
  for (int i = 0; i < 14; ++i) metal.push_back({rng.Range(300, 3200), rng.Range(0.1f, 0.3f), rng.Range(0.08f, 0.5f)});
  MixInto(out, Strike(metal, 1.5f, rate, 202, 0.5f), 0, rate, 0.7f);
  for (int i = 0; i < 60; ++i) {
    // Fragments begin 80 ms after the impact, leaving the first crunch clear, and the last one
    // starts before 1.48 s, so its 0.3 s ring fits in the 2.2 s buffer.
    const float at = 0.08f + 1.4f * std::pow(rng.Uniform(), 2.0f);
    const float f = rng.Range(2500, std::min(9000.0f, rate * 0.44f));
    MixInto(out, Strike({{f, 0.5f, rng.Range(0.02f, 0.1f)}}, 0.3f, rate, 210 + i, 0.2f), at, rate,
            rng.Range(0.1f, 0.4f) * std::exp(-at));
  }
  for (int i = 0; i < 6; ++i) {  // debris settling
    const float at = 0.4f + rng.Range(0, 1.2f);
    MixInto(out, Thump(rng.Range(90, 200), 0.2f, rate, 300 + i, 0.5f), at, rate, 0.25f);
  }
  // Lengthens the sound from 2.2 to 2.5 s, so the fade below lands on the end of the tail and not
  // on the debris.
  out = WithReverb(out, rate, 0.3f, 0.8f, 0.4f, 0.3f);
  FadeEdges(out, rate);
  return out;
}

}  // namespace sounds
