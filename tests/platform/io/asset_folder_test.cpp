#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/io/data_folder.hpp"

namespace fs = std::filesystem;

// An installed game names its layout relative to its executable (../share/games/<name> from
// games/): the first that exists wins over the development defaults (this tree's assets/), and
// the folder is named without the "..", as the log shows it.
TEST(AssetFolder, LocateTakesTheFirstInstalledLayoutThatExists) {
  const std::string before = wm::AssetFolder::Path();
  const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path();
  const std::string name = "asset-folder-test-" + std::to_string(::getpid());
  const fs::path installed = exe.parent_path() / name / "share" / "games" / "game";
  fs::create_directories(installed);
  std::string looked;
  EXPECT_TRUE(wm::AssetFolder::Locate({"../" + name + "/missing", "../" + name + "/share/games/game"}, looked));
  EXPECT_EQ(wm::AssetFolder::Path(), installed.lexically_normal().string());
  wm::AssetFolder::Set(before);
  fs::remove_all(exe.parent_path() / name);
}
