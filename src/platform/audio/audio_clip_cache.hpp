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

  // `path` is relative to the root and stays inside it, by its spelling and by where its links
  // lead: otherwise a ContentError (clip names come from content). Without an extension, .wav,
  // .ogg and .flac are tried in that order. A missing file gives null and logs why; a file that
  // is there but damaged or cut short (CheckSoundFile) is a ContentError naming it. Failures
  // are not remembered, so a file fixed on disk loads on the next request.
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
