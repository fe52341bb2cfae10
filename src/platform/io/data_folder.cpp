/*
 * Keeps two process-wide paths, one for written data and one for read-only assets, each in a
 * function-local static shared by the matching Set and Path. The data path starts empty and
 * changes only through Set. The asset path is worked out from the default places on first use, and
 * Locate or Set may replace it later. Path returns a reference to the static, so a later change
 * shows through it.
 */
#include "platform/io/data_folder.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace wm {
namespace {

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An unreadable link gives an empty path; callers test for that before joining, or the result
  // would be relative to the working folder.
  return ec ? std::filesystem::path() : exe.parent_path();
}

// The default places, best first.
std::vector<std::string> DefaultAssetFolders() {
  std::vector<std::string> places;
  if (auto exe = ExecutableFolder(); !exe.empty()) places.push_back((exe / "assets").string());
#ifdef WM_SOURCE_DIR
  places.push_back(std::string(WM_SOURCE_DIR) + "/assets");
#endif
  return places;
}

std::string DefaultAssetFolder() {
  std::error_code ec;
  const auto places = DefaultAssetFolders();
  for (const auto& place : places)
    if (std::filesystem::is_directory(place, ec)) return place;
#ifdef WM_SOURCE_DIR
  // The source tree's folder was pushed last, so back() is valid even when the executable's folder
  // is unknown.
  return places.back();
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
  // A variable set to nothing counts as unset; otherwise the result would be "/name" at the root.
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
  // Asking afterwards covers a folder that already existed, for which create_directories returns
  // false.
  return std::filesystem::is_directory(path, ec);
}

bool AssetFolder::Locate(const std::vector<std::string>& besideExecutable, std::string& looked) {
  std::vector<std::string> places;
  if (auto exe = ExecutableFolder(); !exe.empty())
    for (const auto& relative : besideExecutable) places.push_back((exe / relative).lexically_normal().string());
  for (auto& place : DefaultAssetFolders()) places.push_back(std::move(place));
  looked.clear();
  std::error_code ec;
  for (const auto& place : places) {
    if (std::filesystem::is_directory(place, ec)) {
      AssetPath() = place;
      return true;
    }
    looked += (looked.empty() ? "" : ", ") + place;
  }
  return false;
}

void AssetFolder::Set(const std::string& path) { AssetPath() = path; }
const std::string& AssetFolder::Path() { return AssetPath(); }

}  // namespace wm
