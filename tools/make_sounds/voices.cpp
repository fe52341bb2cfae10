/*
 * Produces the boss, mother and doll voices. A recipe describes a gesture as a list of segments,
 * and Render plays that list through one formant voice, gliding between levels so the joins do not
 * click. The boss whisper and the mother's call try real speech first and use segments only when
 * it comes back empty. The result is then often slowed by resampling, which also deepens it, and
 * finished with reverb and an edge fade, in that order.
 */
#include <cmath>
#include <vector>

#include "formant_voice.hpp"
#include "instruments.hpp"
#include "recipes.hpp"
#include "speech.hpp"

namespace sounds {
namespace {

// One stretch of a vocal gesture: a vowel held while the pitch glides.
struct Segment {
  float seconds;
  Vowel vowel;
  // In Hz, with a straight glide across the segment. For an unbroken line, start each segment
  // where the previous one ended.
  float pitchFrom, pitchTo;
  // Targets, not instant levels: Render approaches them with a 12 ms time constant, so a segment
  // of 35 ms gets about 95% of the way there.
  float voiced, breath, gain;
};

struct VoiceStyle {
  // Below 1 for the boss (0.82 to 0.9), above 1 for the mother and the dolls (1.17 to 1.35).
  float tract = 1.0f;  // formant scale
  float growl = 0.0f;
  float vibratoHz = 0.0f, vibratoDepth = 0.0f;
};

// Walks the segments once, sample by sample, keeping one voice for the whole gesture. The list
// must not be empty, and each segment needs a length above zero because its progress is found by
// dividing by it.
Samples Render(const std::vector<Segment>& segments, VoiceStyle style, float rate, std::uint64_t seed) {
  float total = 0;
  for (const Segment& s : segments) total += s.seconds;
  // The extra 50 ms are about four time constants of the level glide, enough for the last segment
  // to die away to under 2%.
  Samples out = Silence(total + 0.05f, rate);
  FormantVoice voice(rate, seed);
  float voiced = 0, breath = 0, gain = 0;
  // The share of the remaining distance covered per sample. At 22050 Hz, 12 ms is 264.6 samples,
  // which gives about 0.0038.
  const float smooth = 1.0f - std::exp(-1.0f / (0.012f * rate));  // 12 ms glides
  std::size_t seg = 0;
  float segStart = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = i / rate;
    while (seg + 1 < segments.size() && t >= segStart + segments[seg].seconds) segStart += segments[seg++].seconds;
    const Segment& s = segments[seg];
    // True only after the last segment, since the loop above steps past the earlier ones. It sends
    // the levels to zero for the closing 50 ms.
    const bool past = t >= segStart + s.seconds;
    const float u = std::clamp((t - segStart) / s.seconds, 0.0f, 1.0f);
    Vowel v = s.vowel;
    const float blendFrom = 0.7f;  // drift toward the next vowel over the last 30%
    // The blend reaches one half at the border: at u = 0.85 the next vowel has a weight of 0.25.
    // The last segment has no successor and keeps its vowel.
    if (seg + 1 < segments.size() && u > blendFrom)
      v = Blend(s.vowel, segments[seg + 1].vowel, (u - blendFrom) / (1 - blendFrom) * 0.5f);
    const float vibrato = 1.0f + style.vibratoDepth * std::sin(float(kTau) * style.vibratoHz * t);
    const float pitch = (s.pitchFrom + (s.pitchTo - s.pitchFrom) * u) * vibrato;
    // The levels are smoothed here rather than read straight from the segment; a jump from one
    // sample to the next would be heard as a click.
    voiced += smooth * ((past ? 0 : s.voiced) - voiced);
    breath += smooth * ((past ? 0 : s.breath) - breath);
    gain += smooth * ((past ? 0 : s.gain) - gain);
    out[i] = gain * voice.Next(pitch, voiced, breath, Scaled(v, style.tract), style.growl);
  }
  return out;
}

Samples LowpassCopy(const Samples& s, float cutoff, float rate) {
  Biquad lp;
  lp.Lowpass(cutoff, 0.7f, rate);
  Samples out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) out[i] = lp.Process(s[i]);
  return out;
}

// A silent stretch. Its vowel still counts, because the segment before it drifts toward kVowelA
// over its last 30%.
Segment Gap(float seconds) { return {seconds, kVowelA, 100, 100, 0, 0, 0}; }

}  // namespace

Samples MakeBossLaugh(float rate) {
  // A deep, rough "ha-ha-ha" slowing down.
  std::vector<Segment> laugh;
  // Each "ha" is an unvoiced breath, a voiced part falling to 85% of its pitch, and a pause. The
  // pitch steps from 108 down to 78 Hz while the pauses grow from 0.05 to 0.175 s.
  for (int k = 0; k < 6; ++k) {
    const float p = 108.0f - 6.0f * k;
    laugh.push_back({0.06f, kVowelA, p, p, 0.0f, 0.9f, 0.6f});
    laugh.push_back({0.12f + 0.01f * k, kVowelA, p, p * 0.85f, 1.0f, 0.3f, 1.0f - 0.1f * k});
    laugh.push_back(Gap(0.05f + 0.025f * k));
  }
  Samples out = Render(laugh, {.tract = 0.82f, .growl = 0.55f}, rate, 601);
  // Slows the laugh and lowers it together, so the opening 108 Hz comes out near 99 Hz.
  out = Resample(out, 0.92f);
  out = WithReverb(out, rate, 0.35f, 0.82f, 0.35f, 0.6f);
  FadeEdges(out, rate);
  return out;
}

Samples MakeBossWhisper(float rate) {
  Samples line = Speak("en+whisper", 25, 115, "I can hear you", rate);
  if (line.empty()) {  // breathy syllables without words
    std::vector<Segment> s;
    const Vowel vowels[] = {kVowelA, kVowelI, kVowelE, kVowelU, kVowelO, kVowelA, kVowelU};
    for (Vowel v : vowels) {
      s.push_back({0.16f, v, 100, 100, 0, 1.0f, 1.0f});
      s.push_back(Gap(0.06f));
    }
    line = Render(s, {.tract = 0.9f}, rate, 611);
  }
  line = Resample(line, 0.9f);
  // Made from the already slowed line, so this voice runs at 0.9 * 0.8 = 0.72 of the original
  // speed and pitch.
  Samples low = Resample(line, 0.8f);  // a second, deeper voice under the first
  // Sized from the deeper copy because it is the longer one; the added 0.2 s leaves room for its
  // 0.12 s delay.
  Samples out = Silence(low.size() / rate + 0.2f, rate);
  MixInto(out, line, 0.0f, rate, 1.0f);
  MixInto(out, low, 0.12f, rate, 0.45f);
  out = LowpassCopy(out, 5000, rate);
  out = WithReverb(out, rate, 0.4f, 0.86f, 0.3f, 0.8f);
  FadeEdges(out, rate);
  return out;
}

Samples MakeBossHowl(float rate) {
  // Each pitch starts where the previous one ended, so the howl climbs to 230 Hz and sinks to 95
  // Hz as a single glide.
  const std::vector<Segment> howl{{0.3f, kVowelU, 110, 165, 1, 0.2f, 0.7f},
                                  {0.4f, kVowelO, 165, 230, 1, 0.2f, 1.0f},
                                  {0.8f, kVowelA, 230, 215, 1, 0.25f, 1.0f},
                                  {0.5f, kVowelO, 215, 150, 1, 0.2f, 0.85f},
                                  {0.45f, kVowelU, 150, 95, 1, 0.3f, 0.5f}};
  Samples out = Render(howl, {.tract = 0.88f, .growl = 0.3f, .vibratoHz = 5.0f, .vibratoDepth = 0.025f}, rate, 621);
  out = WithReverb(out, rate, 0.45f, 0.86f, 0.3f, 1.0f);
  FadeEdges(out, rate);
  return out;
}

Samples MakeMotherCallDaughter(float rate) {
  Samples line = Speak("en-us+f3", 72, 125, "Lily!   Lily, where are you?", rate);
  if (line.empty()) {  // "Li-ly!" twice, sung by the formant voice
    std::vector<Segment> s;
    // One call lasts 1.06 s, pause included. The first syllable rises from 360 to 420 Hz and the
    // second falls from 380 to 300 Hz, the contour of a name being called.
    for (int k = 0; k < 2; ++k) {
      s.push_back({0.07f, kLiquidL, 330, 360, 0.7f, 0.05f, 0.6f});
      s.push_back({0.17f, kVowelI, 360, 420, 1, 0.1f, 1.0f});
      s.push_back({0.07f, kLiquidL, 400, 380, 0.7f, 0.05f, 0.6f});
      s.push_back({0.35f, kVowelI, 380, 300, 1, 0.1f, 0.9f});
      s.push_back(Gap(0.4f));
    }
    line = Render(s, {.tract = 1.17f, .vibratoHz = 5.0f, .vibratoDepth = 0.01f}, rate, 631);
  }
  // Heard from further in the house: duller, with the room around it.
  Samples out = LowpassCopy(line, 3500, rate);
  out = WithReverb(out, rate, 0.35f, 0.84f, 0.45f, 0.9f);
  FadeEdges(out, rate);
  return out;
}

Samples MakeDollLaugh(float rate) {
  std::vector<Segment> s;
  for (int k = 0; k < 4; ++k) {
    // Alternates between 430 and 445 Hz so that the four short giggles do not sound stamped from
    // one mould.
    const float p = 430.0f + 15.0f * (k % 2);
    s.push_back({0.035f, kVowelI, p, p, 0, 0.9f, 0.5f});
    s.push_back({0.08f, kVowelI, p, p * 0.92f, 1, 0.2f, 0.9f});
    s.push_back(Gap(0.05f));
  }
  s.push_back({0.04f, kVowelE, 460, 460, 0, 0.9f, 0.5f});
  s.push_back({0.32f, kVowelE, 460, 320, 1, 0.25f, 1.0f});
  Samples out = Render(s, {.tract = 1.35f, .vibratoHz = 7, .vibratoDepth = 0.02f}, rate, 641);
  out = Resample(out, 0.82f);  // a toy voice played too slow
  out = WithReverb(out, rate, 0.25f, 0.78f, 0.35f, 0.4f);
  FadeEdges(out, rate);
  return out;
}

Samples MakeDollCry(float rate) {
  // Two sobs, each opening on a nasal. The second starts higher, lasts longer and falls further,
  // from 500 to 290 Hz.
  const std::vector<Segment> s{{0.09f, kNasalM, 400, 410, 0.6f, 0.05f, 0.5f},
                               {0.22f, kVowelA, 420, 380, 1, 0.3f, 1.0f},
                               Gap(0.06f),
                               {0.08f, kNasalM, 470, 480, 0.6f, 0.05f, 0.5f},
                               {0.5f, kVowelA, 500, 290, 1, 0.35f, 1.0f}};
  Samples out = Render(s, {.tract = 1.35f, .vibratoHz = 6, .vibratoDepth = 0.04f}, rate, 651);
  out = Resample(out, 0.9f);
  out = WithReverb(out, rate, 0.25f, 0.78f, 0.35f, 0.4f);
  FadeEdges(out, rate);
  return out;
}

Samples MakeDollSing(float rate) {
  const float flat = 0.985f;  // slightly out of tune
  const float notes[] = {440.0f, 523.25f, 493.88f, 329.63f};
  const float lengths[] = {0.42f, 0.42f, 0.42f, 0.8f};
  std::vector<Segment> s;
  for (int k = 0; k < 4; ++k) {
    const float p = notes[k] * flat;
    // The sung part takes 85% of the note and the gap the other 15%, so the lengths above remain
    // the true rhythm. Only the last note sags, by 3%: from about 325 to 315 Hz.
    s.push_back({lengths[k] * 0.85f, Blend(kNasalM, kVowelU, 0.5f), p, p * (k == 3 ? 0.97f : 1.0f), 1, 0.1f, 0.9f});
    s.push_back(Gap(lengths[k] * 0.15f));
  }
  Samples out = Render(s, {.tract = 1.3f, .vibratoHz = 5.5f, .vibratoDepth = 0.015f}, rate, 661);
  out = WithReverb(out, rate, 0.35f, 0.84f, 0.3f, 0.7f);
  FadeEdges(out, rate);
  return out;
}

}  // namespace sounds
