#pragma once
// Running the art scripts from a test: Blender is a content author's tool, so a test that needs
// it skips where it is absent (scripts/setup_art.sh installs it).
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace art_test {

inline bool BlenderInstalled() { return std::system("command -v blender >/dev/null 2>&1") == 0; }

// Runs `script` headless with `args` after Blender's "--", its output to `log`; the exit status.
inline int RunBlender(const std::string& script, const std::string& args, const std::string& log) {
  const std::string cmd = "blender -b --factory-startup --python-exit-code 1 -P '" + script + "' -- " + args + " >'" +
                          log + "' 2>&1";
  return std::system(cmd.c_str());
}

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace art_test
