#pragma once
// Where the game keeps what it writes: preferences, saves, logs. The game names
// its folder at start-up (DefaultFor gives the usual place for a name); until
// then the path is empty and nothing is written.
#include <string>
#include <vector>

namespace wm {

struct DataFolder {
  // $XDG_DATA_HOME/<name>, else ~/.local/share/<name>, else <name> in the working folder.
  static std::string DefaultFor(const std::string& name);
  static void Set(const std::string& path);
  static const std::string& Path();
  // Creates the folder (and parents) when missing; false when it cannot.
  static bool Ensure(const std::string& path);
};

// Where the game's read-only content lives (assets/). Defaults to assets/ beside the
// executable, else (in builds that keep that fallback) the source tree's assets/.
struct AssetFolder {
  // Points the folder at the first of `besideExecutable` (paths relative to the executable's
  // folder: an installed layout) that exists, else at the default above. False when none of
  // them exists; `looked` then lists the places tried.
  static bool Locate(const std::vector<std::string>& besideExecutable, std::string& looked);
  static void Set(const std::string& path);
  static const std::string& Path();
};

}  // namespace wm
