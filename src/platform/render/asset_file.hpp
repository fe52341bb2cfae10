#pragma once
// The files a model reads: where the names inside a model file point under the assets folder,
// and reading one with its size checked first. Nothing here opens a file outside that folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wm {

// The largest file a model reads: the model itself, an external buffer, an image. Far above what
// the art pipeline writes; it keeps a damaged or hostile file from exhausting memory.
inline constexpr uint64_t kMaxAssetFileBytes = 64ull << 20;

// The assets folder, absolute and in normal form.
std::filesystem::path AssetRoot();

// `path` (relative to the assets folder) in normal form ("a/./b/../c" is "a/c"). Throws
// ContentError for an absolute path or one that leaves the assets folder.
std::string NormalAssetPath(const std::string& path);

// Where `uri`, as a model file writes it (relative to that file, percent-escapes allowed),
// points, relative to the assets folder. Throws ContentError (naming the uri, not the model) for
// an absolute path, a URI scheme, a backslash or a path that leaves the assets folder.
std::string ResolveModelUri(const std::string& modelPath, const std::string& uri);

// Whether the absolute `path`, taken lexically, lies inside the absolute folder `root`.
bool IsInsideFolder(const std::filesystem::path& root, const std::filesystem::path& path);

// The bytes of `file`, named `label` in errors, once it is known to be a regular file of at most
// kMaxAssetFileBytes. Throws ContentError "<label>: ...".
std::vector<uint8_t> ReadLimitedFile(const std::filesystem::path& file, const std::string& label);
// The same for `path` relative to the assets folder.
std::vector<uint8_t> ReadAssetFile(const std::string& path);

}  // namespace wm
