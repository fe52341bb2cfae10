#pragma once
// File steps of the save store, run off the main thread. Each returns what went
// wrong as text for the log (empty when all went well).
#include <cstdint>
#include <string>

// Writes `content` to a temporary file beside `path`, flushes it to the disk,
// renames it over `path` and flushes the folder: `path` holds either its
// previous content or all of the new one, whatever happens on the way (a
// crash, a kill, a full disk). On failure the temporary file is removed.
std::string WriteFileReplacing(const std::string& path, const std::string& content);

// A save file larger than this is refused unread: a whole house's records take well under
// 1 MB, and the file is read and parsed whole.
inline constexpr uint64_t kMaxSaveFileBytes = 16ull << 20;

// The whole file as text, or why not (a file above kMaxSaveFileBytes is refused before it is
// read). `missing` is set when there is no file at `path`.
std::string ReadWholeFile(const std::string& path, std::string& text, bool& missing);

// The temporary file WriteFileReplacing uses for `path`.
std::string TemporaryPathFor(const std::string& path);

// Renames a damaged file to "<path>.broken-YYYYmmdd-HHMMSS" (a number added
// when that exists), so that nothing overwrites it. Returns the new path, or
// empty with `error` set.
std::string SetAside(const std::string& path, std::string& error);
