#pragma once
// Spoken lines through espeak-ng, when it is installed (Debian package espeak-ng). The
// builder falls back to formant synthesis without it, so clips may differ by machine.
#include <string>

#include "dsp.hpp"

namespace sounds {

bool SpeechAvailable();

// `voice` is an espeak-ng voice and variant ("en-us+f3"); `pitch` 0..99; `wordsPerMinute`.
// Empty when espeak-ng is missing or fails.
Samples Speak(const std::string& voice, int pitch, int wordsPerMinute, const std::string& text,
              float rate);

}  // namespace sounds
