#pragma once
// Whole-file reads and crash-safe writes.
#include <optional>
#include <string>

namespace wm {

std::optional<std::string> ReadTextFile(const std::string& path);
// Writes to a temporary file beside `path`, flushes it to disk and renames it
// over `path`, so a crash leaves either the old file or the new one, never half.
bool WriteFileAtomic(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);
// Renames a damaged file aside ("name.broken-YYYYmmdd-HHMMSS") so nothing is overwritten; returns the new path.
std::string MoveAside(const std::string& path);

}  // namespace wm
