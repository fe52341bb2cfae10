/*
 * Turns a line of text into samples by having espeak-ng write a temporary WAV, then loading,
 * deleting and resampling it. A missing program, a failed run or a file that does not load as mono
 * gives an empty buffer, which callers test to choose their fallback.
 */
#include "speech.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "platform/audio/audio_clip.hpp"

namespace sounds {
namespace {

// Our lines are fixed text, but quote them properly all the same.
std::string ShellQuote(const std::string& s) {
  // Within single quotes the shell takes everything literally except the quote itself, so that one
  // is closed, escaped and reopened: it's becomes 'it'\''s'.
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

bool SpeechAvailable() {
  // The static makes the shell probe run once per process; later calls reuse the answer.
  static const bool available = std::system("command -v espeak-ng >/dev/null 2>&1") == 0;
  return available;
}

Samples Speak(const std::string& voice, int pitch, int wordsPerMinute, const std::string& text,
              float rate) {
  if (!SpeechAvailable()) return {};
  // The process id keeps two builds running at once from writing the same file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("wm_make_sounds_speech_" + std::to_string(::getpid()) + ".wav");
  const std::string command = "espeak-ng -v " + ShellQuote(voice) + " -p " + std::to_string(pitch) +
                              " -s " + std::to_string(wordsPerMinute) + " -w " + ShellQuote(file.string()) +
                              " " + ShellQuote(text) + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    std::cerr << "make_sounds: espeak-ng failed for \"" << text << "\"\n";
    return {};
  }
  wm::ClipRef clip = wm::LoadAudioClip(file);
  std::filesystem::remove(file);
  if (!clip || clip->Channels() != 1) return {};

  Samples s;
  if (clip->Format() == wm::SampleFormat::Int16) {
    for (std::int16_t v : clip->Int16Samples()) s.push_back(v / 32768.0f);
  } else {
    s.assign(clip->FloatSamples().begin(), clip->FloatSamples().end());
  }
  // The ratio is source rate over target rate: 44100 to 22050 gives 2.
  if (clip->SampleRate() != static_cast<int>(rate)) s = Resample(s, clip->SampleRate() / rate);
  return s;
}

}  // namespace sounds
