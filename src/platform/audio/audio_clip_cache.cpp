/*
 * Finds clips by content path and keeps each decoded one, so later requests for the same file
 * share it. A request is checked as written, resolved to a file, checked again as a resolved path,
 * and only then looked up or decoded.
 */
#include "platform/audio/audio_clip_cache.hpp"

#include <system_error>
#include <utility>

#include "platform/core/content_error.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/file_io.hpp"
#include "platform/io/json_checked.hpp"

namespace wm {

std::filesystem::path DefaultAudioFolder() {
  return std::filesystem::path(AssetFolder::Path()) / "audio";
}

AudioClipCache::AudioClipCache(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path AudioClipCache::Resolve(std::string_view path) const {
  std::filesystem::path p(path);
  if (p.is_relative()) p = root_ / p;
  // An extension is taken as it stands, and a dot in a bare name counts as one: "door.old" is not
  // tried as "door.old.wav".
  if (p.has_extension()) return p;
  std::error_code ec;
  for (const char* ext : {".wav", ".ogg", ".flac"}) {
    std::filesystem::path candidate = p;
    candidate += ext;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  p += ".wav";  // reported as missing under the most likely name
  return p;
}

ClipRef AudioClipCache::Load(std::string_view path) {
  if (std::string why = CheckContentPath(path); !why.empty())
    throw ContentError("sound clip '" + std::string(path) + "': " + why);
  std::filesystem::path file = Resolve(path);
  if (std::string why = CheckInsideFolder(root_.string(), file.string()); !why.empty())
    throw ContentError("sound clip '" + std::string(path) + "': " + why);
  // Normalising makes "a/./b.wav" and "a/b.wav" one entry, and since the key is taken after
  // Resolve, "a/b" shares it when the .wav is found.
  std::string key = file.lexically_normal().string();
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return LoadAudioClip(file);  // missing: logged, none
  std::string why;
  ClipRef clip = LoadAudioClip(file, why);
  // A file that is there but damaged is broken content, like a damaged scene.
  if (!clip) throw ContentError(file.string() + ": " + (why.empty() ? "its samples make no clip" : why));
  clips_.emplace(std::move(key), clip);
  return clip;
}

}  // namespace wm
