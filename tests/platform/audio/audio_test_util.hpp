#pragma once
// Small helpers for the audio tests: in-memory clips, a log capture, a simulated system.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_log.hpp"
#include "platform/audio/audio_system.hpp"

namespace wm::test {

// A 1 kHz-rate mono sine clip `seconds` long: whole seconds come out exact.
inline ClipRef MakeTone(std::string name, float seconds, int sampleRate = 1000) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(std::lround(seconds * sampleRate)));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(8000 * std::sin(0.3 * static_cast<double>(i)));
  return AudioClip::FromSamples(std::move(name), std::move(samples), sampleRate, 1);
}

// Collects audio log lines for the lifetime of the capture.
class LogCapture {
 public:
  LogCapture() {
    SetAudioLogger([this](AudioLogLevel level, std::string_view message) {
      lines_.emplace_back(level, std::string(message));
    });
  }
  ~LogCapture() { SetAudioLogger({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::size_t Count(AudioLogLevel level) const {
    std::size_t n = 0;
    for (const auto& [l, text] : lines_) n += l == level;
    return n;
  }
  bool Has(AudioLogLevel level, std::string_view fragment) const {
    for (const auto& [l, text] : lines_)
      if (l == level && text.find(fragment) != std::string::npos) return true;
    return false;
  }
  std::string All() const {
    std::string out;
    for (const auto& [l, text] : lines_) out += text + "\n";
    return out;
  }

 private:
  std::vector<std::pair<AudioLogLevel, std::string>> lines_;
};

class SimulatedAudio : public ::testing::Test {
 protected:
  explicit SimulatedAudio(AudioSystemDef def = {})
      : audio(CreateAudioBackend(BackendKind::Simulated), def) {}

  // Advances `seconds` of unscaled time in frames of `dt`.
  void Run(float seconds, float dt = 0.25f) {
    for (float t = 0; t < seconds - dt * 0.5f; t += dt) audio.Advance(dt);
  }

  AudioSystem audio;
  ClipRef oneSecond = MakeTone("OneSecond", 1.0f);
  ClipRef twoSeconds = MakeTone("TwoSeconds", 2.0f);
};

}  // namespace wm::test
