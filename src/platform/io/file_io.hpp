#pragma once
// Whole-file reads and crash-safe writes.
#include <optional>
#include <string>

namespace wm {

// The whole file, or nullopt. `error`, when given, says why: empty when the file does not exist,
// otherwise the reason ("Permission denied", "is a directory"), so a caller can tell a first run
// from a file it must not write over.
std::optional<std::string> ReadTextFile(const std::string& path, std::string* error = nullptr);
// Writes a new file beside `path` (created exclusively under a unique name, never through a
// link), syncs it and renames it over `path`, so a crash or a reader sees either the old file or
// the new one, never half of one. An existing file's permissions are kept. On failure `error`,
// when given, says why.
bool WriteFileAtomic(const std::string& path, const std::string& content, std::string* error = nullptr);
bool FileExists(const std::string& path);
// Renames a damaged file aside ("name.broken-YYYYmmdd-HHMMSS") so nothing is overwritten; returns the new path.
std::string MoveAside(const std::string& path);
// Copies a file aside the same way, leaving it in place; returns the copy's path (empty on failure).
std::string CopyAside(const std::string& path);

}  // namespace wm
