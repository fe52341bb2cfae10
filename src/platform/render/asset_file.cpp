/*
 * Turns the names written in model files into paths under the assets folder, and reads files with
 * a bound on their size. The name checks are purely lexical: a path is brought into normal form
 * first and then tested for a ".." left at its front, without touching the disk. ReadAssetFile
 * chains the steps: NormalAssetPath, then AssetRoot, then ReadLimitedFile. What is refused
 * surfaces as a ContentError.
 */
#include "platform/render/asset_file.hpp"

#include <fstream>

#include <fmt/format.h>

#include "platform/core/content_error.hpp"
#include "platform/io/data_folder.hpp"

namespace wm {
namespace fs = std::filesystem;
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%20" is a space; a '%' not followed by two hex digits stays as it is.
std::string PercentDecoded(const std::string& uri) {
  std::string out;
  out.reserve(uri.size());
  for (size_t i = 0; i < uri.size(); ++i) {
    // A cut-off escape such as "%2" at the end stays as text. The text is decoded once only:
    // "%2520" becomes "%20", not a space.
    if (uri[i] == '%' && i + 2 < uri.size() && HexValue(uri[i + 1]) >= 0 && HexValue(uri[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(uri[i + 1]) * 16 + HexValue(uri[i + 2]));
      i += 2;
    } else {
      out += uri[i];
    }
  }
  return out;
}

// Expects a path in normal form, where a ".." that cannot be cancelled stands first: "a/../../b"
// has become "../b". A lone "." is the folder itself, which names no file.
bool LeavesFolder(const fs::path& relative) {
  return relative.empty() || *relative.begin() == ".." || relative == ".";
}

}  // namespace

fs::path AssetRoot() { return fs::absolute(fs::path(AssetFolder::Path())).lexically_normal(); }

std::string NormalAssetPath(const std::string& path) {
  if (path.empty()) throw ContentError("an empty path names no file");
  if (path.find('\0') != std::string::npos) throw ContentError("a path with a NUL character names no file");
  fs::path p(path);
  if (p.is_absolute()) throw ContentError(fmt::format("{}: an absolute path, not one inside the assets folder", path));
  fs::path normal = p.lexically_normal();
  if (LeavesFolder(normal)) throw ContentError(fmt::format("{}: leaves the assets folder", path));
  return normal.generic_string();
}

std::string ResolveModelUri(const std::string& modelPath, const std::string& uri) {
  const std::string decoded = PercentDecoded(uri);
  if (decoded.empty()) throw ContentError("an empty uri names no file");
  if (decoded.find('\\') != std::string::npos)
    throw ContentError(fmt::format("{}: a backslash in a uri (use '/')", uri));
  // "file:", "http:" and the like; a plain relative path has no ':' before its first '/'.
  const size_t colon = decoded.find(':');
  // Without any '/' the second find gives npos, which is larger than every position, so "a:b" is
  // refused while "dir/a:b" passes.
  if (colon != std::string::npos && colon < decoded.find('/'))
    throw ContentError(fmt::format("{}: a URI scheme, not a path relative to the model", uri));
  if (decoded[0] == '/') throw ContentError(fmt::format("{}: an absolute path, not one relative to the model", uri));
  // The model's own folder is the base: "props/chair.gltf" with "../tex/a.png" joins to
  // "props/../tex/a.png", which is "tex/a.png" in normal form.
  fs::path joined = fs::path(modelPath).parent_path() / decoded;
  fs::path normal = joined.lexically_normal();
  if (LeavesFolder(normal)) throw ContentError(fmt::format("{}: leaves the assets folder", uri));
  return normal.generic_string();
}

bool IsInsideFolder(const fs::path& root, const fs::path& path) {
  if (!path.is_absolute()) return false;
  return !LeavesFolder(path.lexically_normal().lexically_relative(root));
}

std::vector<uint8_t> ReadLimitedFile(const fs::path& file, const std::string& label) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) throw ContentError(fmt::format("{}: file not found", label));
  const uintmax_t size = fs::file_size(file, ec);
  if (ec) throw ContentError(fmt::format("{}: cannot be read ({})", label, ec.message()));
  // Tested before the vector below is allocated at this size.
  if (size > kMaxAssetFileBytes)
    throw ContentError(fmt::format("{}: {} bytes, larger than the {} MiB a model's file may be", label, size,
                                   kMaxAssetFileBytes >> 20));
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream in(file, std::ios::binary);
  // A file that has shrunk since its size was taken fails here. An empty file gives an empty
  // vector.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    throw ContentError(fmt::format("{}: cannot be read", label));
  return bytes;
}

std::vector<uint8_t> ReadAssetFile(const std::string& path) {
  const std::string normal = NormalAssetPath(path);
  return ReadLimitedFile(AssetRoot() / normal, normal);
}

}  // namespace wm
