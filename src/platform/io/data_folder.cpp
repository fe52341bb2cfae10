/*
 * Holds two process-wide folder paths, one for written data and one for assets. Each sits in a
 * function-local static that Set overwrites and Path returns by reference, so a held reference
 * sees later changes.
 */
#include "platform/io/data_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace wm {
namespace {

std::string DefaultAssetFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto beside = exe.parent_path() / "assets";
    // For an executable at /opt/game/run the candidate is /opt/game/assets; it wins over the
    // fallbacks below only when that directory exists.
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
  }
#ifdef WM_SOURCE_DIR
  return std::string(WM_SOURCE_DIR) + "/assets";
#else
  return "assets";
#endif
}

std::string& DataPath() {
  static std::string path;
  return path;
}
std::string& AssetPath() {
  static std::string path = DefaultAssetFolder();
  return path;
}

}  // namespace

std::string DataFolder::DefaultFor(const std::string& name) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/" + name;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/" + name;
  return name;
}

void DataFolder::Set(const std::string& path) { DataPath() = path; }
const std::string& DataFolder::Path() { return DataPath(); }
bool DataFolder::Ensure(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The directory check decides, not ec: an existing folder succeeds, while a plain file at that
  // path gives false.
  return std::filesystem::is_directory(path, ec);
}

void AssetFolder::Set(const std::string& path) { AssetPath() = path; }
const std::string& AssetFolder::Path() { return AssetPath(); }

}  // namespace wm
