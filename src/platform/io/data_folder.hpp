#pragma once
// Where the game keeps what it writes: preferences, saves, logs. Defaults to
// $XDG_DATA_HOME/wraithmoor (or ~/.local/share/wraithmoor); --data-dir moves it.
#include <string>

namespace wm {

struct DataFolder {
  static void Set(const std::string& path);
  static const std::string& Path();
  // Creates the folder (and parents) when missing; false when it cannot.
  static bool Ensure(const std::string& path);
};

// Where the game's read-only content lives (assets/). Defaults to the source
// tree's assets/ folder, or assets/ beside the executable.
struct AssetFolder {
  static void Set(const std::string& path);
  static const std::string& Path();
};

}  // namespace wm
