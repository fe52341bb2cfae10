#pragma once
// Decoded sound data: mono or stereo PCM, 16-bit or float, with its name and length.
// Clips are immutable and shared: every user holds the same ClipRef.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace wm {

class AudioClip;
using ClipRef = std::shared_ptr<const AudioClip>;

enum class SampleFormat { Int16, Float32 };

class AudioClip {
 public:
  // Interleaved samples (left, right, left, ... for stereo). Null (with a log line) when the
  // data cannot make a clip: no samples, a channel count other than 1 or 2, a bad rate, or a
  // sample count that is not a whole number of frames.
  static ClipRef FromSamples(std::string name, std::vector<std::int16_t> samples, int sampleRate,
                             int channels);
  static ClipRef FromSamples(std::string name, std::vector<float> samples, int sampleRate,
                             int channels);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  SampleFormat Format() const { return format_; }
  std::int64_t FrameCount() const { return frames_; }
  // Seconds at pitch 1.
  float Length() const { return static_cast<float>(static_cast<double>(frames_) / sampleRate_); }

  // The samples of the clip's own format; the other one is empty.
  std::span<const std::int16_t> Int16Samples() const { return int16_; }
  std::span<const float> FloatSamples() const { return float_; }

  // Use FromSamples; public only so make_shared can build it.
  struct Private {};
  AudioClip(Private, std::string name, int sampleRate, int channels, SampleFormat format,
            std::int64_t frames);

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  SampleFormat format_;
  std::int64_t frames_;
  std::vector<std::int16_t> int16_;
  std::vector<float> float_;
};

// Decodes a wav, ogg or flac file. Float files stay float, everything else becomes 16-bit.
// A missing, unreadable or unsupported file gives null and one error line naming the file.
// The clip's name is the file name without its extension.
ClipRef LoadAudioClip(const std::filesystem::path& file);
// The same without the log line: `why` says what is wrong (empty when the samples' shape was
// refused, which logs itself).
ClipRef LoadAudioClip(const std::filesystem::path& file, std::string& why);

// No sound file may be larger: the longest shipped clip is under 1 MB, and a clip is decoded
// whole into memory.
inline constexpr uintmax_t kMaxClipFileBytes = 64ull << 20;
// Empty when the file's structure can be trusted; otherwise what is wrong. A WAV file's chunks
// must each fit inside the file and hold 'fmt ' and 'data' (the decoder would read a cut or
// lying file as a shorter clip or silence); other formats are left to the decoder.
std::string CheckSoundFile(const std::filesystem::path& file);

// Writes a clip as a wav file in its own format (16-bit or float PCM). False, with a log
// line, when the file cannot be written. Content tools and tests use it.
bool SaveAudioClipWav(const AudioClip& clip, const std::filesystem::path& file);

}  // namespace wm
