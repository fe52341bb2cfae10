#pragma once
// Clips by path, loaded once and shared.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/audio_clip.hpp"

namespace wm {

// The game's clip folder: audio/ in the asset folder.
std::filesystem::path DefaultAudioFolder();

class AudioClipCache {
 public:
  explicit AudioClipCache(std::filesystem::path root = DefaultAudioFolder());

  // `path` is relative to the root and stays inside it: an absolute path or one through ".." is a
  // ContentError (clip names come from content). Without an extension, .wav, .ogg and .flac
  // are tried in that order. A file that fails to load gives null and logs why; failures are
  // not remembered, so a file fixed on disk loads on the next request.
  ClipRef Load(std::string_view path);

  std::size_t Size() const { return clips_.size(); }
  void Clear() { clips_.clear(); }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path Resolve(std::string_view path) const;

  std::filesystem::path root_;
  std::unordered_map<std::string, ClipRef> clips_;  // by resolved path
};

}  // namespace wm
