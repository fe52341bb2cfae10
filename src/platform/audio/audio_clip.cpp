/*
 * Turns sound files into immutable clips and writes clips back out as wav, with libsndfile doing
 * the decoding and encoding. A load runs one way: the file must exist, its RIFF structure is
 * walked by hand, libsndfile opens it and reports its shape, the samples are read whole into a
 * vector, and FromSamples checks that shape again before moving the vector into a shared clip.
 * Failures come back as null, false or a reason string.
 */
#include "platform/audio/audio_clip.hpp"

#include <sndfile.h>

#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/audio/audio_log.hpp"

namespace wm {
namespace {

// The order of the tests matters: the remainder in the last one divides by channels, so a count of
// 0 has to be caught by the first. Three samples in stereo leave a remainder of 1 and are refused.
bool ValidShape(const std::string& name, std::size_t sampleCount, int sampleRate, int channels) {
  const char* problem = nullptr;
  if (channels != 1 && channels != 2) problem = "only mono and stereo clips are supported";
  else if (sampleRate <= 0) problem = "sample rate must be positive";
  else if (sampleCount == 0) problem = "it holds no samples";
  else if (sampleCount % static_cast<std::size_t>(channels) != 0) problem = "samples do not fill whole frames";
  if (!problem) return true;
  LogAudio(AudioLogLevel::Error, "audio clip \"" + name + "\" rejected: " + problem +
                                     " (channels " + std::to_string(channels) + ", rate " +
                                     std::to_string(sampleRate) + ")");
  return false;
}

// unique_ptr calls this only for a non-null handle, so a failed sf_open closes nothing.
struct SndFileCloser {
  void operator()(SNDFILE* f) const { sf_close(f); }
};

void LoadFailed(const std::filesystem::path& file, const std::string& reason) {
  LogAudio(AudioLogLevel::Error, "cannot load audio clip \"" + file.string() + "\": " + reason);
}

// Reads little-endian on any host. Only the top byte needs the cast: as an int, 0x80 << 24 would
// not fit, while the lower three bytes stay below 2^24.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

}  // namespace

std::string CheckSoundFile(const std::filesystem::path& file) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return ec.message();
  if (size > kMaxClipFileBytes) return "the file is larger than " + std::to_string(kMaxClipFileBytes) + " bytes";
  std::ifstream in(file, std::ios::binary);
  unsigned char head[12];
  // A file shorter than 12 bytes takes this exit too, so an empty one is left to sf_open.
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "RIFF", 4) != 0) return {};  // not RIFF: the decoder judges
  if (std::memcmp(head + 8, "WAVE", 4) != 0) return "a RIFF file that is not WAVE";
  // The decoder reads a chunk that runs past the end as far as the file goes and a header
  // that lies as silence or a cut clip; every chunk must fit in the file instead.
  const uint64_t riffEnd = uint64_t(Le32(head + 4)) + 8;
  // Once this passes, a chunk that ends by riffEnd also ends inside the file, so the loop compares
  // against riffEnd alone. The sum is 64-bit, so a size field near 2^32 cannot wrap round to a
  // small end.
  if (riffEnd > size)
    return "the RIFF header says " + std::to_string(riffEnd) + " bytes, the file holds " + std::to_string(size);
  bool format = false, data = false;
  // Starts after the 12-byte RIFF/WAVE header. A 16-byte 'fmt ' chunk moves at from 12 to 12 + 8 +
  // 16 = 36, the next chunk's header. Fewer than 8 bytes left over cannot hold a header and end
  // the walk without an error.
  for (uint64_t at = 12; at + 8 <= riffEnd;) {
    unsigned char chunk[8];
    in.seekg(std::streamoff(at));
    if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) return "cannot be read at byte " + std::to_string(at);
    const std::string id(reinterpret_cast<const char*>(chunk), 4);
    const uint64_t length = Le32(chunk + 4);
    if (at + 8 + length > riffEnd)
      return "chunk '" + id + "' at byte " + std::to_string(at) + " says " + std::to_string(length) + " bytes, " +
             std::to_string(riffEnd - at - 8) + " are left";
    format = format || id == "fmt ";
    data = data || id == "data";
    // A length of 5 advances 14. Each step is at least the 8 header bytes, so the loop ends even
    // on zero-length chunks.
    at += 8 + length + (length & 1);  // chunks are padded to even lengths
  }
  if (!format) return "no 'fmt ' chunk";
  if (!data) return "no 'data' chunk";
  return {};
}

AudioClip::AudioClip(Private, std::string name, int sampleRate, int channels, SampleFormat format,
                     std::int64_t frames)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), format_(format),
      frames_(frames) {}

ClipRef AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples, int sampleRate,
                               int channels) {
  if (!ValidShape(name, samples.size(), sampleRate, channels)) return nullptr;
  auto frames = static_cast<std::int64_t>(samples.size() / channels);
  // Built non-const so the samples can be moved in after construction; returning it as a ClipRef
  // makes it const for its users. frames is computed before that move, which empties the vector.
  auto clip = std::make_shared<AudioClip>(Private{}, std::move(name), sampleRate, channels,
                                          SampleFormat::Int16, frames);
  clip->int16_ = std::move(samples);
  return clip;
}

ClipRef AudioClip::FromSamples(std::string name, std::vector<float> samples, int sampleRate,
                               int channels) {
  if (!ValidShape(name, samples.size(), sampleRate, channels)) return nullptr;
  auto frames = static_cast<std::int64_t>(samples.size() / channels);
  auto clip = std::make_shared<AudioClip>(Private{}, std::move(name), sampleRate, channels,
                                          SampleFormat::Float32, frames);
  clip->float_ = std::move(samples);
  return clip;
}

ClipRef LoadAudioClip(const std::filesystem::path& file) {
  std::string why;
  ClipRef clip = LoadAudioClip(file, why);
  if (!clip && !why.empty()) LoadFailed(file, why);  // a shape no clip can have is logged where it is found
  return clip;
}

ClipRef LoadAudioClip(const std::filesystem::path& file, std::string& why) {
  // Shadows the logging helper of the same name: here a failure only fills why, and the caller
  // decides whether to log or throw. why is not cleared on entry, so pass an empty string to
  // recognise a shape refusal, which leaves it untouched.
  auto LoadFailed = [&why](const std::filesystem::path&, std::string reason) { why = std::move(reason); };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    LoadFailed(file, "no such file");
    return nullptr;
  }
  if (std::string damage = CheckSoundFile(file); !damage.empty()) {
    LoadFailed(file, damage);
    return nullptr;
  }
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndFileCloser> handle(sf_open(file.c_str(), SFM_READ, &info));
  if (!handle) {
    // There is no handle to ask, so the null argument fetches the error of the failed open.
    LoadFailed(file, std::string("not a readable sound file (") + sf_strerror(nullptr) + ")");
    return nullptr;
  }
  // FromSamples would refuse this as well, but only after the whole file was decoded, and its
  // message would lack the path.
  if (info.channels != 1 && info.channels != 2) {
    LoadFailed(file, std::to_string(info.channels) + " channels; only mono and stereo are supported");
    return nullptr;
  }
  if (info.frames <= 0 || info.samplerate <= 0) {
    LoadFailed(file, "it holds no samples");
    return nullptr;
  }

  const int subtype = info.format & SF_FORMAT_SUBMASK;
  // Doubles are narrowed to float because clips have just two formats.
  const bool isFloat = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
  const auto wanted = static_cast<std::size_t>(info.frames) * info.channels;
  std::string name = file.stem().string();
  if (isFloat) {
    std::vector<float> samples(wanted);
    sf_count_t got = sf_readf_float(handle.get(), samples.data(), info.frames);
    if (got <= 0) {
      LoadFailed(file, "its sample data cannot be decoded");
      return nullptr;
    }
    // got counts frames and may fall short of what the header promised; trimming drops the zeros
    // left at the tail. With 1000 stereo frames promised and 900 read, the vector shrinks from
    // 2000 samples to 1800.
    samples.resize(static_cast<std::size_t>(got) * info.channels);
    return AudioClip::FromSamples(std::move(name), std::move(samples), info.samplerate, info.channels);
  }
  std::vector<std::int16_t> samples(wanted);
  sf_count_t got = sf_readf_short(handle.get(), samples.data(), info.frames);
  if (got <= 0) {
    LoadFailed(file, "its sample data cannot be decoded");
    return nullptr;
  }
  samples.resize(static_cast<std::size_t>(got) * info.channels);
  return AudioClip::FromSamples(std::move(name), std::move(samples), info.samplerate, info.channels);
}

bool SaveAudioClipWav(const AudioClip& clip, const std::filesystem::path& file) {
  SF_INFO info{};
  info.samplerate = clip.SampleRate();
  info.channels = clip.Channels();
  const bool isFloat = clip.Format() == SampleFormat::Float32;
  info.format = SF_FORMAT_WAV | (isFloat ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
  std::unique_ptr<SNDFILE, SndFileCloser> handle(sf_open(file.c_str(), SFM_WRITE, &info));
  if (!handle) {
    LogAudio(AudioLogLevel::Error, "cannot write audio clip \"" + file.string() + "\": " +
                                       sf_strerror(nullptr));
    return false;
  }
  const sf_count_t frames = clip.FrameCount();
  // The branch must match Format(): the other sample vector is empty, and frames would run past
  // its end.
  const sf_count_t written = isFloat ? sf_writef_float(handle.get(), clip.FloatSamples().data(), frames)
                                     : sf_writef_short(handle.get(), clip.Int16Samples().data(), frames);
  if (written != frames) {
    LogAudio(AudioLogLevel::Error, "cannot write audio clip \"" + file.string() + "\": " +
                                       sf_strerror(handle.get()));
    return false;
  }
  return true;
}

}  // namespace wm
