#pragma once
// Whole-file reads and crash-safe writes.
#include <cstdint>
#include <optional>
#include <string>

namespace wm {

// ReadTextFile refuses larger files unless its caller allows more: the largest file the game
// reads is far below it, and a file of gigabytes would be read whole into memory.
inline constexpr uint64_t kMaxTextFileBytes = 64ull << 20;

// The whole file, or nullopt. `error`, when given, says why: empty when the file does not exist,
// otherwise the reason ("Permission denied", "is a directory", "is larger than N bytes"), so a
// caller can tell a first run from a file it must not write over. The size is checked before
// anything is read.
std::optional<std::string> ReadTextFile(const std::string& path, std::string* error = nullptr,
                                        uint64_t maxBytes = kMaxTextFileBytes);
// Empty when `file`, with every link on its way followed, lies inside `folder` (its links
// followed too); otherwise why not. A path is confined by where it leads, not by its spelling.
std::string CheckInsideFolder(const std::string& folder, const std::string& file);
// Writes a new file beside `path` (created exclusively under a unique name, never through a
// link), syncs it and renames it over `path`, so a crash or a reader sees either the old file or
// the new one, never half of one. An existing file's permissions are kept. On failure `error`,
// when given, says why.
bool WriteFileAtomic(const std::string& path, const std::string& content, std::string* error = nullptr);
// Removes the temporary files WriteFileAtomic left beside `path` when a run was killed during a
// write ("<name>.tmp-<pid>-<n>" of a process that no longer runs); those of a live process are
// kept, as it may be writing. Returns how many were removed.
size_t RemoveStaleTemporaries(const std::string& path);
bool FileExists(const std::string& path);
// Renames a damaged file aside ("name.broken-YYYYmmdd-HHMMSS") so nothing is overwritten; returns the new path.
std::string MoveAside(const std::string& path);
// Copies a file aside the same way, leaving it in place; returns the copy's path (empty on failure).
std::string CopyAside(const std::string& path);

}  // namespace wm
